#pragma once
// The viewer of the compiled help file. The main window only checks that the file
// exists and hands it over with a command.

#include <QString>

class QWidget;

// The viewer's commands.
enum class THelpCommand { DisplayTopic = 0, DisplayToc = 1 };

class IHelpViewer {
 public:
  virtual ~IHelpViewer() = default;
  // Shows the help file: its default topic, or its table of contents. Returns the
  // viewer's window, or null when the file could not be shown.
  virtual QWidget* HtmlHelp(QWidget* owner, const QString& file, THelpCommand command) = 0;
};
