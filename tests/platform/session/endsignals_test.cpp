// The end signals reach the event loop as one Qt signal; a second one ends the process.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <csignal>

#include "platform/session/endsignals.h"

namespace {

struct sigaction Disposition(int signalNumber) {
  struct sigaction now {};
  sigaction(signalNumber, nullptr, &now);
  return now;
}

TEST(EndSignals, EachSignalArrivesInTheEventLoopAndTheProcessLives) {
  for (int s : TEndSignals::kSignals) {
    SCOPED_TRACE(s);
    TEndSignals watcher;
    QSignalSpy ended(&watcher, &TEndSignals::EndRequested);
    ASSERT_EQ(raise(s), 0);
    // Nothing happens inside the handler: the Qt signal comes from the event loop.
    EXPECT_EQ(ended.count(), 0);
    ASSERT_TRUE(ended.wait(5000));
    ASSERT_EQ(ended.count(), 1);
    EXPECT_EQ(ended[0][0].toInt(), s);
  }
}

TEST(EndSignals, TheDispositionsBeforeComeBack) {
  for (int s : TEndSignals::kSignals) ASSERT_EQ(Disposition(s).sa_handler, SIG_DFL);
  {
    TEndSignals watcher;
    for (int s : TEndSignals::kSignals) EXPECT_NE(Disposition(s).sa_handler, SIG_DFL);
  }
  for (int s : TEndSignals::kSignals) EXPECT_EQ(Disposition(s).sa_handler, SIG_DFL);
}

// While the first signal's saving runs, a second one ends the process as its default does.
TEST(EndSignalsDeathTest, ASecondSignalEndsAtOnce) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const struct {
    int first, second;
  } rows[] = {{SIGTERM, SIGTERM}, {SIGTERM, SIGINT}, {SIGHUP, SIGTERM}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.second);
    EXPECT_EXIT(
        {
          TEndSignals watcher;
          raise(r.first);
          raise(r.second);
          std::_Exit(0);  // not reached
        },
        ::testing::KilledBySignal(r.second), "");
  }
}

}  // namespace
