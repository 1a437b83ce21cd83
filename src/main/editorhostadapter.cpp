/*
 * Lends the main window's folder, images and widget to the lesson editor and ties the closing of
 * the two windows together. ShowEditor makes the editor on demand, and the event filter set in the
 * constructor sees the main window's close event before the window does.
 */
#include "main/editorhostadapter.h"

#include <QCloseEvent>

#include "editor/ufeditor.h"
#include "main/ufmain.h"

TEditorHostAdapter::TEditorHostAdapter(TfrmMain& window, const TMainServices& services)
    : w_(window), services_(services) {
  w_.installEventFilter(this);
}

TEditorHostAdapter::~TEditorHostAdapter() {
  w_.removeEventFilter(this);
  // The editor goes with the main window, before the host it refers to.
  delete frmEditor_.data();
}

QString TEditorHostAdapter::DataFolder() const { return w_.DataFolder(); }

const TImageList& TEditorHostAdapter::BrowserImages() const { return w_.BrowserImages(); }

QWidget* TEditorHostAdapter::OwnerWindow() { return &w_; }

void TEditorHostAdapter::ShowEditor() {
  // The QPointer turns null by itself when the editor is deleted, so the next call builds a new
  // one.
  if (!frmEditor_) {
    TEditorServices services;
    services.Messenger = services_.Messenger;
    services.Questioner = services_.Questioner;
    services.InputBox = services_.InputBox;
    services.FileDialogs = services_.FileDialogs;
    services.Screens = services_.Screens;
    services.Settings = services_.Settings;
    frmEditor_ = new TfrmEditor(services, *this);
  }
  frmEditor_->show();
  frmEditor_->raise();
  frmEditor_->activateWindow();
}

bool TEditorHostAdapter::eventFilter(QObject* watched, QEvent* event) {
  // A refused close() stops the event here: the main window's own close handling never runs and it
  // stays open.
  if (watched == &w_ && event->type() == QEvent::Close && frmEditor_ && !frmEditor_->close()) {
    event->ignore();
    return true;
  }
  return QObject::eventFilter(watched, event);
}
