/*
 * Builds the statistics window and redraws it from one snapshot of the history. Refresh is the
 * centre: it asks the host for the loaded lesson, reads the figures into shown_, and lets
 * FillCharts and FillProblems draw from there. A change of range, the check button and a return to
 * the window after new practice lead back to it. The review figures take a slower path: a worker
 * thread computes them and posts the result to the window's own thread, which alone touches the
 * controls. The window's settings are saved when it closes, or at the latest when it is destroyed.
 */
#include "statistics/statisticswindow.h"

#include <QChart>
#include <QChartView>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineSeries>
#include <QAreaSeries>
#include <QScatterSeries>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QSplitter>
#include <QTimer>
#include <QTreeWidget>
#include <QValueAxis>
#include <QVBoxLayout>
#include <algorithm>

#include "history/historyrecorder.h"
#include "history/historystore.h"
#include "history/statisticshost.h"
#include "review/reviewlibrary.h"
#include "review/reviewschedule.h"
#include "shared/atomicfile.h"
#include "shared/codepage.h"
#include "shared/dialogs.h"
#include "shared/displaytext.h"
#include "shared/messages.h"

using namespace statisticstexts;

namespace {

QFont WindowFont(int pixels) {
  QFont font(QStringLiteral("ＭＳ Ｐゴシック"));
  font.setPixelSize(pixels);
  return font;
}

// Sets only what lasts for the chart's whole life; Plot replaces the title, series and axes at
// each refresh.
QChartView* MakeChart(const QString& name, QWidget* parent) {
  auto* chart = new QChart;
  chart->legend()->hide();
  chart->setMargins(QMargins(4, 4, 4, 4));
  chart->setTitleFont(WindowFont(13));
  chart->setAnimationOptions(QChart::NoAnimation);
  auto* view = new QChartView(chart, parent);
  view->setObjectName(name);
  view->setRenderHint(QPainter::Antialiasing);
  view->setMinimumHeight(150);
  return view;
}

// Noon of the day, so that the date axis puts each point inside its day.
qreal DayX(std::int32_t day) {
  // The time is local and in milliseconds since the epoch, the unit in which a date axis takes its
  // values.
  return static_cast<qreal>(QDateTime(QDate::fromJulianDay(day), QTime(12, 0)).toMSecsSinceEpoch());
}

// A step of 1, 2 or 5 times a power of ten that cuts 0..max into at most five
// parts: counts are labelled in whole numbers, each once.
double WholeStep(double max) {
  double step = 1;
  // For a max of 37 the steps 1, 2 and 5 give 37, 18.5 and 7.4 parts, and 10 gives 3.7, so 10 is
  // returned. The scale grows without limit, so any finite max ends the loop.
  for (double scale = 1;; scale *= 10)
    for (double m : {1.0, 2.0, 5.0}) {
      step = m * scale;
      if (max / step <= 5) return step;
    }
}

// Redraws one chart from nothing. The line must already hold its points, because the dots are
// copied from it here. With area set, the line becomes the upper edge of a filled shape and the y
// axis gets whole steps for counts; otherwise line and dots share an axis that is rounded to
// pleasant numbers.
void Plot(QChartView* view, const QString& title, QLineSeries* line, bool area, double maxY, const QColor& color,
          std::int32_t firstDay, std::int32_t lastDay, const QString& yFormat) {
  QChart* chart = view->chart();
  chart->removeAllSeries();
  // Removing the series deletes them, but removeAxis hands the axis back to the caller, so it is
  // deleted here. Axes left in place would pile up with each refresh.
  for (QAbstractAxis* axis : chart->axes()) {
    chart->removeAxis(axis);
    delete axis;
  }
  chart->setTitle(title);
  QAbstractSeries* series = line;
  if (area) {
    auto* filled = new QAreaSeries(line);
    filled->setColor(color.lighter(150));
    filled->setBorderColor(color);
    series = filled;
  } else {
    line->setColor(color);
  }
  chart->addSeries(series);
  // Each day's value as a dot large enough to see: a line of one day is no line.
  QScatterSeries* dots = nullptr;
  if (!area) {
    dots = new QScatterSeries;
    dots->setObjectName(QStringLiteral("dots"));
    dots->setMarkerShape(QScatterSeries::MarkerShapeCircle);
    dots->setMarkerSize(7);
    dots->setColor(color);
    dots->setBorderColor(color);
    dots->append(line->points());
    chart->addSeries(dots);
  }
  auto* x = new QDateTimeAxis;
  x->setFormat(QStringLiteral("MM/dd"));
  // One tick more than there are days puts the ticks on the day edges: 3 days get 4 ticks. The
  // limits give a single day 2 ticks and hold 30 days to 6, which keeps the labels apart.
  x->setTickCount(std::clamp(lastDay - firstDay + 2, 2, 6));
  x->setLabelsFont(WindowFont(10));
  auto* y = new QValueAxis;
  y->setLabelFormat(yFormat);
  y->setLabelsFont(WindowFont(10));
  chart->addAxis(x, Qt::AlignBottom);
  chart->addAxis(y, Qt::AlignLeft);
  // The series and the axes must both belong to the chart by now, or attachAxis refuses to join
  // them.
  series->attachAxis(x);
  series->attachAxis(y);
  if (dots) {
    dots->attachAxis(x);
    dots->attachAxis(y);
  }
  // After attaching: attaching fits the axis to the series' points. The axis ends
  // with the last day, not at the midnight that begins the next (which its last
  // label would name).
  x->setRange(QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(DayX(firstDay)) - 43200000),
              QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(DayX(lastDay)) + 43200000 - 1));
  if (area) {
    // The floor of 1 keeps the axis from collapsing when no problem was finished. A maxY of 37 has
    // a step of 10 and an axis up to 40; a maxY of 40 has the same step and goes up to 50.
    const double step = WholeStep(std::max(maxY, 1.0));
    // Dynamic ticks are counted from the anchor in whole steps, so the labels stay exact when
    // printed as integers.
    y->setTickType(QValueAxis::TicksDynamic);
    y->setTickAnchor(0);
    y->setTickInterval(step);
    // Room above the highest day, on a whole step.
    y->setRange(0, (std::floor(std::max(maxY, 1.0) / step) + 1) * step);
  } else {
    // A maxY of 0 means there is nothing to scale by, and a range from 0 to 0 could not be drawn.
    y->setRange(0, maxY > 0 ? maxY : 1);
    y->applyNiceNumbers();
  }
}

