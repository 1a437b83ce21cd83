// Program entry: the command line, the single-instance test, the data folder, then
// the main window and the message loop.
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QSessionManager>

#include <cstdio>
#include <cstdlib>

#include "main/commandline.h"

#include "main/programservices.h"
#include "main/programstyle.h"
#include "main/windowicon.h"
#include "main/ufmain.h"
#include "platform/dialogs/qtmessenger.h"
#include "platform/dialogs/qttranslations.h"
#include "platform/fonts/fontsubst.h"
#include "platform/instance/instancemarker.h"
#include "platform/session/endsignals.h"
#include "shared/appdir.h"
#include "shared/settings.h"

namespace {

// The window while the message loop runs. Qt's X11 layer ends the process with exit()
// when the connection to the display breaks; the exit handler saves what it can then.
TfrmMain* gRunningWindow = nullptr;

void SaveOnExit() {
  if (TfrmMain* window = gRunningWindow) {
    gRunningWindow = nullptr;
    window->SaveForEnd();
  }
}

}  // namespace

int main(int argc, char** argv) {
  {
    // Read before the application object exists: --help needs no display.
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments.append(QString::fromLocal8Bit(argv[i]));
    const commandline::TParsed parsed = commandline::Parse(arguments);
    if (parsed.Exit) {
      std::fputs(parsed.Output.toLocal8Bit().constData(), parsed.ToStandardError ? stderr : stdout);
      return parsed.ExitCode;
    }
    const QString platform = commandline::ChoosePlatform([](const char* name) { return qEnvironmentVariable(name); });
    if (!platform.isEmpty()) qputenv("QT_QPA_PLATFORM", platform.toLatin1());
    commandline::UsePlainImageRequests();
  }
  QApplication app(argc, argv);
  app.setApplicationName(QStringLiteral("Vantolo"));
  app.setStyle(new TProgramStyle);
  // Every window carries the program's icon; the desktop entry's name ties them to the menu entry.
  app.setWindowIcon(WindowIcon());
  QGuiApplication::setDesktopFileName(QStringLiteral("org.vantolo.vantolo"));
  fontsubst::RegisterFontSubstitutions();
  // Before the first box: the single-instance warning has an OK button too.
  qttranslations::InstallJapanese(app);

  TQtMessenger messenger;
  const QString executable = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
  TInstanceMarker marker(executable);
  switch (marker.Acquire()) {
    case TInstanceMarker::Result::Acquired:
      break;
    case TInstanceMarker::Result::AlreadyRunning:
      // Not a failure: the learner gets the running copy, so the status is 0.
      std::fputs(commandline::AlreadyRunningText(executable, marker.HolderPid()).toLocal8Bit().constData(), stderr);
      messenger.ShowMessage(MsgIcon::Warning, AlreadyRunningMessage(executable, marker.HolderPid()));
      if (!BringWindowToFront(QStringLiteral("VANO.EXE"))) BringProcessWindowToFront(marker.HolderPid());
      return 0;
    case TInstanceMarker::Result::Failed:
      messenger.ShowMessage(MsgIcon::Error, QStringLiteral("プログラムを起動できません。"));
      return 1;
  }

  QString dataFolder;
  QString reason;
  appdir::TChoiceNotes notes;
  const QString executableFolder = QCoreApplication::applicationDirPath();
  if (!appdir::ChooseDataFolder(executableFolder, dataFolder, &reason, &notes)) {
    messenger.ShowMessage(MsgIcon::Error,
                          QStringLiteral("データフォルダを作成できません。\r\n") + dataFolder + QStringLiteral("\r\n") + reason);
    return 1;
  }
  if (!notes.UpdateError.isEmpty())
    messenger.ShowMessage(MsgIcon::Warning, QStringLiteral("データフォルダを新しい版に合わせられませんでした。\r\n") +
                                                notes.UpdateError);
  appdir::SetDataFolder(dataFolder, notes.Created);
  // The sound cues are looked up in the current folder; an installed copy starts anywhere.
  if (appdir::IsInstalled(executableFolder)) QDir::setCurrent(dataFolder);
  int result = 0;
  {
    // The one settings object: the main window loads it and hands it to every window.
    TSettings settings;
    TProgramServices services;
    TMainServices given;
    given.Settings = &settings;
    TfrmMain window(services.Services(given), nullptr, TfrmMain::TStartup::WindowFirst);
    // A logout, a shutdown or a kill saves the practice and the settings, then ends.
    TEndSignals endSignals;
    const auto end = [&window] {
      window.SaveForEnd();
      // Every loop ends, a modal box's too; no window is asked whether it may close.
      QCoreApplication::exit(0);
    };
    QObject::connect(&endSignals, &TEndSignals::EndRequested, &window, end);
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &window, end);
    gRunningWindow = &window;
    std::atexit(SaveOnExit);
    window.show();
    result = app.exec();
    gRunningWindow = nullptr;
  }
  marker.Release();
  return result;
}
