#pragma once
// What the help commands ask of the main window.

#include <QString>

class QWidget;

class IHelpHost {
 public:
  virtual ~IHelpHost() = default;
  // The application's help file: the data folder followed by "Vanto.chm".
  virtual QString HelpFilePath() const = 0;
  // The window that asks for help; the viewer's topic window belongs to it.
  virtual QWidget* OwnerWindow() = 0;
};
