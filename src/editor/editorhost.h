#pragma once
// What the lesson editor asks of the main window.

#include <QString>

class QWidget;
class TImageList;

class IEditorHost {
 public:
  virtual ~IEditorHost() = default;
  // The data folder, ending with "/".
  virtual QString DataFolder() const = 0;
  // The small pictures every window's library browser shares.
  virtual const TImageList& BrowserImages() const = 0;
  // The window that owns the editor: the editor goes when it goes.
  virtual QWidget* OwnerWindow() = 0;
};
