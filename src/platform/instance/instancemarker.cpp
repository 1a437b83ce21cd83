/*
 * Detects through a lock file whether another copy already runs, and brings windows to the front
 * on X11. Acquire tries the lock once and, when another process holds it, notes that process's id,
 * which suits both the message text and the search for its windows. Windows are found either by
 * process id in the window manager's client list or by title in the window tree. Both searches
 * open a display connection of their own and close it before returning, and report false when no
 * display can be opened.
 */
#include "platform/instance/instancemarker.h"

#include <QDir>
#include <QStandardPaths>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstring>

// The name is lower-cased, so spellings that differ only in case share one lock: "Tool" and "TOOL"
// both give "tool.lock".
TInstanceMarker::TInstanceMarker(const QString& name, const QString& folder)
    : path_((folder.isEmpty() ? DefaultFolder() : folder) + QLatin1Char('/') + name.toLower() + QStringLiteral(".lock")) {}

TInstanceMarker::~TInstanceMarker() { Release(); }

QString TInstanceMarker::DefaultFolder() {
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  // A variable that names a folder which does not exist is passed over in favour of the temporary
  // folder.
  if (!runtime.isEmpty() && QDir(runtime).exists()) return runtime;
  return QDir::tempPath();
}

TInstanceMarker::Result TInstanceMarker::Acquire() {
  lock_ = std::make_unique<QLockFile>(path_);
  // Only a lock whose process is gone counts as stale, however old it is.
  lock_->setStaleLockTime(0);
  // A timeout of 0 tries without waiting for the holder to finish.
  if (lock_->tryLock(0)) return Result::Acquired;
  // Read before lock_ is reset, as both the error and the holder's data come from that object.
  const auto error = lock_->error();
  QString host, application;
  // Only LockFailedError means that another process holds the lock; other errors, such as a folder
  // that cannot be written, end as Failed. The id is also set to 0 when the lock's data cannot be
  // read.
  if (error != QLockFile::LockFailedError || !lock_->getLockInfo(&holderPid_, &host, &application)) holderPid_ = 0;
  lock_.reset();
  return error == QLockFile::LockFailedError ? Result::AlreadyRunning : Result::Failed;
}

// Does nothing when no lock is held, so the destructor may follow an explicit call.
void TInstanceMarker::Release() {
  if (lock_) lock_->unlock();
  lock_.reset();
}

QString AlreadyRunningMessage(const QString& name, qint64 holderPid) {
  QString text = name + QStringLiteral(" は、すでに起動されています。複数起動することはできません。\r\n") +
                 QStringLiteral("起動している ") + name + QStringLiteral(" のウィンドウを前面に表示します。\r\n");
  if (holderPid > 0) {
    const QString pid = QString::number(holderPid);
    text += QStringLiteral("ウィンドウが表示されないときは、起動している ") + name + QStringLiteral("（プロセス番号 ") + pid +
            QStringLiteral("）を終了してください（例: kill ") + pid + QStringLiteral("）。");
  } else {
    text += QStringLiteral("ウィンドウが表示されないときは、起動している ") + name + QStringLiteral(" のプロセスを終了してください。");
  }
  return text;
}

