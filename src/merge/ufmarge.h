#pragma once
// The merge window: the library browser of the data folder with several files
// selectable, the report memo and the buttons "マージ" and "閉じる". Modal, one run
// per opening; the merge itself is merge::MergeChecked.

#include <QDialog>
#include <QString>
#include <QStringList>

class IInputBox;
class IMergeHost;
class IMessenger;
class IScreens;
class QPlainTextEdit;
class QSplitter;
class QStackedWidget;
class QToolButton;
class QTreeWidget;
class TLibraryBrowser;
class TSettings;

class TfrmMerge : public QDialog {
  Q_OBJECT

 public:
  TfrmMerge(IMergeHost& host, IInputBox& inputBox, IMessenger& messenger, const IScreens& screens,
            TSettings& settings, QWidget* parent = nullptr);
  ~TfrmMerge() override;

 protected:
  // Every way of closing (close box, "閉じる", Escape) ends here.
  void done(int result) override;

 private:
  // Controls, by their designer names (their object names too; the browser is "Splitter1").
  QWidget* Panel2 = nullptr;            // upper part: tree and list
  TLibraryBrowser* Browser = nullptr;
  QSplitter* Splitter1 = nullptr;       // the browser itself: tree, splitter, list
  QTreeWidget* TreeView1 = nullptr;
  QStackedWidget* ListView1 = nullptr;
  QSplitter* Splitter2 = nullptr;       // between Panel2 and Panel1
  QWidget* Panel1 = nullptr;            // lower part: report and buttons
  QPlainTextEdit* Memo1 = nullptr;
  QWidget* Panel3 = nullptr;
  QToolButton* SpeedButton1 = nullptr;  // マージ
  QToolButton* SpeedButton2 = nullptr;  // 閉じる

  // The data folder, ending with "/".
  QString FAppDir;

  // Records bounds, tree width and panel height in the settings record.
  void FormCloseQuery();
  void SpeedButton1Click();
  void SpeedButton2Click();
  // Appends the paths of the selected files, in list order.
  void GetSelectedFiles(QStringList& files) const;
  void MergeChecked();

  void CreateControls();
  void PlaceFromSettings();

  IMergeHost& host_;
  IInputBox& inputBox_;
  IMessenger& messenger_;
  const IScreens& screens_;
  TSettings& settings_;
};

// Creates the merge window without an owner, runs it modally and releases it. An
// error while creating or running it is shown as "ファイルマージのエラー" with its message.
void RunMergeWindow(IMergeHost& host, IInputBox& inputBox, IMessenger& messenger, const IScreens& screens,
                    TSettings& settings);
