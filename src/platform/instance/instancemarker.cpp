#include "platform/instance/instancemarker.h"

#include <QDir>
#include <QStandardPaths>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstring>

TInstanceMarker::TInstanceMarker(const QString& name, const QString& folder)
    : path_((folder.isEmpty() ? DefaultFolder() : folder) + QLatin1Char('/') + name.toLower() + QStringLiteral(".lock")) {}

TInstanceMarker::~TInstanceMarker() { Release(); }

QString TInstanceMarker::DefaultFolder() {
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  if (!runtime.isEmpty() && QDir(runtime).exists()) return runtime;
  return QDir::tempPath();
}

TInstanceMarker::Result TInstanceMarker::Acquire() {
  lock_ = std::make_unique<QLockFile>(path_);
  // Only a lock whose process is gone counts as stale, however old it is.
  lock_->setStaleLockTime(0);
  if (lock_->tryLock(0)) return Result::Acquired;
  const auto error = lock_->error();
  lock_.reset();
  return error == QLockFile::LockFailedError ? Result::AlreadyRunning : Result::Failed;
}

void TInstanceMarker::Release() {
  if (lock_) lock_->unlock();
  lock_.reset();
}

namespace {

bool TitleOf(Display* display, Window window, std::string& title) {
  Atom netWmName = XInternAtom(display, "_NET_WM_NAME", True);
  Atom utf8 = XInternAtom(display, "UTF8_STRING", True);
  if (netWmName != None && utf8 != None) {
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, netWmName, 0, 1024, False, utf8, &type, &format, &count, &after, &data) ==
            Success &&
        data) {
      title.assign(reinterpret_cast<char*>(data), count);
      XFree(data);
      return true;
    }
  }
  char* name = nullptr;
  if (XFetchName(display, window, &name) && name) {
    title = name;
    XFree(name);
    return true;
  }
  return false;
}

Window FindTitled(Display* display, Window parent, const std::string& wanted, int depth) {
  Window root, parentOut, *children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display, parent, &root, &parentOut, &children, &count)) return None;
  Window found = None;
  for (unsigned int i = 0; i < count && found == None; ++i) {
    std::string title;
    if (TitleOf(display, children[i], title) && title == wanted) found = children[i];
    // Window managers reparent top-level windows into frames: look one level down too.
    else if (depth > 0) found = FindTitled(display, children[i], wanted, depth - 1);
  }
  if (children) XFree(children);
  return found;
}

}  // namespace

bool BringWindowToFront(const QString& title) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return false;
  const Window window = FindTitled(display, DefaultRootWindow(display), title.toStdString(), 1);
  if (window != None) {
    XRaiseWindow(display, window);
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    XFlush(display);
  }
  XCloseDisplay(display);
  return window != None;
}
