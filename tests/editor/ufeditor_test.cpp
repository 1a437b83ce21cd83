#include <cerrno>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>
#include <cstring>

#include "browser/librarybrowser.h"
#include "editorfixture.h"
#include "shared/atomicfile.h"
#include "support/fake_screens.h"

namespace {

class EditorFileTest : public EditorFixture {};

// Separators become "-", so one list comparison covers the captions, their order and their
// grouping.
QStringList Items(const QList<QAction*>& actions) {
  QStringList items;
  for (QAction* a : actions) items << (a->isSeparator() ? QStringLiteral("-") : a->text());
  return items;
}

TEST_F(EditorFileTest, FreshWindow) {
  TfrmEditor* w = Open();
  // The title puts two spaces before the file name and two after it. With no name yet, the four
  // spaces meet at the end.
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Vantolo エディタ    "));
  EXPECT_TRUE(Untitled());
  EXPECT_TRUE(FileName().isEmpty());
  EXPECT_EQ(SaveAsProposal().Folder, host.folder);
  EXPECT_EQ(StatusText(0), QStringLiteral("    1 :    1"));
  EXPECT_EQ(StatusText(1), QString());
  EXPECT_EQ(StatusText(2), QStringLiteral("挿入"));
  EXPECT_EQ(StatusText(3), QString());
  EXPECT_TRUE(CheckColumn()->isHidden());
  EXPECT_EQ(w->size(), QSize(480, 300));
  // Without a stored place the window is centred on the 1024 by 768 screen: (1024 - 480) / 2 = 272
  // and (768 - 300) / 2 = 234.
  EXPECT_EQ(w->pos(), QPoint((1024 - 480) / 2, (768 - 300) / 2));
  EXPECT_EQ(w->minimumSize(), QSize(300, 180));
  EXPECT_FALSE(w->windowFlags() & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(w->windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_EQ(TextBox()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  EXPECT_EQ(TextBox()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  EXPECT_TRUE(TextBox()->testAttribute(Qt::WA_InputMethodEnabled));
  EXPECT_EQ(Browser()->TreeView1()->topLevelItem(0)->text(0), QStringLiteral("Vanto"));
  // Panel width and tree height from the settings record.
  EXPECT_EQ(Child<QSplitter>(QStringLiteral("Splitter2"))->sizes().value(0), 170);
  EXPECT_EQ(Browser()->sizes().value(0), 120);
  EXPECT_EQ(CheckColumn()->width(), 80);
  // No wrap: a long line stays one line and the horizontal bar reaches its end.
  TextBox()->setPlainText(QString(400, QLatin1Char('x')));
  EXPECT_GT(TextBox()->horizontalScrollBar()->maximum(), 0);
}

TEST_F(EditorFileTest, StoredPlaceIsFittedByTheScreensItIsHanded) {
  // The stored place is put far to the right and above the top, and all values are set before
  // Open, which reads them while building the window.
  settings.SetEditorLeft(3000);
  settings.SetEditorTop(-700);
  settings.SetEditorWidth(500);
  settings.SetEditorHeight(320);
  TPlacingScreens placing;
  // An answer unlike the stored place and unlike the centre shows that the window takes the
  // position it is handed instead of working out its own.
  placing.answer = QPoint(21, 43);
  screens = &placing;
  TfrmEditor* w = Open();
  // The position and size must be asked for once; the check also keeps the indexing below within
  // range.
  ASSERT_EQ(placing.asked.size(), 1u);
  EXPECT_EQ(placing.asked[0].first, QPoint(3000, -700));
  EXPECT_EQ(placing.asked[0].second, QSize(500, 320));
  EXPECT_EQ(w->pos(), QPoint(21, 43));
}

TEST_F(EditorFileTest, MenusToolBarAndPopupAsDesigned) {
  TfrmEditor* w = Open();
  const QList<QAction*> menus = w->menuBar()->actions();
  ASSERT_EQ(menus.size(), 3);
  EXPECT_EQ(menus[0]->text(), QStringLiteral("ファイル(&F)"));
  EXPECT_EQ(Items(menus[0]->menu()->actions()),
            QStringList({"フォルダの新規作成(&F)", "-", "新規作成(&N)", "開く(&O)...", "-", "上書き保存(&S)",
                         "名前を付けて保存(&A)...", "-", "終了(&X)"}));
  EXPECT_EQ(menus[1]->text(), QStringLiteral("編集(&E)"));
  EXPECT_EQ(Items(menus[1]->menu()->actions()), QStringList({"元に戻す(&U)", "-", "切り取り(&T)", "コピー(&C)",
                                                             "貼り付け(&P)", "削除(&D)", "-", "すべてを選択(&A)"}));
  EXPECT_EQ(menus[2]->text(), QStringLiteral("書式チェック(&C)"));
  EXPECT_EQ(Items(menus[2]->menu()->actions()),
            QStringList({"書式チェック(&C)", "書式チェック欄を消す(&S)", "-", "書式例の表示(&D)"}));
  // The popup repeats the edit menu without the undo entry and the separator after it.
  EXPECT_EQ(Items(Child<QMenu>(QStringLiteral("PopupMenu1"))->actions()),
            QStringList({"切り取り(&T)", "コピー(&C)", "貼り付け(&P)", "削除(&D)", "-", "すべてを選択(&A)"}));
  EXPECT_EQ(Action("EditUndo1")->shortcut(), QKeySequence(QStringLiteral("Ctrl+Z")));
  EXPECT_EQ(Action("EditCut1")->shortcut(), QKeySequence(QStringLiteral("Ctrl+X")));
  EXPECT_EQ(Action("EditCopy1")->shortcut(), QKeySequence(QStringLiteral("Ctrl+C")));
  EXPECT_EQ(Action("EditPaste1")->shortcut(), QKeySequence(QStringLiteral("Ctrl+V")));
  EXPECT_EQ(Action("EditDelete1")->shortcut(), QKeySequence(QStringLiteral("Ctrl+Del")));

  QStringList hints;
  // Tool tips stand in for captions here, and each real button must also have an icon.
  for (QAction* a : Child<QToolBar>(QStringLiteral("ToolBar1"))->actions()) {
    hints << (a->isSeparator() ? QStringLiteral("-") : a->toolTip());
    if (!a->isSeparator()) {
      EXPECT_FALSE(a->icon().isNull()) << a->toolTip().toStdString();
    }
  }
  EXPECT_EQ(hints, QStringList({"新規作成", "開く", "-", "上書き保存", "名前を付けて保存", "-", "元に戻す", "切り取り",
                                "コピー", "貼り付け", "削除", "-", "書式チェック", "書式例の表示"}));
}

TEST_F(EditorFileTest, NewTypeSaveWritesNewTxtWithoutDialog) {
  TfrmEditor* w = Open();
  // New names the text at once, so it no longer counts as untitled, although no file of that name
  // exists yet.
  Trigger("New");
  const QString path = host.folder + QStringLiteral("新規.txt");
  EXPECT_EQ(FileName(), path);
  EXPECT_FALSE(Untitled());
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Vantolo エディタ  ") + path + QStringLiteral("  "));
  EXPECT_FALSE(QFile::exists(path));  // nothing is written until saved
  SetText(QStringLiteral("これはペンです。\nThis is a pen.  \n\n\n"));
  EXPECT_EQ(StatusText(1), QStringLiteral("変更あり"));
  EXPECT_TRUE(Save());
  // Neither dialog nor question may come: the name is already known and there is no file to
  // replace.
  EXPECT_TRUE(dialogs.saved.empty());
  EXPECT_TRUE(questioner.texts.isEmpty());
  // Saving cleans the text: the two spaces behind "pen." and the empty lines at the end are gone,
  // line breaks are CR LF, and the bytes are Shift JIS.
  EXPECT_EQ(folder.read(QStringLiteral("新規.txt")), Sjis(QStringLiteral("これはペンです。\r\nThis is a pen.\r\n")));
  EXPECT_FALSE(Modified());
  EXPECT_EQ(StatusText(1), QString());
}

TEST_F(EditorFileTest, SaveAfterNewAsksBeforeReplacingAnExistingNewTxt) {
  folder.write(QStringLiteral("新規.txt"), "old\r\n");
  Open();
  Trigger("New");
  SetText(QStringLiteral("new"));
  // No: the save dialog instead, here cancelled.
  questioner.answers = {TAnswer::No};
  // No save answer is queued, so the dialog that follows No is cancelled, and both the old file
  // and the modified text must survive.
  EXPECT_FALSE(Save());
  ASSERT_EQ(questioner.texts.size(), 1);
  EXPECT_TRUE(questioner.texts[0].startsWith(FileName()));
  ASSERT_EQ(dialogs.saved.size(), 1u);
  EXPECT_EQ(dialogs.saved[0].FileName, QStringLiteral("新規.txt"));
  EXPECT_EQ(folder.read(QStringLiteral("新規.txt")), "old\r\n");
  EXPECT_TRUE(Modified());
  // Yes: replaced; from then on the file is the text's own and Save asks no more.
  questioner.answers = {TAnswer::Yes};
  // The refused attempt must not have settled the matter: the file is still not the text's own, so
  // the question comes a second time.
  EXPECT_TRUE(Save());
  EXPECT_EQ(folder.read(QStringLiteral("新規.txt")), "new\r\n");
  SetText(QStringLiteral("newer"));
  EXPECT_TRUE(Save());
  // The total is still two after three saves, so the last one replaced the file without asking.
  EXPECT_EQ(questioner.texts.size(), 2);
  EXPECT_EQ(folder.read(QStringLiteral("新規.txt")), "newer\r\n");
}

TEST_F(EditorFileTest, UntitledSaveAsksForANameAndCancelKeepsTheText) {
  Open();
  SetText(QStringLiteral("Go."));
  // The cancelled dialog makes Save return false, and what it was offered can be read from the
  // recorded request.
  EXPECT_FALSE(Save());
  ASSERT_EQ(dialogs.saved.size(), 1u);
  EXPECT_EQ(dialogs.saved[0].FileName, QStringLiteral("無題.txt"));
  EXPECT_EQ(dialogs.saved[0].Folder, host.folder);
  EXPECT_EQ(dialogs.saved[0].Filter, QStringLiteral("テキストファイル(*.txt)|*.txt"));
  EXPECT_EQ(dialogs.saved[0].DefaultSuffix, QStringLiteral("txt"));
  EXPECT_TRUE(Modified());
  EXPECT_TRUE(Untitled());

  // The same call now finds an answer, after which the text takes the chosen name and stops being
  // untitled.
  dialogs.saveAnswers = {folder.file(QStringLiteral("go.txt"))};
  EXPECT_TRUE(Save());
  EXPECT_FALSE(Untitled());
  EXPECT_EQ(FileName(), folder.file(QStringLiteral("go.txt")));
  EXPECT_EQ(folder.read(QStringLiteral("go.txt")), "Go.\r\n");
  // Save As proposes the file's own name now; cancelled, it keeps the file.
  EXPECT_EQ(SaveAsProposal().FileName, QStringLiteral("go.txt"));
  EXPECT_EQ(FileName(), folder.file(QStringLiteral("go.txt")));
}

// One way through the question before Open, with what must follow from it.
struct TPromptCase {
  const char* name;
  TAnswer answer;
  // An empty value leaves the save dialog without an answer, so it is cancelled and opening must
  // stop there.
  std::optional<QString> saveAs;  // the save dialog's answer after Yes
  bool opened;                    // the open dialog came
  bool saved;
};

TEST_F(EditorFileTest, OpenAsksFirstAndFollowsTheAnswer) {
  // The file is written as Shift JIS bytes with CR LF and must come back as これ and plain line
  // breaks.
  const QString lesson = folder.write(QStringLiteral("a.txt"), "\x82\xb1\x82\xea\r\nPen.\r\n\r\n");
  const std::vector<TPromptCase> cases = {
      {"cancel", TAnswer::Cancel, std::nullopt, false, false},
      {"no", TAnswer::No, std::nullopt, true, false},
      {"yes, save as cancelled", TAnswer::Yes, std::nullopt, false, false},
      {"yes, saved", TAnswer::Yes, QStringLiteral("kept.txt"), true, true},
  };
  for (const TPromptCase& c : cases) {
    // Cases share the folder. A file left by an earlier case would make the check for saving pass
    // or fail wrongly.
    QFile::remove(folder.file(QStringLiteral("kept.txt")));
    Open();
    SetText(QStringLiteral("draft"));
    // Fresh scripts for each case, so that the counts below start at zero and no unused answer is
    // carried over.
    questioner = TScriptedQuestioner();
    questioner.answers = {c.answer};
    dialogs = TScriptedFileDialogs();
    if (c.saveAs) dialogs.saveAnswers = {folder.file(*c.saveAs)};
    dialogs.openAnswers = {lesson};
    Trigger("Open");
    ASSERT_EQ(questioner.texts.size(), 1) << c.name;
    EXPECT_EQ(questioner.icons[0], MsgIcon::Warning);
    // A text without a file is called 無題 in the question.
    EXPECT_EQ(questioner.texts[0],
              QStringLiteral("frNon　ファイル 無題 の内容が変更されています。\r\n変更を保存しますか?"));
    EXPECT_EQ(dialogs.opened.size(), c.opened ? 1u : 0u) << c.name;
    EXPECT_EQ(QFile::exists(folder.file(QStringLiteral("kept.txt"))), c.saved) << c.name;
    EXPECT_EQ(Text(), c.opened ? QStringLiteral("これ\nPen.\n\n") : QStringLiteral("draft")) << c.name;
    // Only a finished load clears the modified mark. Even after "yes, save as cancelled" the draft
    // must still count as changed.
    EXPECT_EQ(Modified(), !c.opened) << c.name;
    if (c.opened) {
      EXPECT_EQ(FileName(), lesson);
      EXPECT_EQ(dialogs.opened[0].Filter, QStringLiteral("テキストファイル(*.txt)|*.txt"));
      EXPECT_EQ(dialogs.opened[0].Folder, host.folder);
      EXPECT_TRUE(dialogs.opened[0].FileName.isEmpty());
    }
    // Some cases end with a changed draft. Deleting the window sends no close event, so no further
    // question comes, and the next round opens a new window.
    delete editor.data();
  }
}

TEST_F(EditorFileTest, ClosePromptKeepsOrClosesTheWindow) {
  const QString path = folder.write(QStringLiteral("a.txt"), "old\r\n");
  TfrmEditor* w = Open();
  ASSERT_TRUE(Load(path));
  SetText(QStringLiteral("new"));
  questioner.answers = {TAnswer::Cancel};
  // Cancel keeps the window open.
  EXPECT_FALSE(CloseWindow());
  EXPECT_EQ(questioner.texts.back(), QStringLiteral("ディスク　ファイル ") + path +
                                         QStringLiteral(" の内容が変更されています。\r\n変更を保存しますか?"));
  // A refused close must not store the window's place; the width is still the old 480.
  EXPECT_EQ(settings.EditorWidth(), 480);

  // The new place differs from the stored one in all four values, so each setting checked below
  // must really have been written.
  w->move(40, 50);
  w->resize(500, 320);
  questioner.answers = {TAnswer::No};
  EXPECT_TRUE(CloseWindow());
  EXPECT_EQ(folder.read(QStringLiteral("a.txt")), "old\r\n");
  EXPECT_EQ(settings.EditorLeft(), 40);
  EXPECT_EQ(settings.EditorTop(), 50);
  EXPECT_EQ(settings.EditorWidth(), 500);
  EXPECT_EQ(settings.EditorHeight(), 320);

  // Opening again closes the circle: what the last close stored is where the new window appears.
  w = Open();
  EXPECT_EQ(w->pos(), QPoint(40, 50));
  EXPECT_EQ(w->size(), QSize(500, 320));
  ASSERT_TRUE(Load(path));
  SetText(QStringLiteral("newer"));
  // The text was loaded from path, so Yes writes there directly and the window may close.
  questioner.answers = {TAnswer::Yes};
  EXPECT_TRUE(CloseWindow());
  EXPECT_EQ(folder.read(QStringLiteral("a.txt")), "newer\r\n");
}

TEST_F(EditorFileTest, AFailedWriteIsShownWithItsReasonAndKeepsTextAndOldFile) {
  const QString path = folder.write(QStringLiteral("a.txt"), "old\r\n");
  Open();
  ASSERT_TRUE(Load(path));
  SetText(QStringLiteral("new"));
  // The hook makes the write fail with EIO just before the new file would take the old one's
  // place, the last moment at which the old content can still be kept.
  atomicfile::SetBeforeRenameHook([](const QString&) { return EIO; });
  EXPECT_FALSE(Save());
  ASSERT_EQ(messenger.texts.size(), 1);
  EXPECT_EQ(messenger.icons[0], MsgIcon::Error);
  EXPECT_TRUE(messenger.texts[0].startsWith(path)) << messenger.texts[0].toStdString();
  // The message starts with the path and ends with the system's own text for the error.
  EXPECT_TRUE(messenger.texts[0].endsWith(QString::fromLocal8Bit(std::strerror(EIO)))) << messenger.texts[0].toStdString();
  EXPECT_TRUE(Modified());
  EXPECT_EQ(StatusText(1), QStringLiteral("変更あり"));
  EXPECT_EQ(folder.read(QStringLiteral("a.txt")), "old\r\n");
  // Also in the close prompt: the window stays with its text.
  questioner.answers = {TAnswer::Yes};
  // Yes with a failing save must count as a refused close, or the text would be lost.
  EXPECT_FALSE(CloseWindow());
  EXPECT_EQ(messenger.texts.size(), 2);
  EXPECT_EQ(Text(), QStringLiteral("new"));
  // The hook is not part of the fixture and would make later saves fail too, so it is taken out by
  // hand.
  atomicfile::SetBeforeRenameHook({});

  // A folder that has gone: the system's reason.
  messenger.Clear();
  dialogs.saveAnswers = {folder.file(QStringLiteral("gone/b.txt"))};
  EXPECT_FALSE(SaveAs());
  ASSERT_EQ(messenger.texts.size(), 1);
  // The reason stands on the second line of the message. value(1) gives an empty string if there
  // is no such line, so the check fails cleanly instead of reading out of range.
  EXPECT_GT(messenger.texts[0].split(QStringLiteral("\r\n")).value(1).size(), 0);
  // A failed Save As must not give the text the name it could not be written to.
  EXPECT_EQ(FileName(), path);
}

TEST_F(EditorFileTest, ACharacterOutsideCodePage932IsRefusedNamingItsLine) {
  const QString path = folder.write(QStringLiteral("a.txt"), "old\r\n");
  Open();
  ASSERT_TRUE(Load(path));
  // The é is the fourth character of the fourth line, and the message counts both from one. The
  // empty third line counts as a line.
  SetText(QStringLiteral("ペン\nPen.\n\nCaf\u00e9"));
  EXPECT_FALSE(Save());
  ASSERT_EQ(messenger.texts.size(), 1);
  EXPECT_EQ(messenger.icons[0], MsgIcon::Error);
  EXPECT_TRUE(messenger.texts[0].contains(QStringLiteral("4 行目 4 文字目の「\u00e9」")))
      << messenger.texts[0].toStdString();
  // The refusal has to come before the old file is replaced.
  EXPECT_EQ(folder.read(QStringLiteral("a.txt")), "old\r\n");
  EXPECT_TRUE(Modified());
}

TEST_F(EditorFileTest, LoadFileOfAMissingPathKeepsTheText) {
  Open();
  SetText(QStringLiteral("draft"));
  const QString missing = folder.file(QStringLiteral("none.txt"));
  // No would allow the draft to be dropped, yet it must stay because there is nothing to load in
  // its place.
  questioner.answers = {TAnswer::No};
  EXPECT_FALSE(Load(missing));
  ASSERT_EQ(messenger.texts.size(), 1);
  EXPECT_EQ(messenger.texts[0], missing + QStringLiteral(" がありません。"));
  EXPECT_EQ(messenger.icons[0], MsgIcon::Error);
  EXPECT_EQ(Text(), QStringLiteral("draft"));
  EXPECT_TRUE(FileName().isEmpty());
}

TEST_F(EditorFileTest, AnUnreadableFileFromTheOpenDialogLeavesTheTextWithoutAName) {
  // A socket is there but cannot be opened for reading, whatever the rights.
  const QString path = folder.file(QStringLiteral("socket.txt"));
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  // Zeroed first, so the path copied in below is followed by a terminating zero.
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const QByteArray native = QFile::encodeName(path);
  // sun_path is an array of fixed size. The path must be shorter than it, leaving room for the
  // terminator.
  ASSERT_LT(static_cast<std::size_t>(native.size()), sizeof address.sun_path);
  std::memcpy(address.sun_path, native.constData(), static_cast<std::size_t>(native.size()));
  // bind creates the socket's entry in the folder, so the path exists and yet opening it as a file
  // fails.
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  const QString kept = folder.write(QStringLiteral("a.txt"), "kept\r\n");
  TfrmEditor* w = Open();
  ASSERT_TRUE(Load(kept));
  // The loaded text is unchanged, so no answer to a question is needed before the dialog.
  dialogs.openAnswers = {path};
  Trigger("Open");
  ASSERT_EQ(messenger.texts.size(), 1);
  EXPECT_TRUE(messenger.texts[0].startsWith(QStringLiteral("ファイルオープンエラー\r\n")));
  // Something must follow the heading line: the reason for the failure.
  EXPECT_GT(messenger.texts[0].size(), QStringLiteral("ファイルオープンエラー\r\n").size());
  EXPECT_EQ(Text(), QStringLiteral("kept\n"));
  // The text of the earlier file stays, but its name goes and the title returns to the untitled
  // form. A later Save therefore cannot silently write over a.txt.
  EXPECT_TRUE(FileName().isEmpty());
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Vantolo エディタ    "));
  ::close(fd);
}

TEST_F(EditorFileTest, AClickInTheFileListAsksBeforeDroppingChanges) {
  // The letter y is a real byte here: the second byte of ペ in Shift JIS is the ASCII code of y.
  // The whole line reads ペン.
  folder.write(QStringLiteral("lessons/b.txt"), "\x83y\x83\x93\r\n");
  TfrmEditor* w = Open();
  // The clicks below aim at item rectangles, which need a window that has been laid out.
  w->show();
  SetText(QStringLiteral("draft"));
  QTreeWidget* tree = Browser()->TreeView1();
  QTreeWidgetItem* node = tree->topLevelItem(0)->child(0);
  ASSERT_NE(node, nullptr);
  // Choosing the folder in the tree fills the file list with its one file.
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(node).center());
  ASSERT_EQ(Browser()->ListModel()->rowCount(), 1);
  QAbstractItemView* list = Browser()->ActiveListView();
  // On the caption: beside it is empty space in the editor's list.
  const QRect row = list->visualRect(Browser()->ListModel()->index(0, 0));
  // 24 pixels in from the row's left edge lies on the caption.
  const QPoint item(row.left() + 24, row.center().y());

  questioner.answers = {TAnswer::Cancel};
  // The click asks first, and Cancel leaves the draft in place.
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item);
  EXPECT_EQ(questioner.texts.size(), 1);
  EXPECT_EQ(Text(), QStringLiteral("draft"));

  questioner.answers = {TAnswer::No};
  // The right button loads a file just as the left one does, and No drops the draft.
  QTest::mouseClick(list->viewport(), Qt::RightButton, {}, item);
  EXPECT_EQ(questioner.texts.size(), 2);
  EXPECT_EQ(Text(), QStringLiteral("ペン\n"));
  EXPECT_EQ(FileName(), host.folder + QStringLiteral("lessons/b.txt"));
  EXPECT_FALSE(Modified());
  EXPECT_FALSE(Untitled());
}

TEST_F(EditorFileTest, CreateNewFolderTakesOneNameInTheDataFolder) {
  // Writing a file inside it creates the folder "old", so the second answer below names a folder
  // that already exists.
  folder.write(QStringLiteral("old/x.txt"), "");
  Open();
  // Six answers for six triggers, used in order: one good name, three that must be refused, then
  // an empty answer and a cancelled box.
  inputBox.answers = {QStringLiteral("lessons"),
                      QStringLiteral("old"),
                      QStringLiteral("a/b"),
                      QStringLiteral(".."),
                      QString(),
                      std::nullopt};
  Trigger("F1");
  EXPECT_EQ(inputBox.captions.value(0), QStringLiteral("フォルダの作成"));
  EXPECT_EQ(inputBox.prompts.value(0), QStringLiteral("作成するフォルダ名を入力してください。"));
  EXPECT_EQ(inputBox.initials.value(0), QString());
  EXPECT_TRUE(QDir(folder.file(QStringLiteral("lessons"))).exists());
  QTreeWidgetItem* root = Browser()->TreeView1()->topLevelItem(0);
  // The tree is refreshed at once: the new folder stands beside "old" and before it.
  ASSERT_EQ(root->childCount(), 2);
  EXPECT_EQ(root->child(0)->text(0), QStringLiteral("lessons"));
  EXPECT_TRUE(messenger.texts.isEmpty());
  for (int i = 0; i < 3; ++i) Trigger("F1");
  // An existing name, a name with a separator and ".." all end in the same message.
  EXPECT_EQ(messenger.texts, QStringList(3, QStringLiteral("フォルダを作成できませんでした。")));
  // "a/b" must be refused as a whole, without leaving its first part behind.
  EXPECT_FALSE(QDir(folder.file(QStringLiteral("a"))).exists());
  // An empty answer and a cancelled box do nothing.
  Trigger("F1");
  Trigger("F1");
  EXPECT_EQ(messenger.texts.size(), 3);
  // The box came all six times, so the last two rounds were quiet because of their answers and not
  // because the command did nothing.
  EXPECT_EQ(inputBox.captions.size(), 6);
}

}  // namespace
