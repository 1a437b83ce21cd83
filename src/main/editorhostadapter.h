#pragma once
// The main window as the lesson editor's host; it keeps the one editor window.

#include <QObject>
#include <QPointer>

#include "editor/editorhost.h"
#include "editor/ufeditor.h"
#include "main/services.h"

class TfrmMain;

class TEditorHostAdapter : public QObject, public IEditorHost {
 public:
  TEditorHostAdapter(TfrmMain& window, const TMainServices& services);
  ~TEditorHostAdapter() override;

  QString DataFolder() const override;
  const TImageList& BrowserImages() const override;
  QWidget* OwnerWindow() override;

  // Shows the editor window, brought to the front; creates it when there is none.
  void ShowEditor();
  // The open editor window, or null.
  TfrmEditor* Editor() const { return frmEditor_; }

 protected:
  // The main window closes only after the editor agreed to close (its save prompt).
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TfrmMain& w_;
  TMainServices services_;
  QPointer<TfrmEditor> frmEditor_;
};
