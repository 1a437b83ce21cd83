#pragma once
// The main window's daily review: "今日の復習" builds today's queue from the history
// and the library off the GUI thread, then drills it on the Write page as a lesson,
// each record going back into its own lesson file.

#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>
#include <thread>

#include "lesson/lesson.h"
#include "review/reviewsettings.h"

class IMessenger;
class TfrmMain;
class THistoryStore;

namespace reviewtexts {
inline const QString kCaption = QStringLiteral("今日の復習 (%1 問)");
inline const QString kNothingDue = QStringLiteral("今日の復習はありません。");
inline const QString kCannotBuild =
    QStringLiteral("今日の復習を作れません。学習記録のファイルを使えません。");
inline const QString kSkipped =
    QStringLiteral("次の問題ファイルは見つからないか変更されているため、今日の復習から外しました。\r\n");
inline const QString kSettings = QStringLiteral("復習の設定...");
inline const QString kSettingsFailed = QStringLiteral("復習の設定ファイルを保存できませんでした。\r\n");
}  // namespace reviewtexts

class TMainReview {
 public:
  TMainReview(TfrmMain& w, IMessenger& messenger, THistoryStore& store);
  // Waits for a queue still being built.
  ~TMainReview();
  TMainReview(const TMainReview&) = delete;
  TMainReview& operator=(const TMainReview&) = delete;

  // Builds today's queue and starts it; a second call while building does nothing.
  void Start();
  bool Building() const { return building_; }
  // Waits until a queue being built has started (or failed); for tests.
  void WaitBuilt();

  const TReviewSettings& Settings() const { return settings_; }
  // Stores new settings and shows or hides the button; a failed write is reported.
  void ApplySettings(const TReviewSettings& settings);
  // "復習の設定": the review's own dialog.
  void ShowSettingsDialog();

 private:
  struct TBuilt {
    bool HistoryUsable = true;
    std::size_t Problems = 0;
    TLesson Lesson;
    QStringList Skipped;
  };
  void Finish(std::shared_ptr<TBuilt> built);
  void ShowButton();

  TfrmMain& w_;
  IMessenger& messenger_;
  THistoryStore& store_;
  TReviewSettings settings_;
  QObject context_;  // finished builds are handed over through it, on the GUI thread
  std::thread builder_;
  bool building_ = false;
};
