#include "help/helpcommands.h"

#include <QFileInfo>

#include "help/helphost.h"
#include "help/helpviewer.h"
#include "shared/messages.h"

namespace {
const QString kHelpFile = QStringLiteral("Vanto.chm");
// The viewer's buffer for the file name, its terminating zero included.
constexpr int kFileNameBuffer = 256;
}  // namespace

THelpCommands::THelpCommands(IHelpHost& host, IHelpViewer& viewer, IMessenger& messenger)
    : host_(host), viewer_(viewer), messenger_(messenger) {}

void THelpCommands::ShowHelp() {
  if (!QFileInfo(host_.HelpFilePath()).isFile()) {
    messenger_.ShowMessage(MsgIcon::Error, QStringLiteral("ヘルプファイルがありません。\r\nVanto.chm"));
    return;
  }
  viewer_.HtmlHelp(host_.OwnerWindow(), kHelpFile, THelpCommand::DisplayTopic);
  // The help dispatcher raises the main window's help event.
  bool callHelp = true;
  FormHelp(helprequest::Contents, 0, callHelp);
}

bool THelpCommands::FormHelp(std::uint16_t Command, std::int32_t Data, bool& CallHelp) {
  HelpFileName = kHelpFile;
  ShowHtmlHelp(Command, Data);
  CallHelp = false;
  return true;
}

QWidget* THelpCommands::ShowHtmlHelp(std::uint16_t, std::int32_t Data) {
  // The name as the fixed buffer holds it: cut to fit with its terminating zero.
  const QString name = HelpFileName.left(kFileNameBuffer - 1);
  if (Data != 0) return nullptr;
  return viewer_.HtmlHelp(nullptr, name, THelpCommand::DisplayToc);
}
