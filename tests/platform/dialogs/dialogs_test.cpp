// The Qt message boxes and questions, driven while their modal loop runs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QTemporaryDir>
#include <QTranslator>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "platform/dialogs/qtdialogs.h"
#include "platform/dialogs/qtmessenger.h"
#include "shared/displaytext.h"
#include "platform/dialogs/qttranslations.h"

namespace {

// Runs act on the modal box as soon as it is shown.
void WhenBoxShows(std::function<void(QMessageBox&)> act) {
  // Must be called before the box is opened, because ShowMessage and the questions block until it
  // closes. The timer fires once the box's own event loop runs. The action is captured by copy
  // since this function has returned by then, and it has to close the box or the caller would wait
  // for ever.
  QTimer::singleShot(0, [act] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) {
      ADD_FAILURE() << "no modal box";
      return;
    }
    act(*box);
  });
}

TEST(QtMessenger, CtrlCCopiesTheTextAndOkCloses) {
  // Emptied first, so that text left from earlier cannot pass for the copied message.
  QApplication::clipboard()->clear();
  QString shown;
  WhenBoxShows([&](QMessageBox& box) {
    // Read while the box is open, as it exists only during ShowMessage.
    shown = box.text();
    QTest::keyClick(&box, Qt::Key_C, Qt::ControlModifier);
    box.button(QMessageBox::Ok)->click();
  });
  TQtMessenger messenger;
  messenger.ShowMessage(MsgIcon::Error, QStringLiteral("一行目\r\n二行目"));
  // The line break given as CR LF is shown, and copied, as a single LF.
  EXPECT_EQ(shown, QStringLiteral("一行目\n二行目"));
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("一行目\n二行目"));
}

TEST(QtMessenger, AHugeQuotedLineIsCutAndTheOwnWordsStay) {
  // A middle line of 60 million characters and a path of over 50000 make sure that both exceed the
  // limit.
  const QString line = QStringLiteral("Begin ") + QString(60 * 1000 * 1000, QLatin1Char('x')) + QStringLiteral(" end.");
  const QString path = QStringLiteral("/data/") + QString(50000, QLatin1Char('d')) + QStringLiteral("/a.txt");
  QString shown;
  WhenBoxShows([&](QMessageBox& box) {
    shown = box.text();
    box.button(QMessageBox::Ok)->click();
  });
  TQtMessenger messenger;
  messenger.ShowMessage(MsgIcon::Error, QStringLiteral("レッスンファイルの読みこみに失敗しました。\r\n") + line + QStringLiteral("\r\n") +
                                            path + QStringLiteral(" がありません。"));
  const QStringList lines = shown.split(QLatin1Char('\n'));
  ASSERT_EQ(lines.size(), 3);
  EXPECT_EQ(lines[0], QStringLiteral("レッスンファイルの読みこみに失敗しました。"));
  // The limit holds for each line by itself. A long line loses its middle and keeps both ends, so
  // the file name and the words after the path remain readable.
  EXPECT_LE(lines[1].size(), displaytext::kMaxShown);
  EXPECT_TRUE(lines[1].startsWith(QStringLiteral("Begin xxx")));
  EXPECT_TRUE(lines[1].endsWith(QStringLiteral("xxx end.")));
  EXPECT_LE(lines[2].size(), displaytext::kMaxShown);
  EXPECT_TRUE(lines[2].endsWith(QStringLiteral("/a.txt がありません。")));
}

// Escape answers Cancel where that button exists, and No where only Yes and No are offered.
TEST(QtQuestioner, ButtonsAndTheEscapeKey) {
  TQtQuestioner questioner;
  const struct {
    const char* name;
    bool cancelButton;
    std::function<void(QMessageBox&)> act;
    TAnswer expected;
  } cases[] = {
      {"yes", true, [](QMessageBox& b) { b.button(QMessageBox::Yes)->click(); }, TAnswer::Yes},
      {"no", true, [](QMessageBox& b) { b.button(QMessageBox::No)->click(); }, TAnswer::No},
      {"escape_cancels", true, [](QMessageBox& b) { QTest::keyClick(&b, Qt::Key_Escape); }, TAnswer::Cancel},
      {"yes_no_escape_is_no", false, [](QMessageBox& b) { QTest::keyClick(&b, Qt::Key_Escape); }, TAnswer::No},
      {"yes_no_yes", false, [](QMessageBox& b) { b.button(QMessageBox::Yes)->click(); }, TAnswer::Yes},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WhenBoxShows(c.act);
    // AskYesNo returns a bool, which is turned into a TAnswer here so that one table can serve
    // both kinds of question.
    const TAnswer got = c.cancelButton ? questioner.AskYesNoCancel(MsgIcon::Warning, QStringLiteral("保存しますか?"))
                                       : (questioner.AskYesNo(MsgIcon::Warning, QStringLiteral("閉じますか?"))
                                              ? TAnswer::Yes
                                              : TAnswer::No);
    EXPECT_EQ(got, c.expected);
  }
}

