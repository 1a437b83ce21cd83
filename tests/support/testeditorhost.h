#pragma once
// The editor's host for tests and benchmarks: a data folder of their choosing and the
// browser's pictures, no owner window.

#include <QString>

#include "browser/librarybrowser.h"
#include "editor/editorhost.h"
#include "platform/shellicons/shellicons.h"

class TTestEditorHost : public IEditorHost {
 public:
  QString DataFolder() const override { return folder; }
  const TImageList& BrowserImages() const override { return images; }
  QWidget* OwnerWindow() override { return nullptr; }
  QString folder;
  TImageList images = CreateBrowserImageList();
};
