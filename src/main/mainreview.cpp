/*
 * Builds the day's review on a worker thread and starts it on the GUI thread. Start copies what
 * the worker needs, the worker fills a TBuilt, and a queued call through context_ hands it to
 * Finish, which reports problems or starts the drill. building_ is touched on the GUI thread only
 * and needs no lock.
 */
#include "main/mainreview.h"

#include <QCoreApplication>
#include <QDate>
#include <QThread>
#include <QMenu>
#include <QToolButton>

#include "history/historystore.h"
#include "main/ufmain.h"
#include "review/reviewlibrary.h"
#include "review/reviewoptions.h"
#include "review/reviewschedule.h"
#include "shared/appdir.h"

TMainReview::TMainReview(TfrmMain& w, IMessenger& messenger, THistoryStore& store)
    : w_(w), messenger_(messenger), store_(store),
      settings_(LoadReviewSettings(appdir::File(ReviewSettingsName()))) {
  // The button's own menu holds the review's settings.
  if (QToolButton* button = w_.ReviewButton()) {
    auto* menu = new QMenu(button);
    menu->addAction(reviewtexts::kSettings, [this] { ShowSettingsDialog(); });
    button->setMenu(menu);
    // The button's arrow opens the menu, while a click on the button itself keeps its own action.
    button->setPopupMode(QToolButton::MenuButtonPopup);
  }
  ShowButton();
}

TMainReview::~TMainReview() {
  // The worker uses this object and store_, and destroying a joinable std::thread would terminate
  // the program.
  if (builder_.joinable()) builder_.join();
}

void TMainReview::ShowButton() { w_.ShowReviewButton(settings_.Enabled); }

void TMainReview::Start() {
  if (building_ || !settings_.Enabled) return;
  building_ = true;
  // The last worker has already posted its result, so this wait is short; assigning over a
  // joinable thread would terminate the program.
  if (builder_.joinable()) builder_.join();
  const QString dataFolder = appdir::DataFolder();
  // Julian day numbers count whole days: 1 January 2000 is 2451545, the next day 2451546.
  const std::int32_t today = static_cast<std::int32_t>(QDate::currentDate().toJulianDay());
  const review::TQueueLimits limits{settings_.DailyDue, settings_.DailyNew};
  builder_ = std::thread([this, dataFolder, today, limits] {
    auto built = std::make_shared<TBuilt>();
    std::optional<review::TReviewState> state = review::ReadReviewState(store_, dataFolder);
    built->HistoryUsable = state.has_value();
    if (state) {
      const auto queue = review::BuildQueue(state->Library, state->Schedules, today, limits);
      built->Lesson = review::GatherQueue(queue, dataFolder, &built->Skipped);
      built->Problems = built->Lesson.FSources.size();
    }
    // Finish opens boxes and drives the window, so it has to run on the GUI thread.
    QMetaObject::invokeMethod(&context_, [this, built] { Finish(built); }, Qt::QueuedConnection);
  });
}

void TMainReview::WaitBuilt() {
  while (building_) {
    // Finish arrives as an event, so sleeping without handling events would wait forever.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QThread::msleep(1);
  }
}

void TMainReview::Finish(std::shared_ptr<TBuilt> built) {
  // Cleared before any box opens, so an early return cannot leave Start blocked.
  building_ = false;
  if (!built->HistoryUsable) {
    messenger_.ShowMessage(MsgIcon::Error, reviewtexts::kCannotBuild);
    return;
  }
  if (!built->Skipped.isEmpty())
    messenger_.ShowMessage(MsgIcon::Warning, reviewtexts::kSkipped + built->Skipped.join(QStringLiteral("\r\n")));
  // If every due problem was skipped, the warning comes first and then this message.
  if (built->Problems == 0) {
    messenger_.ShowMessage(MsgIcon::Information, reviewtexts::kNothingDue);
    return;
  }
  // The review is drilled on the Write page.
  w_.DrillGathered(std::move(built->Lesson), reviewtexts::kCaption.arg(built->Problems));
}

void TMainReview::ApplySettings(const TReviewSettings& settings) {
  if (settings == settings_) return;
  // The new settings apply at once and stay in force even when saving fails.
  settings_ = settings;
  ShowButton();
  QString error;
  if (!SaveReviewSettings(appdir::File(ReviewSettingsName()), settings_, &error))
    messenger_.ShowMessage(MsgIcon::Error, reviewtexts::kSettingsFailed + error);
}

void TMainReview::ShowSettingsDialog() {
  // The dialog edits a copy, so settings_ is unchanged unless it returns true.
  TReviewSettings s = settings_;
  if (RunReviewOptions(&w_, s)) ApplySettings(s);
}
