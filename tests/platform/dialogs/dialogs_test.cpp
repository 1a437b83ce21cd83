// The Qt message boxes and questions, driven while their modal loop runs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "platform/dialogs/qtdialogs.h"
#include "platform/dialogs/qtmessenger.h"
#include "shared/displaytext.h"

namespace {

// Runs act on the modal box as soon as it is shown.
void WhenBoxShows(std::function<void(QMessageBox&)> act) {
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
  QApplication::clipboard()->clear();
  QString shown;
  WhenBoxShows([&](QMessageBox& box) {
    shown = box.text();
    QTest::keyClick(&box, Qt::Key_C, Qt::ControlModifier);
    box.button(QMessageBox::Ok)->click();
  });
  TQtMessenger messenger;
  messenger.ShowMessage(MsgIcon::Error, QStringLiteral("一行目\r\n二行目"));
  EXPECT_EQ(shown, QStringLiteral("一行目\n二行目"));
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("一行目\n二行目"));
}

TEST(QtMessenger, AHugeQuotedLineIsCutAndTheOwnWordsStay) {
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
  EXPECT_LE(lines[1].size(), displaytext::kMaxShown);
  EXPECT_TRUE(lines[1].startsWith(QStringLiteral("Begin xxx")));
  EXPECT_TRUE(lines[1].endsWith(QStringLiteral("xxx end.")));
  EXPECT_LE(lines[2].size(), displaytext::kMaxShown);
  EXPECT_TRUE(lines[2].endsWith(QStringLiteral("/a.txt がありません。")));
}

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
    const TAnswer got = c.cancelButton ? questioner.AskYesNoCancel(MsgIcon::Warning, QStringLiteral("保存しますか?"))
                                       : (questioner.AskYesNo(MsgIcon::Warning, QStringLiteral("閉じますか?"))
                                              ? TAnswer::Yes
                                              : TAnswer::No);
    EXPECT_EQ(got, c.expected);
  }
}

}  // namespace
