#pragma once
// "復習の設定": the daily review's own small dialog (the options dialog stays as it is).

#include <QDialog>

#include "review/reviewsettings.h"

class QCheckBox;
class QSpinBox;

namespace reviewoptionstexts {
inline const QString kCaption = QStringLiteral("復習の設定");
inline const QString kEnabled = QStringLiteral("今日の復習を使う（ボタンと F6 キー）");
inline const QString kDailyDue = QStringLiteral("1日に復習する問題の数（最大）");
inline const QString kDailyNew = QStringLiteral("1日に加える新しい問題の数（最大）");
}  // namespace reviewoptionstexts

class TfrmReviewOptions : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmReviewOptions(const TReviewSettings& settings, QWidget* parent = nullptr);
  // The settings as the controls show them now.
  TReviewSettings Result() const;

 private:
  QCheckBox* CheckBox1 = nullptr;
  QSpinBox* SpinEdit1 = nullptr;
  QSpinBox* SpinEdit2 = nullptr;
};

// Runs the dialog modally; true with *settings changed when it was closed with OK.
bool RunReviewOptions(QWidget* parent, TReviewSettings& settings);
