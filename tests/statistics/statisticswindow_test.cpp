// The statistics window on a real history in a temporary folder and a fake host: the
// charts, the lesson's problems hardest first, marking the hardest, the CSV export
// and the window's own settings file.
#include <gtest/gtest.h>

#include <QApplication>
#include <QAreaSeries>
#include <QDir>
#include <QFileInfo>
#include <QChart>
#include <QChartView>
#include <QDateTime>
#include <QScatterSeries>
#include <QValueAxis>
#include <cmath>
#include <QComboBox>
#include <QDateTimeAxis>
#include <QLabel>
#include <QLineSeries>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include "history/historystore.h"
#include "history/statisticshost.h"
#include "statistics/statisticswindow.h"
#include "shared/displaytext.h"
#include "history/historytestutil.h"
#include "support/fake_dialogs.h"
#include "support/recordingmessenger.h"

namespace {

// The texts as the learner reads them, spelled out here so that a changed text fails.
const QString kReviewDueText = QStringLiteral("復習する問題：今日 %1 問、明日 %2 問、7日以内 %3 問");

// A fixed day handed to the window through TServices::Today, so the charted range and the due
// dates do not move with the clock.
const QDate kToday(2026, 12, 22);
// Days are Julian day numbers, so a larger n is an earlier day and DaysAgo(0) is kToday.
std::int32_t DaysAgo(int n) { return static_cast<std::int32_t>(kToday.toJulianDay()) - n; }

// Stands in for the main window. Tests change its file and problems directly; an empty file with
// no problems plays the state without a lesson.
class FakeStatisticsHost : public IStatisticsHost {
 public:
  QString LessonFile() const override { return file; }
  std::vector<TLessonProblem> LessonProblems() const override { return problems; }
  // Sets the marks in its own list, so the window shows them once it asks for LessonProblems
  // again. It returns how many numbers were asked for, including those already checked, and the
  // status line shows that count.
  int CheckProblems(const std::vector<std::int32_t>& numbers) override {
    checked.push_back(numbers);
    for (auto& p : problems)
      for (std::int32_t n : numbers)
        if (p.Number == n) p.Checked = true;
    return static_cast<int>(numbers.size());
  }
  void ShowReviewSettings() override { ++reviewSettingsShown; }
  int reviewSettingsShown = 0;
  QString file;
  std::vector<TLessonProblem> problems;
  std::vector<std::vector<std::int32_t>> checked;
};

class StatisticsWindowTest : public ::testing::Test {
 protected:
  // The host gives the lesson's full path while the history rows hold it relative to the data
  // folder, so the window has to cut the folder off before the two can match.
  void SetUp() override {
    host.file = dir.filePath(QStringLiteral("level1/lesson.txt"));
    host.problems = {{1, "Easy.", false}, {2, "Hard.", false}, {3, "Harder.", false}, {4, "Never typed.", false}};
    const QString lesson = QStringLiteral("level1/lesson.txt");
    store.Record(Row(lesson, 1, "Easy.", 10, 0, 0, 6.0, DaysAgo(0)));      // 100 %, 100 keys per minute
    store.Record(Row(lesson, 2, "Hard.", 10, 5, 1, 10.0, DaysAgo(0)));
    store.Record(Row(lesson, 3, "Harder.", 20, 10, 2, 20.0, DaysAgo(3)));
    store.Record(Row(QStringLiteral("other.txt"), 3, "Harder.", 9, 9, 9, 9.0, DaysAgo(3)));  // another lesson
    store.Record(Row(lesson, 1, "Easy.", 10, 1, 0, 6.0, DaysAgo(100)));    // outside the last 30 days
    store.Flush();
  }
  // The window's parts, found by their object names.
  template <class T>
  static T* Part(const TfrmStatistics& w, const char* name) {
    // EXPECT and not ASSERT, because ASSERT can be used only in functions returning void. A wrong
    // object name is reported here, and the null then goes on to the caller.
    T* part = w.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(part, nullptr) << name;
    return part;
  }
  std::unique_ptr<TfrmStatistics> Open() { return OpenOn(store, dir); }
  // The window on another history, in another data folder.
  std::unique_ptr<TfrmStatistics> OpenOn(THistoryStore& history, const QTemporaryDir& folder) {
    // The services are plain pointers to the fixture's members, the history and the test's own
    // locals, so the window must be destroyed before them. Settings go into the given folder,
    // which keeps one test's settings from reaching another.
    TfrmStatistics::TServices s;
    s.Host = &host;
    s.Store = &history;
    s.FileDialogs = &dialogs;
    s.Messenger = &messenger;
    s.SettingsFile = folder.filePath(StatisticsSettingsName());
    // The trailing slash belongs to the folder; lesson paths follow it directly.
    s.DataFolder = folder.path() + QStringLiteral("/");
    s.Today = [] { return kToday; };
    return std::make_unique<TfrmStatistics>(std::move(s));
  }
  // Takes the first series of the chart, so the line or area must be added before the dots. A
  // filled chart holds its line as the upper edge of an area. An empty chart gives null.
  static QLineSeries* Line(QChartView* view) {
    QAbstractSeries* s = view->chart()->series().value(0);
    if (auto* area = qobject_cast<QAreaSeries*>(s)) return area->upperSeries();
    return qobject_cast<QLineSeries*>(s);
  }
  // Reads the cells from top to bottom as shown, so comparing a column also checks the sort order.
  static QStringList Column(QTreeWidget* list, int column) {
    QStringList texts;
    for (int i = 0; i < list->topLevelItemCount(); ++i) texts << list->topLevelItem(i)->text(column);
    return texts;
  }

