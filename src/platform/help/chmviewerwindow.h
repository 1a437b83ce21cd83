#pragma once
// The help viewer's window: the contents, index and search beside the page of a
// compiled help file, with back and forward. Pages come only from the file: no
// network, no scripts; a link to the outside goes to the desktop's browser.

#include <QMainWindow>
#include <QTextBrowser>
#include <functional>
#include <memory>
#include <vector>

#include "platform/help/helpsearch.h"
#include "platform/help/helpsitemap.h"

class QAction;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;
class TChmFile;

// The page view: every resource comes from the help file.
class THelpBrowser : public QTextBrowser {
  Q_OBJECT

 public:
  explicit THelpBrowser(QWidget* parent = nullptr) : QTextBrowser(parent) {}
  void SetFile(const TChmFile* file) { file_ = file; }
  QVariant loadResource(int type, const QUrl& name) override;

 private:
  const TChmFile* file_ = nullptr;
};

class TChmViewerWindow : public QMainWindow {
  Q_OBJECT

 public:
  explicit TChmViewerWindow(QWidget* parent = nullptr);
  ~TChmViewerWindow() override;

  // Opens a help file in place of the one shown; false, with the reason, when it
  // cannot be read (the window keeps what it showed).
  bool OpenFile(const QString& path, QString* error = nullptr);
  QString FilePath() const;

  void ShowDefaultTopic();
  // The contents beside the page; the default topic when no page is shown yet.
  void ShowContents();
  // Shows a page of the file by its object path; false when the file has no such page.
  bool ShowPage(const QString& objectPath, const QString& fragment = QString());
  // Follows a link as written in the current page.
  void FollowLink(const QUrl& link);
  // Fills the search results; returns the number of pages found.
  int Search(const QString& query);
  // The object path of the page shown, empty when none.
  QString CurrentPage() const;

  static QUrl PageUrl(const QString& objectPath, const QString& fragment = QString());

  // Opens an outside address; the desktop's browser unless a test sets its own.
  std::function<void(const QUrl&)> OpenExternal;

  QTabWidget* NavigationTabs = nullptr;
  QTreeWidget* ContentsTree = nullptr;
  QLineEdit* IndexFilter = nullptr;
  QListWidget* IndexList = nullptr;
  QLineEdit* SearchEdit = nullptr;
  QPushButton* SearchButton = nullptr;
  QListWidget* SearchResults = nullptr;
  THelpBrowser* Page = nullptr;
  QAction* BackAction = nullptr;
  QAction* ForwardAction = nullptr;
  QAction* HomeAction = nullptr;

 private:
  void FillContents(const std::vector<TSitemapEntry>& entries, QTreeWidgetItem* parent);
  void FillIndex();
  // The tree follows the page shown.
  void SelectContentsItem(const QUrl& source);
  void ShowMissingPage(const QString& objectPath);

  std::unique_ptr<TChmFile> file_;
  std::vector<TSitemapEntry> contents_, index_;
  THelpSearch search_;
};
