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