  // Declared before the store because members are built in this order and the store's initialiser
  // uses both the folder and the messenger. On the way out the store goes first, and then the
  // folder is removed.
  QTemporaryDir dir;
  TRecordingMessenger messenger;
  THistoryStore store{dir.filePath(QStringLiteral("History.db")), messenger};
  FakeStatisticsHost host;
  TScriptedFileDialogs dialogs;
};

TEST_F(StatisticsWindowTest, ChartsOfTheLastThirtyDaysOrAllTime) {
  auto w = Open();
  EXPECT_EQ(w->windowTitle(), QStringLiteral("学習記録"));
  EXPECT_FALSE(w->isModal());
  // Each day of the 30 is a step of two points in the filled chart.
  ASSERT_EQ(Line(Part<QChartView>(*w, "ProblemsChart"))->count(), 2 * 30);
  // Day i of the range owns points 2i and 2i+1. Point 59 is therefore day 29, today, and point 53
  // is day 26, three days ago; each has two problems.
  EXPECT_EQ(Line(Part<QChartView>(*w, "ProblemsChart"))->at(59).y(), 2.0);
  EXPECT_EQ(Line(Part<QChartView>(*w, "ProblemsChart"))->at(53).y(), 2.0);  // this lesson and another
  // Accuracy and speed only on the two days with practice, oldest first.
  QLineSeries* accuracy = Line(Part<QChartView>(*w, "AccuracyChart"));
  ASSERT_EQ(accuracy->count(), 2);
  // Three days ago both lessons count together: 20 + 9 keys with 10 + 9 wrong leave 10 correct of
  // 29. Today it is 15 correct of 20, which is 75 %.
  EXPECT_DOUBLE_EQ(accuracy->at(0).y(), 1000.0 / 29.0);
  EXPECT_DOUBLE_EQ(accuracy->at(1).y(), 75.0);
  QLineSeries* speed = Line(Part<QChartView>(*w, "SpeedChart"));
  ASSERT_EQ(speed->count(), 2);
  // Speed counts correct keys per minute: 10 keys in 20 + 9 seconds three days ago, and 15 keys in
  // 10 + 6 seconds today.
  EXPECT_DOUBLE_EQ(speed->at(0).y(), 10.0 * 60.0 / 29.0);
  EXPECT_DOUBLE_EQ(speed->at(1).y(), 15.0 * 60.0 / 16.0);
  auto* axis = qobject_cast<QDateTimeAxis*>(Part<QChartView>(*w, "AccuracyChart")->chart()->axes(Qt::Horizontal).value(0));
  ASSERT_NE(axis, nullptr);
  // Both ends belong to the range, so 30 days start 29 days before today.
  EXPECT_EQ(axis->min().date(), kToday.addDays(-29));
  EXPECT_EQ(axis->max().date(), kToday) << "the axis ends today, not at tomorrow's midnight";

  // Index 1 is all time. The first practice was 100 days ago, which makes 101 days with today and
  // adds a third day to the accuracy line.
  Part<QComboBox>(*w, "RangeBox")->setCurrentIndex(1);
  EXPECT_EQ(Line(Part<QChartView>(*w, "ProblemsChart"))->count(), 2 * 101);
  EXPECT_EQ(Line(Part<QChartView>(*w, "AccuracyChart"))->count(), 3);
}

// The dots of a chart: one per day with a value, large enough to be seen alone.
TEST_F(StatisticsWindowTest, OneDayOfPracticeIsAVisibleDot) {
  // A separate folder and history, because the fixture's own rows would put more than one day on
  // the charts.
  QTemporaryDir fresh;
  THistoryStore oneDay{fresh.filePath(QStringLiteral("History.db")), messenger};
  oneDay.Record(Row(QStringLiteral("level1/lesson.txt"), 1, "Easy.", 10, 1, 0, 6.0, DaysAgo(0)));
  oneDay.Flush();
  auto opened = OpenOn(oneDay, fresh);
  TfrmStatistics& w = *opened;
  for (QChartView* view : {Part<QChartView>(w, "AccuracyChart"), Part<QChartView>(w, "SpeedChart")}) {
    SCOPED_TRACE(view->objectName().toStdString());
    QScatterSeries* dots = nullptr;
    for (QAbstractSeries* series : view->chart()->series())
      if (auto* scatter = qobject_cast<QScatterSeries*>(series)) dots = scatter;
    ASSERT_NE(dots, nullptr);
    ASSERT_EQ(dots->count(), 1);
    // The x value is milliseconds since the epoch. Just the date is compared, so the dot may sit
    // at any hour of today.
    EXPECT_EQ(QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(dots->at(0).x())).date(), kToday);
    EXPECT_GE(dots->markerSize(), 6.0);
    EXPECT_TRUE(dots->isVisible());
    // One horizontal and one vertical axis: the dots need both to be placed on the chart's own
    // scale.
    EXPECT_EQ(dots->attachedAxes().size(), 2);
  }
}