// Qt's Japanese strings, installed for one test and taken away after it, whatever
// the process's locale (the test runs under C as much as under ja_JP).
class JapaneseQtStrings : public ::testing::Test {
 protected:
  // Fails, rather than skips, when Qt's Japanese catalogue is not installed.
  void SetUp() override {
    translator = qttranslations::InstallJapanese(*QCoreApplication::instance());
    ASSERT_TRUE(translator) << "qtbase_ja.qm not in " << qttranslations::DefaultFolder().toStdString()
                            << " (qt6-translations-l10n)";
  }
  // Also runs after SetUp has failed, when translator is null. The translator is taken out of the
  // application before it is deleted, and the fixture owns it.
  void TearDown() override {
    if (translator) QCoreApplication::removeTranslator(translator);
    delete translator;
  }
  QTranslator* translator = nullptr;
};

TEST_F(JapaneseQtStrings, MessageBoxButtonsAreJapanese) {
  const struct {
    QMessageBox::StandardButton button;
    const char* text;
  } rows[] = {
      {QMessageBox::Yes, "はい"}, {QMessageBox::No, "いいえ"}, {QMessageBox::Cancel, "キャンセル"},
  };
  // Built after the translator is installed, because the button texts are translated when the
  // buttons are made.
  QMessageBox box(QMessageBox::Question, QStringLiteral("Vantolo"), QStringLiteral("保存しますか?"),
                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
  for (const auto& row : rows) {
    SCOPED_TRACE(row.text);
    ASSERT_TRUE(box.button(row.button));
    // Qt may add a shortcut to the text. From "はい(&Y)" the first step makes "はい(Y)", and the part
    // before the bracket is "はい". A text without a bracket is kept whole.
    EXPECT_EQ(box.button(row.button)->text().remove(QLatin1Char('&')).section(QLatin1Char('('), 0, 0),
              QString::fromUtf8(row.text));
  }
}

TEST_F(JapaneseQtStrings, FileDialogSpeaksJapanese) {
  QTemporaryDir folder;
  QFileDialog dialog(nullptr, QString(), folder.path());
  // Qt's own dialog is needed here: a native one would not offer its buttons and labels as child
  // widgets.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  // The caption Qt gives a dialog opened without one, and its accept button.
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("開く"));
  auto* buttons = dialog.findChild<QDialogButtonBox*>();
  ASSERT_TRUE(buttons);
  ASSERT_TRUE(buttons->button(QDialogButtonBox::Cancel));
  EXPECT_TRUE(buttons->button(QDialogButtonBox::Cancel)->text().contains(QStringLiteral("キャンセル")));
  QStringList labels;
  for (QLabel* label : dialog.findChildren<QLabel*>()) labels << label->text();
  // Just one label may name the file field. On failure all label texts are printed to show what
  // was found.
  EXPECT_TRUE(labels.filter(QStringLiteral("ファイル名")).size() == 1) << labels.join(QLatin1Char('|')).toStdString();
}

TEST(QtTranslations, MissingCatalogueLeavesQtsEnglish) {
  // The folder holds no catalogue, so the result is null and the button keeps its built-in English
  // text. This also depends on JapaneseQtStrings removing its translator after each test.
  QTemporaryDir empty;
  EXPECT_EQ(qttranslations::InstallJapanese(*QCoreApplication::instance(), empty.path()), nullptr);
  QMessageBox box(QMessageBox::Question, QString(), QString(), QMessageBox::Cancel);
  EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), QStringLiteral("Cancel"));
}

}  // namespace