// The dash sets a problem never typed apart from one typed without errors, which shows 0.00.
QString PerAttemptText(const TProblemDifficulty& d) {
  return d.Attempts > 0 ? QString::number(d.PerAttempt(), 'f', 2) : QStringLiteral("-");
}

}  // namespace

// The order matters: the settings are loaded before the controls that start from them, the signals
// are connected after the starting values are set, so that these cause no early refresh, and the
// first Refresh comes last because it writes to controls on both sides. The parameter has been
// moved from, so the body uses services_.
TfrmStatistics::TfrmStatistics(TServices services, QWidget* parent)
    : QWidget(parent, Qt::Window), services_(std::move(services)) {
  setObjectName(QStringLiteral("frmStatistics"));
  setWindowTitle(kCaption);
  setFont(WindowFont(13));
  setMinimumSize(640, 420);
  settings_ = LoadStatisticsSettings(services_.SettingsFile);

  auto* layout = new QHBoxLayout(this);
  auto* splitter = new QSplitter(Qt::Horizontal, this);
  splitter->setChildrenCollapsible(false);
  layout->addWidget(splitter);

  // Left: the range and the three charts.
  auto* charts = new QWidget(splitter);
  auto* chartsLayout = new QVBoxLayout(charts);
  chartsLayout->setContentsMargins(0, 0, 0, 0);
  RangeBox = new QComboBox(charts);
  RangeBox->setObjectName(QStringLiteral("RangeBox"));
  RangeBox->addItems({QStringLiteral("直近30日"), QStringLiteral("全期間")});
  // Index 1 stands for all time; Refresh and SaveWindowSettings test for the same index, so the
  // order of the items must not change alone.
  RangeBox->setCurrentIndex(settings_.AllTime ? 1 : 0);
  chartsLayout->addWidget(RangeBox, 0, Qt::AlignLeft);
  ProblemsChart = MakeChart(QStringLiteral("ProblemsChart"), charts);
  AccuracyChart = MakeChart(QStringLiteral("AccuracyChart"), charts);
  SpeedChart = MakeChart(QStringLiteral("SpeedChart"), charts);
  for (QChartView* v : {ProblemsChart, AccuracyChart, SpeedChart}) chartsLayout->addWidget(v, 1);

  // Right: the lesson's problems, hardest first, and the two buttons.
  auto* lesson = new QWidget(splitter);
  auto* lessonLayout = new QVBoxLayout(lesson);
  lessonLayout->setContentsMargins(0, 0, 0, 0);
  LessonLabel = new QLabel(lesson);
  LessonLabel->setObjectName(QStringLiteral("LessonLabel"));
  lessonLayout->addWidget(LessonLabel);
  ProblemList = new QTreeWidget(lesson);
  ProblemList->setObjectName(QStringLiteral("ProblemList"));
  ProblemList->setRootIsDecorated(false);
  ProblemList->setUniformRowHeights(true);
  ProblemList->setHeaderLabels({QStringLiteral("番号"), QStringLiteral("英文"), QStringLiteral("回数"),
                                QStringLiteral("ミス"), QStringLiteral("ヒント"), QStringLiteral("1回あたり"),
                                QStringLiteral("チェック")});
  ProblemList->header()->setStretchLastSection(false);
  ProblemList->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  // Set after the mode for all columns, which would otherwise overwrite it. The sentence takes the
  // width that the other columns leave.
  ProblemList->header()->setSectionResizeMode(1, QHeaderView::Stretch);
  lessonLayout->addWidget(ProblemList, 1);
  auto* buttons = new QHBoxLayout;
  HardCountBox = new QSpinBox(lesson);
  HardCountBox->setObjectName(QStringLiteral("HardCountBox"));
  // The same limits as in LoadStatisticsSettings; a larger count allowed only here would be saved
  // but ignored at the next load.
  HardCountBox->setRange(1, 999);
  HardCountBox->setValue(settings_.HardCount);
  HardCountBox->setSuffix(QStringLiteral(" 問"));
  CheckButton = new QPushButton(kCheckHardest, lesson);
  CheckButton->setObjectName(QStringLiteral("CheckButton"));
  ExportButton = new QPushButton(kExport, lesson);
  ExportButton->setObjectName(QStringLiteral("ExportButton"));
  buttons->addWidget(HardCountBox);
  buttons->addWidget(CheckButton);
  buttons->addStretch(1);
  buttons->addWidget(ExportButton);
  lessonLayout->addLayout(buttons);
  StatusLabel = new QLabel(lesson);
  StatusLabel->setObjectName(QStringLiteral("StatusLabel"));
  lessonLayout->addWidget(StatusLabel);
  ReviewLabel = new QLabel(lesson);
  ReviewLabel->setObjectName(QStringLiteral("ReviewLabel"));
  lessonLayout->addWidget(ReviewLabel);
  LearnedList = new QTreeWidget(lesson);
  LearnedList->setObjectName(QStringLiteral("LearnedList"));
  LearnedList->setRootIsDecorated(false);
  LearnedList->setUniformRowHeights(true);
  LearnedList->setHeaderLabels({QStringLiteral("問題ファイル"), QStringLiteral("覚えた問題")});
  LearnedList->header()->setStretchLastSection(false);
  LearnedList->header()->setSectionResizeMode(0, QHeaderView::Stretch);
  LearnedList->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
  LearnedList->setMaximumHeight(140);
  lessonLayout->addWidget(LearnedList);
  ReviewSettingsButton = new QPushButton(kReviewSettings, lesson);
  ReviewSettingsButton->setObjectName(QStringLiteral("ReviewSettingsButton"));
  lessonLayout->addWidget(ReviewSettingsButton, 0, Qt::AlignLeft);
  splitter->setStretchFactor(0, 3);
  splitter->setStretchFactor(1, 2);

  // The stored bounds, unless they lie wholly off every screen.
  resize(900, 600);
  // The size is restored even when the position is not, so a window last used on a screen that is
  // gone opens at the default place in its old size. A stored size below the minimum is raised to
  // it.
  if (!settings_.Bounds.isEmpty()) {
    bool visible = false;
    for (QScreen* screen : QGuiApplication::screens())
      if (screen->availableGeometry().intersects(settings_.Bounds)) visible = true;
    resize(settings_.Bounds.size().expandedTo(minimumSize()));
    if (visible) move(settings_.Bounds.topLeft());
  }
  // Comes after the resizing because it divides the final width: 900 pixels become 495 for the
  // charts and 405 for the lesson.
  splitter->setSizes({width() * 11 / 20, width() * 9 / 20});

  connect(RangeBox, &QComboBox::currentIndexChanged, this, [this] { Refresh(); });
  connect(CheckButton, &QPushButton::clicked, this, [this] { CheckHardestClick(); });
  connect(ExportButton, &QPushButton::clicked, this, [this] { ExportClick(); });
  connect(ReviewSettingsButton, &QPushButton::clicked, this, [this] { services_.Host->ShowReviewSettings(); });
  Refresh();
}