// The problems a day are counted in whole numbers: every label of the axis is a
// different whole number, whatever the busiest day.
TEST_F(StatisticsWindowTest, ProblemsAxisShowsEachWholeNumberOnce) {
  // The same problem is recorded this many times on one day, and each attempt counts towards that
  // day's figure.
  for (const int busiest : {1, 2, 3, 7, 12, 45}) {
    SCOPED_TRACE(busiest);
    QTemporaryDir fresh;
    THistoryStore counted{fresh.filePath(QStringLiteral("History.db")), messenger};
    for (int i = 0; i < busiest; ++i)
      counted.Record(Row(QStringLiteral("level1/lesson.txt"), 1, "Easy.", 10, 0, 0, 6.0, DaysAgo(1)));
    counted.Flush();
    auto opened = OpenOn(counted, fresh);
    TfrmStatistics& w = *opened;
    auto* y = qobject_cast<QValueAxis*>(Part<QChartView>(w, "ProblemsChart")->chart()->axes(Qt::Vertical).value(0));
    ASSERT_NE(y, nullptr);
    // Dynamic ticks are placed from the anchor at a fixed interval, so anchor 0 with a whole step
    // gives whole labels. A fixed number of ticks could divide the range into fractions.
    ASSERT_EQ(y->tickType(), QValueAxis::TicksDynamic);
    EXPECT_EQ(y->tickAnchor(), 0.0);
    EXPECT_EQ(y->min(), 0.0);
    const double step = y->tickInterval();
    EXPECT_GE(step, 1.0);
    EXPECT_EQ(step, std::floor(step)) << "a whole-number step";
    // Together with the checks below this bounds the step. For 3 a step of 1 with the top at 4
    // passes; for 45 the step must be at least 8, since six steps of 7 reach just 42.
    EXPECT_GT(y->max(), busiest) << "the busiest day below the top";
    EXPECT_EQ(std::fmod(y->max(), step), 0.0) << "the top on a label";
    EXPECT_LE(y->max() / step, 6.0) << "a handful of labels";
  }
}

