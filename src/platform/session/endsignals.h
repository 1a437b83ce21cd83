#pragma once
// The signals that end a session: SIGTERM (a logout, a shutdown, kill), SIGHUP (the
// terminal or the session went away) and SIGINT (Ctrl+C). Each is turned into a Qt
// signal on the thread that made the watcher, through a self-pipe: the handler only
// writes a byte, and the program does its saving in the event loop. A second of these
// signals before the program has ended ends it at once, as the signal would have
// without the watcher.

#include <QObject>
#include <array>
#include <csignal>

class QSocketNotifier;

class TEndSignals : public QObject {
  Q_OBJECT

 public:
  // Installs the handlers; one watcher at a time. Throws std::runtime_error when the
  // pipe cannot be made.
  explicit TEndSignals(QObject* parent = nullptr);
  // Puts the dispositions found at construction back.
  ~TEndSignals() override;
  TEndSignals(const TEndSignals&) = delete;
  TEndSignals& operator=(const TEndSignals&) = delete;

  static constexpr std::array<int, 3> kSignals = {SIGTERM, SIGHUP, SIGINT};

 signals:
  // The first of the signals has arrived.
  void EndRequested(int signalNumber);

 private:
  void ReadPipe();

  int readFd_ = -1;
  QSocketNotifier* notifier_ = nullptr;
  std::array<struct sigaction, kSignals.size()> previous_{};
};
