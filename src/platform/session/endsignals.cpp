/*
 * Carries an end signal from the handler to the event loop through a pipe. The handler writes the
 * signal number as one byte, the notifier wakes on the read end, and ReadPipe emits EndRequested.
 * The write descriptor and the arrived flag are globals because a signal handler gets no object
 * pointer.
 */
#include "platform/session/endsignals.h"

#include <QSocketNotifier>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace {

// Shared with the handler, which may touch nothing else.
std::atomic<int> gWriteFd{-1};
volatile std::sig_atomic_t gArrived = 0;

void OnEndSignal(int signalNumber) {
  if (gArrived) {
    // Already ending: the signal does what it does by default, now.
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(signalNumber, &fallback, nullptr);
    // The signal is blocked while its own handler runs, so this raise stays pending and takes the
    // default action on return.
    raise(signalNumber);
    return;
  }
  gArrived = 1;
  const int savedErrno = errno;
  const auto byte = static_cast<unsigned char>(signalNumber);
  const int fd = gWriteFd.load();
  if (fd >= 0) {
    const ssize_t written = write(fd, &byte, 1);
    (void)written;
  }
  errno = savedErrno;
}

}  // namespace

TEndSignals::TEndSignals(QObject* parent) : QObject(parent) {
  int fds[2];
  // Non-blocking ends keep the handler from stalling on a full pipe and let ReadPipe's loop stop
  // once the pipe is empty.
  if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0)
    throw std::runtime_error(std::string("TEndSignals: ") + std::strerror(errno));
  readFd_ = fds[0];
  gArrived = 0;
  gWriteFd.store(fds[1]);
  notifier_ = new QSocketNotifier(readFd_, QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, &TEndSignals::ReadPipe);
  struct sigaction action {};
  action.sa_handler = OnEndSignal;
  sigemptyset(&action.sa_mask);
  // The other end signals wait while the handler runs; interrupted calls go on.
  for (int s : kSignals) sigaddset(&action.sa_mask, s);
  action.sa_flags = SA_RESTART;
  for (std::size_t i = 0; i < kSignals.size(); ++i) sigaction(kSignals[i], &action, &previous_[i]);
}

TEndSignals::~TEndSignals() {
  // The old dispositions return first, so that no later signal writes to the descriptor closed
  // below.
  for (std::size_t i = 0; i < kSignals.size(); ++i) sigaction(kSignals[i], &previous_[i], nullptr);
  const int writeFd = gWriteFd.exchange(-1);
  if (writeFd >= 0) close(writeFd);
  delete notifier_;
  if (readFd_ >= 0) close(readFd_);
}

void TEndSignals::ReadPipe() {
  unsigned char byte = 0;
  ssize_t got = 0;
  int first = 0;
  while ((got = read(readFd_, &byte, 1)) == 1)
    if (first == 0) first = byte;
  if (first != 0) emit EndRequested(first);
}
