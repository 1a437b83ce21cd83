/*
 * Connects the help commands to the main window, giving them the help file's path and an owner
 * window, and routes F1 to them.
 */
#include "main/helphostadapter.h"

#include <QAction>

#include "main/ufmain.h"
#include "shared/appdir.h"

// Help is constructed before w_ is bound, so its constructor may keep the host but not call
// OwnerWindow.
THelpHostAdapter::THelpHostAdapter(TfrmMain& w, IHelpViewer& viewer) : Help(*this, viewer, w), w_(w) {
  // F1 is the toolkit's help request, answered by the main window's help event.
  auto* f1 = new QAction(&w);
  f1->setObjectName(QStringLiteral("HelpKey"));
  f1->setShortcut(Qt::Key_F1);
  f1->setShortcutContext(Qt::WindowShortcut);
  w.addAction(f1);
  QObject::connect(f1, &QAction::triggered, &w, [this] {
    bool callHelp = true;
    Help.FormHelp(helprequest::Context, 0, callHelp);
  });
}

QString THelpHostAdapter::HelpFilePath() const { return appdir::HelpFile(); }

QWidget* THelpHostAdapter::OwnerWindow() { return &w_; }
