/*
 * Checks that one running copy holds a marker file in a folder and that a later start is refused,
 * told the holder's process number and let in once the holder is gone. The holder is either a
 * forked child, which keeps the lock until a signal ends it, or a second marker object in the same
 * process. Every test that takes a lock works in its own temporary folder, so no lock is shared
 * between tests or with an installed program.
 */
#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/instance/instancemarker.h"

namespace {

// Runs a child process that holds the marker until it is killed; returns its pid
// once the lock is in place.
pid_t HoldInChild(const QString& folder) {
  // The child reports through this pipe. The parent's read blocks until the lock has been tried,
  // so no sleep is needed.
  int ready[2];
  if (pipe(ready) != 0) return -1;
  const pid_t pid = fork();
  if (pid == 0) {
    close(ready[0]);
    TInstanceMarker marker(QStringLiteral("Vantolo"), folder);
    const char ok = marker.Acquire() == TInstanceMarker::Result::Acquired ? '1' : '0';
    // _exit leaves the child without running the exit handlers it inherited from the test program.
    if (write(ready[1], &ok, 1) != 1) _exit(2);
    // The marker's destructor is never reached, so a signal that kills the child leaves the lock
    // file behind.
    for (;;) pause();
  }
  // The parent must drop its own write end, or the read below would wait for ever if the child
  // died without writing.
  close(ready[1]);
  char ok = 0;
  if (read(ready[0], &ok, 1) != 1 || ok != '1') {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    close(ready[0]);
    return -1;
  }
  close(ready[0]);
  return pid;
}

TEST(InstanceMarker, SecondStartIsRefusedWhileTheFirstRuns) {
  QTemporaryDir dir;
  const pid_t first = HoldInChild(dir.path());
  ASSERT_GT(first, 0);
  TInstanceMarker second(QStringLiteral("Vantolo"), dir.path());
  EXPECT_EQ(second.Acquire(), TInstanceMarker::Result::AlreadyRunning);
  EXPECT_EQ(second.HolderPid(), first);
  // The first copy is untouched by the refusal.
  EXPECT_EQ(kill(first, 0), 0);
  kill(first, SIGTERM);
  waitpid(first, nullptr, 0);
}

TEST(InstanceMarker, AlreadyRunningMessageGivesLinuxAdvice) {
  const QStringList lines = AlreadyRunningMessage(QStringLiteral("vantolo"), 4242).split(QStringLiteral("\r\n"));
  ASSERT_EQ(lines.size(), 3);
  EXPECT_EQ(lines[0], QStringLiteral("vantolo は、すでに起動されています。複数起動することはできません。"));
  EXPECT_EQ(lines[1], QStringLiteral("起動している vantolo のウィンドウを前面に表示します。"));
  EXPECT_EQ(lines[2], QStringLiteral("ウィンドウが表示されないときは、起動している vantolo（プロセス番号 4242）を終了してください"
                                     "（例: kill 4242）。"));
  // A process number of 0 stands for an unknown holder. Only the opening sentence is fixed for
  // that case.
  const QString unknown = AlreadyRunningMessage(QStringLiteral("Vantolo"), 0);
  EXPECT_TRUE(unknown.startsWith(QStringLiteral("Vantolo は、すでに起動されています。")));
  for (const QString& text : {lines.join(QString()), unknown}) {
    EXPECT_FALSE(text.contains(QStringLiteral("Windows"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Vano.exe"))) << text.toStdString();
  }
}

TEST(InstanceMarker, LockOfAKilledProcessIsTakenOver) {
  QTemporaryDir dir;
  const pid_t first = HoldInChild(dir.path());
  ASSERT_GT(first, 0);
  kill(first, SIGKILL);
  // The child must be reaped first: until then its process number still exists and it could pass
  // for a running holder.
  waitpid(first, nullptr, 0);
  TInstanceMarker next(QStringLiteral("Vantolo"), dir.path());
  EXPECT_TRUE(QFile::exists(next.LockPath()));  // left behind by the crash
  EXPECT_EQ(next.Acquire(), TInstanceMarker::Result::Acquired);
}

TEST(InstanceMarker, ReleaseLetsTheNextStartIn) {
  QTemporaryDir dir;
  TInstanceMarker first(QStringLiteral("Vantolo"), dir.path());
  ASSERT_EQ(first.Acquire(), TInstanceMarker::Result::Acquired);
  TInstanceMarker second(QStringLiteral("Vantolo"), dir.path());
  // A second marker is refused even within the same process.
  EXPECT_EQ(second.Acquire(), TInstanceMarker::Result::AlreadyRunning);
  first.Release();
  EXPECT_FALSE(QFile::exists(first.LockPath()));
  EXPECT_EQ(second.Acquire(), TInstanceMarker::Result::Acquired);
}

TEST(InstanceMarker, UnusableFolderFails) {
  // No folder can be created under /proc, not even by root, so the lock file has nowhere to go.
  TInstanceMarker marker(QStringLiteral("Vantolo"), QStringLiteral("/proc/no-such-folder"));
  EXPECT_EQ(marker.Acquire(), TInstanceMarker::Result::Failed);
}

}  // namespace
