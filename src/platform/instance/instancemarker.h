#pragma once
// The single-instance marker: a lock file named after the executable's file name in
// the user's runtime folder, held for the life of the process. A lock left behind by
// a process that no longer runs is taken over, so a crash never blocks later starts.

#include <QLockFile>
#include <QString>
#include <memory>

class TInstanceMarker {
 public:
  enum class Result { Acquired, AlreadyRunning, Failed };

  // name: the executable's file name; folder: where the lock lives (default: the runtime folder).
  explicit TInstanceMarker(const QString& name, const QString& folder = QString());
  ~TInstanceMarker();

  Result Acquire();
  void Release();
  QString LockPath() const { return path_; }
  // After AlreadyRunning: the process id of the copy that holds the marker (0 if unknown).
  qint64 HolderPid() const { return holderPid_; }

  // The runtime folder: $XDG_RUNTIME_DIR, else the temporary folder.
  static QString DefaultFolder();

 private:
  QString path_;
  std::unique_ptr<QLockFile> lock_;
  qint64 holderPid_ = 0;
};

// The warning of a second start. name: the executable's file name as installed;
// holderPid: the running copy's process id (0: unknown, not named).
QString AlreadyRunningMessage(const QString& name, qint64 holderPid);

// Brings a top-level window whose title is exactly title to the foreground (X11 only).
// False when there is none.
bool BringWindowToFront(const QString& title);
// Brings the normal top-level windows of process pid to the foreground, through the
// window manager, so that a minimised one comes back too (X11 only). False when the
// process shows none.
bool BringProcessWindowToFront(qint64 pid);
