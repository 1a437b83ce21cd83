// Program entry: the single-instance test, then the main window and the message loop.
#include <QApplication>
#include <QFileInfo>

#include "main/programservices.h"
#include "main/ufmain.h"
#include "platform/dialogs/qtmessenger.h"
#include "platform/fonts/fontsubst.h"
#include "platform/instance/instancemarker.h"
#include "shared/appdir.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  app.setApplicationName(QStringLiteral("Vantolo"));
  fontsubst::RegisterFontSubstitutions();

  TQtMessenger messenger;
  const QString executable = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
  TInstanceMarker marker(executable);
  switch (marker.Acquire()) {
    case TInstanceMarker::Result::Acquired:
      break;
    case TInstanceMarker::Result::AlreadyRunning:
      messenger.ShowMessage(MsgIcon::Warning, AlreadyRunningMessage(executable, marker.HolderPid()));
      if (!BringWindowToFront(QStringLiteral("VANO.EXE"))) BringProcessWindowToFront(marker.HolderPid());
      return 0;
    case TInstanceMarker::Result::Failed:
      messenger.ShowMessage(MsgIcon::Error, QStringLiteral("プログラムを起動できません。"));
      return 1;
  }

  appdir::SetDataFolder(QCoreApplication::applicationDirPath());
  int result = 0;
  {
    TProgramServices services;
    TfrmMain window(services.Services());
    window.show();
    result = app.exec();
  }
  marker.Release();
  return result;
}