namespace {

bool TitleOf(Display* display, Window window, std::string& title) {
  // True asks for an existing atom only. None means that nobody on this display has created it, so
  // no window can carry such a property.
  Atom netWmName = XInternAtom(display, "_NET_WM_NAME", True);
  Atom utf8 = XInternAtom(display, "UTF8_STRING", True);
  if (netWmName != None && utf8 != None) {
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    // The length counts units of 32 bits: 1024 of them cover up to 4096 bytes of title.
    if (XGetWindowProperty(display, window, netWmName, 0, 1024, False, utf8, &type, &format, &count, &after, &data) ==
            Success &&
        data) {
      title.assign(reinterpret_cast<char*>(data), count);
      XFree(data);
      return true;
    }
  }
  char* name = nullptr;
  // Falls back to the older WM_NAME property when no UTF-8 title could be read.
  if (XFetchName(display, window, &name) && name) {
    title = name;
    XFree(name);
    return true;
  }
  return false;
}

// Searches depth first and stops at the first match. A depth of 1 covers the children of parent
// and their children; a failed query counts as nothing found.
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

namespace {

bool CardinalOf(Display* display, Window window, const char* property, unsigned long& value) {
  const Atom atom = XInternAtom(display, property, True);
  if (atom == None) return false;
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  // Accepts exactly one 32-bit value of the cardinal type; otherwise value is left untouched.
  const bool ok = XGetWindowProperty(display, window, atom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after,
                                     &data) == Success &&
                  data && count == 1 && format == 32;
  // Xlib hands out each item of format 32 as a long, even where a long has 64 bits, hence the
  // cast.
  if (ok) value = *reinterpret_cast<unsigned long*>(data);
  // Data may have been allocated although the checks failed, so it is freed in either case.
  if (data) XFree(data);
  return ok;
}

// A window without a type, or of the normal type (not the character's tool window).
bool IsNormalWindow(Display* display, Window window) {
  const Atom typeAtom = XInternAtom(display, "_NET_WM_WINDOW_TYPE", True);
  const Atom normal = XInternAtom(display, "_NET_WM_WINDOW_TYPE_NORMAL", True);
  if (typeAtom == None) return true;
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, window, typeAtom, 0, 16, False, XA_ATOM, &type, &format, &count, &after, &data) !=
          Success ||
      !data)
    return true;
  const auto* types = reinterpret_cast<Atom*>(data);
  // Only the first type counts, as the list is ordered by preference. An empty list passes as
  // normal, like a property that cannot be read.
  const bool result = count == 0 || types[0] == normal;
  XFree(data);
  return result;
}

void Activate(Display* display, Window window) {
  // A client message to the window manager maps a minimised window again and raises it.
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = 2;  // from a pager: honoured by every window manager
  event.xclient.data.l[1] = CurrentTime;
  // Sent to the root window with the substructure masks, which is how a window manager receives
  // such requests.
  XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
  XMapRaised(display, window);
}

}  // namespace

bool BringProcessWindowToFront(qint64 pid) {
  if (pid <= 0) return false;
  Display* display = XOpenDisplay(nullptr);
  if (!display) return false;
  bool found = false;
  const Atom clientList = XInternAtom(display, "_NET_CLIENT_LIST", True);
  Atom type;
  int format;
  unsigned long count = 0, after;
  unsigned char* data = nullptr;
  if (clientList != None &&
      XGetWindowProperty(display, DefaultRootWindow(display), clientList, 0, 4096, False, XA_WINDOW, &type, &format,
                         &count, &after, &data) == Success &&
      data) {
    const auto* windows = reinterpret_cast<Window*>(data);
    for (unsigned long i = 0; i < count; ++i) {
      unsigned long windowPid = 0;
      // Windows that do not state their process id cannot be matched and are skipped.
      if (!CardinalOf(display, windows[i], "_NET_WM_PID", windowPid) || static_cast<qint64>(windowPid) != pid) continue;
      if (!IsNormalWindow(display, windows[i])) continue;
      // The loop does not stop here: each normal window of the process is activated.
      Activate(display, windows[i]);
      found = true;
    }
    XFree(data);
  }
  XFlush(display);
  XCloseDisplay(display);
  // True means that a request was sent, not that the window manager has followed it.
  return found;
}

bool BringWindowToFront(const QString& title) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return false;
  // Titles are compared byte for byte as UTF-8, case included.
  const Window window = FindTitled(display, DefaultRootWindow(display), title.toStdString(), 1);
  if (window != None) {
    XRaiseWindow(display, window);
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    XFlush(display);
  }
  XCloseDisplay(display);
  return window != None;
}