// The worker still uses this window and the store, so the destructor waits for it. Destroying a
// std::thread that has not been joined would also end the program.
TfrmStatistics::~TfrmStatistics() {
  // The figures' call back to the window is dropped with the window.
  if (reviewWorker_.joinable()) reviewWorker_.join();
  // Closing has normally saved already; a Refresh since then clears saved_, and the settings are
  // then saved here.
  if (!saved_) SaveWindowSettings();
}

void TfrmStatistics::closeEvent(QCloseEvent* event) {
  SaveWindowSettings();
  QWidget::closeEvent(event);
}

void TfrmStatistics::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // Activation changes arrive on losing the focus as well as on gaining it. Comparing the counter
  // avoids reading the history again when nothing was recorded in between.
  if (event->type() == QEvent::ActivationChange && services_.Store->Recorded() != recordedAtRefresh_)
    Refresh();
}

void TfrmStatistics::SaveWindowSettings() {
  // Set before the attempt, so that a failure reported on closing is not reported again by the
  // destructor.
  saved_ = true;
  TStatisticsSettings s = settings_;
  // pos() includes the window frame and size() does not, which matches the move() and resize()
  // that restore them.
  s.Bounds = QRect(pos(), size());
  s.AllTime = RangeBox->currentIndex() == 1;
  s.HardCount = HardCountBox->value();
  if (s == settings_) return;
  QString error;
  // settings_ follows only a successful write, so after a failure the next call still sees a
  // difference and tries again.
  if (SaveStatisticsSettings(services_.SettingsFile, s, &error))
    settings_ = s;
  else
    services_.Messenger->ShowMessage(MsgIcon::Error, kSettingsFailed + services_.SettingsFile + QStringLiteral("\r\n") + error);
}

