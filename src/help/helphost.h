#pragma once
// What the help commands ask of the main window.

#include <QString>

class QWidget;

class IHelpHost {
 public:
  virtual ~IHelpHost() = default;
  // The help file in the data folder.
  virtual QString HelpFilePath() const = 0;
  // The window the help viewer and the about box belong to.
  virtual QWidget* OwnerWindow() = 0;
};
