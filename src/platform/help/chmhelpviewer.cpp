/*
 * Answers help requests with one window that is kept between them. The requested file is loaded
 * only when the window shows a different one; then its default topic or its contents is displayed
 * and the window is brought to the front. A failure returns null at once, while its message box
 * waits for the event loop.
 */
#include "platform/help/chmhelpviewer.h"

#include <QFileInfo>
#include <QPointer>
#include <QSet>
#include <QTimer>

#include "platform/help/chmviewerwindow.h"
#include "shared/appdir.h"
#include "shared/messages.h"

namespace {

class TChmHelpViewer : public IHelpViewer {
 public:
  explicit TChmHelpViewer(IMessenger& messenger) : messenger_(messenger) {}
  // The window has no parent widget, so it is deleted here; the QPointer is null if it is already
  // gone.
  ~TChmHelpViewer() override { delete window_; }

  QWidget* HtmlHelp(QWidget*, const QString& file, THelpCommand command) override {
    // A bare name is looked for in the data folder.
    const QString path = QFileInfo(file).isAbsolute() ? file : appdir::File(file);
    // Made before the file is checked, because Report shows its message only while a window
    // exists.
    if (!window_) window_ = new TChmViewerWindow();
    if (!QFileInfo(path).isFile()) {
      Report(QStringLiteral("ヘルプファイルがありません。\r\n") + file);
      return nullptr;
    }
    if (window_->FilePath().isEmpty() || !SameFile(window_->FilePath(), path)) {
      QString why;
      if (!window_->OpenFile(path, &why)) {
        Report(QStringLiteral("ヘルプファイルを開けません。\r\n") + path + QStringLiteral("\r\n") + why);
        return nullptr;
      }
    }
    if (command == THelpCommand::DisplayTopic) window_->ShowDefaultTopic();
    else window_->ShowContents();
    window_->show();
    window_->raise();
    window_->activateWindow();
    return window_;
  }

 private:
  static bool SameFile(const QString& a, const QString& b) {
    return QFileInfo(a).canonicalFilePath() == QFileInfo(b).canonicalFilePath();
  }

  // The help button asks twice in a row (topic, then contents); one box says it.
  void Report(const QString& text) {
    if (pending_.contains(text)) return;
    pending_.insert(text);
    // Deleting the viewer deletes the window, so the guard also keeps this callback from using a
    // viewer that is gone.
    QTimer::singleShot(0, [this, text, guard = QPointer<TChmViewerWindow>(window_)] {
      if (!guard) return;
      messenger_.ShowMessage(MsgIcon::Error, text);
      pending_.remove(text);
    });
  }

  IMessenger& messenger_;
  QPointer<TChmViewerWindow> window_;
  QSet<QString> pending_;
};

}  // namespace

std::unique_ptr<IHelpViewer> MakeHelpViewer(IMessenger& messenger) { return std::make_unique<TChmHelpViewer>(messenger); }