void TfrmStatistics::Refresh() {
  saved_ = false;
  const bool allTime = RangeBox->currentIndex() == 1;
  const auto today = static_cast<std::int32_t>(services_.Today().toJulianDay());
  const QString file = services_.Host->LessonFile();
  const QString lesson = HistoryLessonName(services_.DataFolder, file);
  const std::vector<TLessonProblem> problems = services_.Host->LessonProblems();
  // A null db is passed on as it is, since ReadStatistics accepts one. The lambda refers to local
  // variables, so it must not be kept beyond this call.
  shown_ = services_.Store->Read<TStatistics>([&](const THistoryDatabase* db) {
    return ReadStatistics(db, allTime, today, lesson, problems);
  });
  // changeEvent compares against this value to see whether the figures shown are out of date.
  recordedAtRefresh_ = services_.Store->Recorded();
  LessonLabel->setText(file.isEmpty() ? kNoLesson : displaytext::Elide(lesson, displaytext::TCut::Middle));
  CheckButton->setEnabled(!file.isEmpty());
  FillCharts();
  FillProblems();
  StartReviewFigures();
}

// Runs at most one worker at a time. Requests that arrive while it is busy are merged into a
// single further run, started once the current result has been shown. The busy flags need no lock,
// because they are read and written only on the window's thread.
void TfrmStatistics::StartReviewFigures() {
  if (reviewBusy_) {
    reviewAgain_ = true;
    return;
  }
  reviewBusy_ = true;
  // The last worker has already posted its result, so this wait is short; assigning to a thread
  // that is still joinable would end the program.
  if (reviewWorker_.joinable()) reviewWorker_.join();
  const auto today = static_cast<std::int32_t>(services_.Today().toJulianDay());
  // The day, folder and store are captured as copies, so the worker does not read services_ while
  // the window is in use. It needs the window only as the target of the posted call.
  reviewWorker_ = std::thread([this, today, folder = services_.DataFolder, store = services_.Store] {
    // If no state can be had, an empty one stands in and the lists are shown without review data.
    const review::TReviewState state = review::ReadReviewState(*store, folder).value_or(review::TReviewState{});
    auto due = review::Forecast(state.Library, state.Schedules, today);
    auto learned = review::LearnedPerLesson(state.Library, state.Schedules);
    QMetaObject::invokeMethod(
        this,
        [this, due, learned = std::move(learned)] {
          ReviewLabel->setText(kReviewDue.arg(due.Today).arg(due.Tomorrow).arg(due.Week));
          LearnedList->clear();
          QList<QTreeWidgetItem*> items;
          for (const auto& [lesson, count] : learned) {
            auto* item = new QTreeWidgetItem({displaytext::Elide(lesson, displaytext::TCut::Middle), QString::number(count)});
            item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
            items << item;
          }
          LearnedList->addTopLevelItems(items);
          reviewBusy_ = false;
          // The result just shown may predate the request that came in meanwhile, so the figures
          // are worked out once more.
          if (reviewAgain_) {
            reviewAgain_ = false;
            StartReviewFigures();
          }
        },
        Qt::QueuedConnection);
  });
}