TEST_F(StatisticsWindowTest, TheLessonsProblemsHardestFirstAndMarkingTheHardest) {
  auto w = Open();
  EXPECT_EQ(Part<QLabel>(*w, "LessonLabel")->text(), QStringLiteral("level1/lesson.txt"));
  // Hardest first by wrong keys plus hints per attempt: problem 3 has (10 + 2) / 1 = 12, problem 2
  // has (5 + 1) / 1 = 6, problem 1 has 1 / 2 = 0.5. The "Harder." row of other.txt is left out;
  // with it the figure would be 30 / 2 = 15. Problem 4 has no attempts and shows a dash.
  EXPECT_EQ(Column(Part<QTreeWidget>(*w, "ProblemList"), 0), (QStringList{"3", "2", "1", "4"}));
  EXPECT_EQ(Column(Part<QTreeWidget>(*w, "ProblemList"), 2), (QStringList{"1", "1", "2", "0"}));
  EXPECT_EQ(Column(Part<QTreeWidget>(*w, "ProblemList"), 5), (QStringList{"12.00", "6.00", "0.50", "-"}));

  Part<QSpinBox>(*w, "HardCountBox")->setValue(2);
  Part<QPushButton>(*w, "CheckButton")->click();
  ASSERT_EQ(host.checked.size(), 1u);
  // The numbers arrive in the order of the list, hardest first, not in file order.
  EXPECT_EQ(host.checked[0], (std::vector<std::int32_t>{3, 2}));
  EXPECT_EQ(Part<QLabel>(*w, "StatusLabel")->text(), QStringLiteral("2 問にチェックを付けました。"));
  EXPECT_EQ(Column(Part<QTreeWidget>(*w, "ProblemList"), 6), (QStringList{"✓", "✓", "", ""}));

  // Problem 1 needed one wrong key once, problem 4 was never typed: 10 marks 1 more.
  Part<QSpinBox>(*w, "HardCountBox")->setValue(10);
  Part<QPushButton>(*w, "CheckButton")->click();
  // Problems 3 and 2 are passed again although they are already checked; the selection goes by
  // difficulty alone.
  EXPECT_EQ(host.checked[1], (std::vector<std::int32_t>{3, 2, 1}));

  // The window does not watch the host, so the test calls Refresh after changing it.
  host.file.clear();
  host.problems.clear();
  w->Refresh();
  EXPECT_EQ(Part<QLabel>(*w, "LessonLabel")->text(), QStringLiteral("レッスンが読みこまれていません。"));
  EXPECT_FALSE(Part<QPushButton>(*w, "CheckButton")->isEnabled());
  EXPECT_EQ(Part<QTreeWidget>(*w, "ProblemList")->topLevelItemCount(), 0);
}

TEST_F(StatisticsWindowTest, AHugeLineAndADeepLessonPathAreShownCut) {
  // Qt lays out the whole of a row's text to size it: a line of megabytes froze the window.
  const std::string huge = "Begin " + std::string(16 * 1000 * 1000, 'w') + " end.";
  host.problems.push_back({5, huge, false});
  QString folders;
  // The names add up to 1890 characters. The folders are never created: the path matters here just
  // as text.
  for (int i = 0; i < 200; ++i) folders += QStringLiteral("folder%1/").arg(i);
  host.file = dir.filePath(folders + QStringLiteral("lesson.txt"));
  auto w = Open();
  const QStringList english = Column(Part<QTreeWidget>(*w, "ProblemList"), 1);
  // No history belongs to the deep path, so all five problems are untyped and stay in file order,
  // which puts the huge line last.
  ASSERT_EQ(english.size(), 5);
  EXPECT_LE(english.back().size(), displaytext::kMaxShown);
  EXPECT_TRUE(english.back().startsWith(QStringLiteral("Begin www")));
  EXPECT_TRUE(english.back().endsWith(displaytext::kEllipsis));
  // A sentence loses its end, but a path is cut in the middle: both the first folders and the file
  // name must remain readable.
  const QString label = Part<QLabel>(*w, "LessonLabel")->text();
  EXPECT_LE(label.size(), displaytext::kMaxShown);
  EXPECT_TRUE(label.startsWith(QStringLiteral("folder0/folder1/")));
  EXPECT_TRUE(label.endsWith(QStringLiteral("/lesson.txt")));
}

