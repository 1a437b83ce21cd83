#pragma once
// The program's command line, read before any window exists: "--help" and
// "--version" print and end the program; an unknown option prints the usage.
// Also the window-system choice made before the application object is created.

#include <QString>
#include <QStringList>
#include <functional>

namespace commandline {

struct TParsed {
  bool Exit = false;    // end the program without a window
  int ExitCode = 0;     // 0 for --help and --version, 2 for a usage error
  QString Output;       // what to print
  bool ToStandardError = false;
};

// The usage text printed by --help.
QString UsageText(const QString& program);

// The version and licence lines printed by --version.
QString VersionText();

// One error line on the terminal: "<program>: <reason>".
QString ErrorLine(const QString& program, const QString& reason);

// The line a refused second copy prints before it brings the first copy forward
// (pid 0 when the holder is not known).
QString AlreadyRunningText(const QString& program, qint64 pid);

// Parses the arguments (the first is the program). The window system's own options
// (-platform, -display, -style, ...) are accepted and left to the application object.
TParsed Parse(const QStringList& arguments);

// The platform plugin to ask for, or an empty string to leave the choice to Qt.
// On a Wayland session with an X server (XWayland) the program runs on X11: its
// character window, that window's drag and the window search of the single-instance
// test need it. An explicit QT_QPA_PLATFORM is always kept.
QString ChoosePlatform(const std::function<QString(const char*)>& environment);

// On X the window's picture goes to the server as plain image requests, not through
// shared memory: before drawing over a shared part it has already put, Qt waits for
// the server's reply, a round trip on every typed key. A key's few pixels cost less
// to send than to wait for. Takes effect only before the application object exists.
void UsePlainImageRequests();

}  // namespace commandline
