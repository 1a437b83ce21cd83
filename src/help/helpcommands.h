#pragma once
// The help commands of the main window: the help button, the toolkit's help
// requests and the hand-over to the help viewer.

#include <QString>
#include <cstdint>

class IHelpHost;
class IHelpViewer;
class IMessenger;
class QWidget;

// The toolkit's help request commands, as the help button and F1 send them.
namespace helprequest {
constexpr std::uint16_t Context = 1;   // F1: the context of the focused control
constexpr std::uint16_t Contents = 3;  // the help button: the table of contents
}  // namespace helprequest

class THelpCommands {
 public:
  THelpCommands(IHelpHost& host, IHelpViewer& viewer, IMessenger& messenger);

  // The help button: the default topic, then the table of contents; a message when
  // the help file is missing.
  void ShowHelp();
  // The main window's answer to a help request. CallHelp tells the toolkit whether
  // to run its own help engine afterwards (never).
  bool FormHelp(std::uint16_t Command, std::int32_t Data, bool& CallHelp);
  // Shows the table of contents of HelpFileName; requests with data are ignored.
  QWidget* ShowHtmlHelp(std::uint16_t Command, std::int32_t Data);

  // The file name handed to the viewer; empty until the first help request.
  QString HelpFileName;

 private:
  IHelpHost& host_;
  IHelpViewer& viewer_;
  IMessenger& messenger_;
};