TEST_F(StatisticsWindowTest, ExportWritesTheWholeHistoryAsCsv) {
  auto w = Open();
  const QString target = dir.filePath(QStringLiteral("out.csv"));
  // One answer per click: a cancelled dialog, a good path, and a path in a folder that does not
  // exist, so that writing fails.
  dialogs.saveAnswers = {std::nullopt, target, dir.filePath(QStringLiteral("missing/out.csv"))};
  Part<QPushButton>(*w, "ExportButton")->click();  // cancelled
  EXPECT_FALSE(QFile::exists(target));
  Part<QPushButton>(*w, "ExportButton")->click();
  // The cancelled dialog was recorded too, so the second request is at index 1.
  ASSERT_EQ(dialogs.saved.size(), 2u);
  EXPECT_EQ(dialogs.saved[1].DefaultSuffix, QStringLiteral("csv"));
  const auto rows = store.Read<std::vector<THistoryRow>>([](const THistoryDatabase* db) { return db->AllRows(); });
  // Compared as raw bytes, so a changed line end or a lost byte order mark fails here as well.
  EXPECT_EQ(ReadBytes(target).toStdString(), HistoryCsv(rows));
  // Five is every row of SetUp, including the other lesson and the one from 100 days ago: neither
  // the open lesson nor the charted range limits the export.
  EXPECT_EQ(Part<QLabel>(*w, "StatusLabel")->text(), QStringLiteral("5 件を書き出しました。"));
  EXPECT_TRUE(messenger.texts.isEmpty());
  // A place that cannot be written is reported.
  Part<QPushButton>(*w, "ExportButton")->click();
  ASSERT_EQ(messenger.texts.size(), 1);
  EXPECT_TRUE(messenger.texts[0].startsWith(QStringLiteral("CSVファイルを書きこめませんでした。")));
}

TEST_F(StatisticsWindowTest, BoundsRangeAndCountLiveInTheWindowsOwnFile) {
  {
    // The block closes and destroys the first window before its settings are read, so the second
    // one can get its values from the file alone.
    auto w = Open();
    w->show();
    w->move(40, 50);
    w->resize(700, 480);
    Part<QComboBox>(*w, "RangeBox")->setCurrentIndex(1);
    Part<QSpinBox>(*w, "HardCountBox")->setValue(7);
    w->close();
  }
  const QString file = dir.filePath(StatisticsSettingsName());
  // The fields are the bounds, the all-time flag (range index 1) and the number of hard problems.
  EXPECT_EQ(LoadStatisticsSettings(file), (TStatisticsSettings{QRect(40, 50, 700, 480), true, 7}));
  EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("Vanto.dat"))));
  auto w = Open();
  EXPECT_EQ(w->size(), QSize(700, 480));
  EXPECT_EQ(w->pos(), QPoint(40, 50));
  EXPECT_EQ(Part<QComboBox>(*w, "RangeBox")->currentIndex(), 1);
  EXPECT_EQ(Part<QSpinBox>(*w, "HardCountBox")->value(), 7);
}

