#pragma once
// The statistics window: the practice history drawn as charts (problems finished,
// accuracy and speed per day over the last 30 days or all time), the loaded lesson's
// problems hardest first, a button that puts the check mark on the hardest ones, and
// an export of the history as CSV. Modeless; its bounds and choices live in a
// settings file of its own.

#include <QDate>
#include <QWidget>
#include <functional>
#include <thread>

#include "statistics/historystats.h"
#include "statistics/statisticsinterface.h"
#include "statistics/statisticssettings.h"

class QChart;
class QChartView;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTreeWidget;

namespace statisticstexts {
inline const QString kCaption = QStringLiteral("学習記録");
inline const QString kCheckHardest = QStringLiteral("苦手な問題にチェック");
inline const QString kExport = QStringLiteral("CSVに書き出す");
inline const QString kNoLesson = QStringLiteral("レッスンが読みこまれていません。");
inline const QString kNothingToCheck = QStringLiteral("チェックする苦手な問題はありません。");
inline const QString kChecked = QStringLiteral("%1 問にチェックを付けました。");
inline const QString kExported = QStringLiteral("%1 件を書き出しました。");
inline const QString kExportFailed = QStringLiteral("CSVファイルを書きこめませんでした。\r\n");
inline const QString kSettingsFailed = QStringLiteral("学習記録の設定ファイルを保存できませんでした。\r\n");
inline const QString kReviewDue = QStringLiteral("復習する問題：今日 %1 問、明日 %2 問、7日以内 %3 問");
inline const QString kReviewSettings = QStringLiteral("復習の設定...");
}  // namespace statisticstexts

class TfrmStatistics : public QWidget, public IStatisticsWindow {
  Q_OBJECT

 public:
  using TServices = TStatisticsServices;
  explicit TfrmStatistics(TServices services, QWidget* parent = nullptr);
  ~TfrmStatistics() override;

  QWidget* Widget() override { return this; }
  void Refresh() override;

  // What is shown now.
  const TStatistics& Shown() const { return shown_; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  // Coming to the front again shows the practice done meanwhile.
  void changeEvent(QEvent* event) override;

 private:
  // "苦手な問題にチェック".
  void CheckHardestClick();
  // "CSVに書き出す".
  void ExportClick();

  // Controls, by their object names.
  QComboBox* RangeBox = nullptr;  // 直近30日 / 全期間
  QChartView* ProblemsChart = nullptr;
  QChartView* AccuracyChart = nullptr;
  QChartView* SpeedChart = nullptr;
  QLabel* LessonLabel = nullptr;
  QTreeWidget* ProblemList = nullptr;
  QPushButton* ExportButton = nullptr;
  QLabel* StatusLabel = nullptr;
  QLabel* ReviewLabel = nullptr;        // problems due today, tomorrow, within 7 days
  QTreeWidget* LearnedList = nullptr;   // problems learned, per lesson
  QPushButton* ReviewSettingsButton = nullptr;
  QSpinBox* HardCountBox = nullptr;
  QPushButton* CheckButton = nullptr;

  void FillCharts();
  void FillProblems();
  // The review's figures read every row and every lesson: they are worked out on a
  // thread of their own and shown when they arrive.
  void StartReviewFigures();
  void SaveWindowSettings();

  TServices services_;
  TStatisticsSettings settings_;
  TStatistics shown_;
  bool saved_ = false;
  std::thread reviewWorker_;
  bool reviewBusy_ = false;   // figures are being worked out
  bool reviewAgain_ = false;  // and asked for again meanwhile
  std::uint64_t recordedAtRefresh_ = 0;  // rows handed to the history when it was last read
};