void TfrmStatistics::FillCharts() {
  const std::vector<TDayFigures>& days = shown_.Days;
  // front() and back() are undefined on an empty vector, so the range falls back to day 0.
  const std::int32_t first = days.empty() ? 0 : days.front().Day;
  const std::int32_t last = days.empty() ? 0 : days.back().Day;
  auto* problems = new QLineSeries;
  auto* accuracy = new QLineSeries;
  auto* speed = new QLineSeries;
  double maxProblems = 0, maxSpeed = 0;
  for (const TDayFigures& d : days) {
    // Steps, so that the filled area reads as one bar per day.
    problems->append(DayX(d.Day) - 43200000 + 1, static_cast<qreal>(d.Problems));
    // Each day gives two points of equal height, 1 ms inside its midnights. The next day's first
    // point follows 2 ms later, so the side between two bars looks upright while the x values
    // still rise.
    problems->append(DayX(d.Day) + 43200000 - 1, static_cast<qreal>(d.Problems));
    maxProblems = std::max(maxProblems, static_cast<double>(d.Problems));
    // A day without a value adds no point, rather than a misleading 0; the line then runs straight
    // between its neighbours.
    if (d.Accuracy) accuracy->append(DayX(d.Day), *d.Accuracy * 100.0);
    if (d.Speed) {
      speed->append(DayX(d.Day), *d.Speed);
      maxSpeed = std::max(maxSpeed, *d.Speed);
    }
  }
  Plot(ProblemsChart, QStringLiteral("1日の問題数"), problems, true, maxProblems, QColor(52, 110, 200),
       first, last, QStringLiteral("%d"));
  // The fixed maximum of 100 keeps the scale the same from one refresh to the next.
  Plot(AccuracyChart, QStringLiteral("正確さ (%)"), accuracy, false, 100, QColor(40, 150, 80), first, last,
       QStringLiteral("%d"));
  // A tenth of headroom is added and rounded up: a best speed of 95 gives 104.5 and so 105.
  // Without any speed this is 0, which Plot replaces by 1.
  Plot(SpeedChart, QStringLiteral("速さ (文字/分)"), speed, false, std::ceil(maxSpeed * 1.1), QColor(200, 60, 50),
       first, last, QStringLiteral("%d"));
}