// Each case compares the whole settings value. Three of the four bounds count as none, so a
// partial rectangle is never applied. Unreadable or out-of-range numbers such as HardCount=0 fall
// back to the default, and unknown keys are skipped.
TEST(StatisticsSettings, ReadingToleratesMissingAndBadValues) {
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("Statistics.ini"));
  struct Case {
    const char* name;
    QByteArray text;
    TStatisticsSettings expected;
  } cases[] = {
      {"no file", QByteArray(), TStatisticsSettings{}},
      {"all", "Left=-5\nTop=7\nWidth=800\nHeight=500\nAllTime=1\nHardCount=12\n", {QRect(-5, 7, 800, 500), true, 12}},
      {"bounds incomplete", "Left=1\nTop=2\nWidth=3\n", TStatisticsSettings{}},
      {"bad numbers and unknown keys", "Width=x\nHardCount=0\nColour=3\nAllTime=0\r\n", TStatisticsSettings{}},
  };
  for (const Case& c : cases) {
    // Removed before each case so that nothing is left from the one before; an empty text writes
    // no file at all, which is the "no file" case.
    QFile::remove(file);
    if (!c.text.isEmpty()) WriteBytes(file, c.text);
    EXPECT_EQ(LoadStatisticsSettings(file), c.expected) << c.name;
  }
  // The round trip saves over the file left by the last case and must replace its contents.
  ASSERT_TRUE(SaveStatisticsSettings(file, {QRect(1, 2, 3, 4), false, 9}));
  EXPECT_EQ(LoadStatisticsSettings(file), (TStatisticsSettings{QRect(1, 2, 3, 4), false, 9}));
}

}  // namespace

namespace {

// Writes a lesson file with the folders it needs. Each problem is a Japanese line in code page
// 932, the English line and a blank line, with CR LF ends; the Japanese is the same throughout
// because the test goes by the English text.
void WriteLesson(const QString& path, const std::vector<std::string>& english) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  std::string bytes;
  for (const std::string& e : english) bytes += "\x82\xCD\x82\xA2\x81\x42\r\n" + e + "\r\n\r\n";  // はい。
  WriteBytes(path, QByteArray::fromStdString(bytes));
}

// Due today: "Harder." (a miss three days ago); tomorrow: "Easy." and "Hard." (typed
// today); learned: the other lesson's problem, perfect on four days spread over two months.
TEST_F(StatisticsWindowTest, ProblemsDueForReviewAndTheLearnedOnesPerLesson) {
  // The same sentences in the same order as the host's problems, so the file on disk and the open
  // lesson agree.
  WriteLesson(dir.filePath(QStringLiteral("level1/lesson.txt")), {"Easy.", "Hard.", "Harder.", "Never typed."});
  WriteLesson(dir.filePath(QStringLiteral("level2/learned.txt")), {"Learned.", "Not yet."});
  // Four perfect attempts with growing gaps of 1, 6 and 16 days between them. "Not yet." gets no
  // attempt and must not be counted as learned.
  for (int ago : {60, 59, 53, 37}) store.Record(Row(QStringLiteral("level2/learned.txt"), 1, "Learned.", 9, 0, 0, 5.0, DaysAgo(ago)));
  store.Flush();
  auto w = Open();
  // The label stays empty until the figures arrive.
  QLabel* due = Part<QLabel>(*w, "ReviewLabel");
  // qWait runs the event loop, which lets the figures be delivered while the test waits. It gives
  // up after about 5 seconds and otherwise goes on as soon as the text appears.
  for (int i = 0; i < 500 && due->text().isEmpty(); ++i) QTest::qWait(10);
  ASSERT_FALSE(due->text().isEmpty());
  // The seven-day figure includes the other two: 1 due today and 2 tomorrow make 3.
  EXPECT_EQ(due->text(), kReviewDueText.arg(1).arg(2).arg(3));
  // Only lessons with a learned problem get a row, so level1/lesson.txt is absent although it has
  // practice.
  EXPECT_EQ(Column(Part<QTreeWidget>(*w, "LearnedList"), 0), QStringList{QStringLiteral("level2/learned.txt")});
  EXPECT_EQ(Column(Part<QTreeWidget>(*w, "LearnedList"), 1), QStringList{QStringLiteral("1")});
  // The window shows no settings of its own here; it passes the click on to the host, which counts
  // it.
  Part<QPushButton>(*w, "ReviewSettingsButton")->click();
  EXPECT_EQ(host.reviewSettingsShown, 1);
}

}  // namespace