void TfrmStatistics::FillProblems() {
  ProblemList->clear();
  QList<QTreeWidgetItem*> items;
  for (const TProblemDifficulty& d : shown_.Problems) {
    auto* item = new QTreeWidgetItem({QString::number(d.Number), displaytext::ElideCp932(d.English),
                                      QString::number(d.Attempts), QString::number(d.Wrong), QString::number(d.Hints),
                                      PerAttemptText(d), d.Checked ? QStringLiteral("✓") : QString()});
    // The columns are addressed by position and must follow the header labels: the numbers are
    // aligned right, the sentence in column 1 keeps its default, and the check mark in column 6 is
    // centred.
    for (int c : {0, 2, 3, 4, 5}) item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    item->setTextAlignment(6, Qt::AlignCenter);
    items << item;
  }
  ProblemList->addTopLevelItems(items);
}

// Tests for a lesson again although Refresh disables the button without one, since the lesson can
// change while the window shows older figures.
void TfrmStatistics::CheckHardestClick() {
  if (services_.Host->LessonFile().isEmpty()) {
    StatusLabel->setText(kNoLesson);
    return;
  }
  // The choice must rest on the current lesson and its latest history, because the host is given
  // bare problem numbers.
  Refresh();
  const std::vector<std::int32_t> numbers = HardestProblems(shown_.Problems, HardCountBox->value());
  if (numbers.empty()) {
    StatusLabel->setText(kNothingToCheck);
    return;
  }
  const int marked = services_.Host->CheckProblems(numbers);
  // Reads the problems again so that the list shows the new check marks. A negative result from
  // the host leaves the status text as it was. The message counts the problems chosen, including
  // those that were checked before.
  Refresh();
  if (marked >= 0) StatusLabel->setText(kChecked.arg(numbers.size()));
}

// Exports what AllRows returns, whatever range or lesson the window shows. A cancelled dialog
// changes nothing.
void TfrmStatistics::ExportClick() {
  TFileDialogRequest request;
  request.Folder = services_.DataFolder;
  request.FileName = QStringLiteral("History.csv");
  request.Filter = QStringLiteral("CSVファイル(*.csv)|*.csv");
  request.DefaultSuffix = QStringLiteral("csv");
  const std::optional<QString> path = services_.FileDialogs->SaveFile(request);
  if (!path) return;
  const std::vector<THistoryRow> rows =
      services_.Store->Read<std::vector<THistoryRow>>([](const THistoryDatabase* db) {
        // Without a database the file holds just the header line, and the status reports 0 rows.
        return db ? db->AllRows() : std::vector<THistoryRow>{};
      });
  QString error;
  if (!atomicfile::Replace(*path, HistoryCsv(rows), &error)) {
    services_.Messenger->ShowMessage(MsgIcon::Error, kExportFailed + *path + QStringLiteral("\r\n") + error);
    return;
  }
  StatusLabel->setText(kExported.arg(rows.size()));
}
