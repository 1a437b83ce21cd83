/*
 * Drives an editor window with key, mouse, wheel and input method events and checks the column of
 * format marks, the status bar panels and the editing commands. A check fills the column from the
 * text; later edits change only the column's length, until another check replaces the marks or a
 * load clears them. Column reads the marks and ExpectLevel compares the column's geometry with the
 * text box. Panels 0 to 3 hold the caret place, the modified mark, the typing mode and the error
 * count. Answers to prompts are queued before the action that raises them.
 */
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLabel>
#include <QScrollBar>
#include <QTest>
#include <QTextLayout>

#include "editorfixture.h"

namespace {

class EditorCheckTest : public EditorFixture {
 protected:
  // Showing the window gives the widgets their real geometry, which the scrolling tests measure.
  // Activation and focus let key events and focus checks work as they would for a user.
  TfrmEditor* OpenShown() {
    TfrmEditor* w = Open();
    w->resize(600, 400);
    w->show();
    w->activateWindow();
    TextBox()->setFocus();
    return w;
  }
  // Column lines 0..n-1 as shown.
  std::vector<QString> Column(int n) const {
    std::vector<QString> lines;
    for (int i = 0; i < n; ++i) lines.push_back(CheckColumn()->Line(i));
    return lines;
  }
  // The check column shows at its top the line the text box shows at its top.
  void ExpectLevel(const char* how) const {
    // Both widgets must report the same first line before their rows are compared one by one.
    EXPECT_EQ(CheckColumn()->FirstVisibleLine(), TextBox()->FirstVisibleLine()) << how;
    // Every line painted in the column stands at the height of its text line.
    const auto rows = CheckColumn()->Rows();
    const auto lines = TextBox()->VisibleLines();
    // The loop below indexes both lists with one counter, so unequal sizes must stop here. The
    // ASSERT leaves only this helper; the calling test runs on.
    ASSERT_EQ(rows.size(), lines.size()) << how;
    // Row tops are relative to each widget, so both origins are mapped into the editor window.
    // With the viewport starting at y 52 and the column at y 50, shift is 2, and a text line at
    // top 0 needs its mark at top 2.
    const int shift = TextBox()->viewport()->mapTo(editor, QPoint(0, 0)).y() -
                      CheckColumn()->mapTo(editor, QPoint(0, 0)).y();
    for (std::size_t i = 0; i < rows.size(); ++i) {
      EXPECT_EQ(rows[i].Line, lines[i].Line) << how;
      EXPECT_EQ(rows[i].Top, lines[i].Top + shift) << how;
    }
  }
  // A lesson of n problems, the Japanese line of every fifth problem broken.
  static QString Lesson(int problems) {
    QString text;
    for (int k = 0; k < problems; ++k)
      text += (k % 5 == 4 ? QStringLiteral("broken") : QStringLiteral("問題 %1").arg(k)) +
              QStringLiteral("\nSentence %1.\n\n").arg(k);
    return text;
  }
};

// Marks of lines that pass, named by the line's place in its group of three. A failing line has ×
// in place of ○.
const QString kJa = QStringLiteral("○ 和文"), kEn = QStringLiteral("○ 英文"), kRec = QStringLiteral("○ 記録");

TEST_F(EditorCheckTest, CheckMarksEveryLineAndCountsTheFaults) {
  OpenShown();
  SetText(QStringLiteral("これはペンです。\nThis is a pen.\n\nPen\nペン\n1,2"));
  Trigger("CheckFrmt1");
  EXPECT_FALSE(CheckColumn()->isHidden());
  EXPECT_EQ(CheckColumn()->LineCount(), 6);
  EXPECT_EQ(Column(6), (std::vector<QString>{kJa, kEn, kRec, QStringLiteral("× 和文"), QStringLiteral("× 英文"),
                                             QStringLiteral("× 記録")}));
  EXPECT_EQ(StatusText(3), QStringLiteral("エラー数 3"));

  // Repaired and checked again: every mark and the count replaced.
  SetText(QStringLiteral("これはペンです。\nThis is a pen.\n\nペン\nPen\n1,2,3,4,5\n"));
  EXPECT_EQ(StatusText(3), QStringLiteral("エラー数 3"));  // kept until the next check
  // The tool bar button must run the same check as the menu item triggered above.
  Action("ToolButton13")->trigger();
  EXPECT_EQ(Column(6), (std::vector<QString>{kJa, kEn, kRec, kJa, kEn, kRec}));
  EXPECT_EQ(StatusText(3), QStringLiteral("エラー数 0"));
  // The repaired text ends with a line break, which must not count as a seventh line.
  EXPECT_EQ(CheckColumn()->LineCount(), 6);

  // Removing the column also drops its lines, while the panel keeps the count of the last check.
  Trigger("CheckDel1");
  EXPECT_TRUE(CheckColumn()->isHidden());
  EXPECT_EQ(CheckColumn()->LineCount(), 0);
  EXPECT_EQ(StatusText(3), QStringLiteral("エラー数 0"));
}

TEST_F(EditorCheckTest, AnEmptyTextGivesAnEmptyColumnAndCountZero) {
  OpenShown();
  Trigger("CheckFrmt1");
  // An empty text counts as no line at all, not as one empty line.
  EXPECT_EQ(CheckColumn()->LineCount(), 0);
  EXPECT_EQ(StatusText(3), QStringLiteral("エラー数 0"));
}

TEST_F(EditorCheckTest, ColumnFollowsTheLineCountAtItsEndOnly) {
  OpenShown();
  SetText(QStringLiteral("ペン\nPen.\n\nBad"));
  Trigger("CheckFrmt1");
  ASSERT_EQ(Column(4), (std::vector<QString>{kJa, kEn, kRec, QStringLiteral("× 和文")}));
  // Ten lines pasted after the first line: ten empty lines at the column's end, the
  // marks stay where they were.
  TextBox()->MoveCaret(TEditorText::TMove::Start);
  TextBox()->MoveCaret(TEditorText::TMove::EndOfLine);
  QString ten;
  for (int i = 0; i < 10; ++i) ten += QStringLiteral("\nline %1").arg(i);
  QApplication::clipboard()->setText(ten);
  TextBox()->paste();
  EXPECT_EQ(CheckColumn()->LineCount(), 14);
  std::vector<QString> expected{kJa, kEn, kRec, QStringLiteral("× 和文")};
  // The 4 marks keep their indexes and 10 empty strings follow, making 14. The × at index 3
  // therefore now stands beside a pasted line: marks belong to positions, not to the text they
  // were made for.
  expected.resize(14);
  EXPECT_EQ(Column(14), expected);
  // Lines deleted at the end take their marks with them.
  SetText(QStringLiteral("ペン"));
  EXPECT_EQ(CheckColumn()->LineCount(), 1);
  EXPECT_EQ(Column(1), (std::vector<QString>{kJa}));
  // A break at the end adds no line.
  TextBox()->MoveCaret(TEditorText::TMove::End);
  QTest::keyClick(TextBox(), Qt::Key_Return);
  EXPECT_EQ(CheckColumn()->LineCount(), 1);
  // Only a character after the break makes the second line count, and it comes without a mark
  // because no check has run since.
  QTest::keyClicks(TextBox(), "x");
  EXPECT_EQ(CheckColumn()->LineCount(), 2);
  EXPECT_EQ(Column(2), (std::vector<QString>{kJa, QString()}));
}

TEST_F(EditorCheckTest, LoadingAFileClearsTheMarksButKeepsTheColumnShown) {
  const QString path = folder.write(QStringLiteral("a.txt"), "Bad\r\nPen.\r\n\r\n");
  OpenShown();
  SetText(QStringLiteral("ペン\nPen.\n"));
  Trigger("CheckFrmt1");
  // SetText left unsaved changes, so the load asks first; No lets it go on without saving.
  questioner.answers = {TAnswer::No};
  ASSERT_TRUE(Load(path));
  EXPECT_FALSE(CheckColumn()->isHidden());
  // Three default strings compare equal to empty lines, so this shows that none of the old marks
  // survived the load.
  EXPECT_EQ(Column(3), (std::vector<QString>(3)));
  Trigger("CheckFrmt1");
  EXPECT_EQ(Column(3), (std::vector<QString>{QStringLiteral("× 和文"), kEn, kRec}));
  EXPECT_EQ(StatusText(3), QStringLiteral("エラー数 1"));
}

TEST_F(EditorCheckTest, ScrollingByBarKeysWheelAndClickKeepsTheColumnsLevel) {
  OpenShown();
  // 100 problems of three lines make a text far longer than the window, leaving plenty to scroll.
  TextBox()->setPlainText(Lesson(100));
  Trigger("CheckFrmt1");
  ASSERT_EQ(StatusText(3), QStringLiteral("エラー数 20"));
  QScrollBar* bar = TextBox()->verticalScrollBar();
  // Guards the next step: a scroll bar cuts a value above its maximum, and 37 must be reached
  // exactly.
  ASSERT_GT(bar->maximum(), 50);

  bar->setValue(37);
  ExpectLevel("scroll bar");
  EXPECT_EQ(CheckColumn()->FirstVisibleLine(), 37);
  EXPECT_EQ(CheckColumn()->Line(37), QStringLiteral("○ 英文"));
  EXPECT_EQ(CheckColumn()->Rows().front().Line, 37);

  QTest::keyClick(TextBox(), Qt::Key_PageDown);
  ExpectLevel("page down");
  QTest::keyClick(TextBox(), Qt::Key_End, Qt::ControlModifier);
  ExpectLevel("ctrl+end");
  // The text has 300 lines, so a top line beyond 250 proves the view really went to the end.
  EXPECT_GT(bar->value(), 250);
  QTest::keyClick(TextBox(), Qt::Key_Up);
  ExpectLevel("up");
  QTest::keyClick(TextBox(), Qt::Key_Home, Qt::ControlModifier);
  ExpectLevel("ctrl+home");
  EXPECT_EQ(bar->value(), 0);

  // The wheel over the column scrolls the text, and the column with it.
  QWheelEvent wheel(QPointF(10, 10), CheckColumn()->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, -120),
                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(CheckColumn(), &wheel);
  EXPECT_GT(bar->value(), 0);
  ExpectLevel("wheel over the column");

  // A click on the last visible line, then keys that move the view.
  const QRect view = TextBox()->viewport()->rect();
  QTest::mouseClick(TextBox()->viewport(), Qt::LeftButton, {}, QPoint(20, view.bottom() - 4));
  // Starting from the last visible line, five steps down must push the view, which the click alone
  // may not do.
  for (int i = 0; i < 5; ++i) QTest::keyClick(TextBox(), Qt::Key_Down);
  ExpectLevel("click and down");
  // Typing at the end keeps them level too.
  QTest::keyClick(TextBox(), Qt::Key_End, Qt::ControlModifier);
  QTest::keyClick(TextBox(), Qt::Key_Return);
  QTest::keyClicks(TextBox(), "more");
  ExpectLevel("typing at the end");
}

TEST_F(EditorCheckTest, AClickIntoTheColumnGivesTheFocusBack) {
  TfrmEditor* w = OpenShown();
  SetText(QStringLiteral("ペン\nPen.\n"));
  Trigger("CheckFrmt1");
  // The focus is first put elsewhere; otherwise finding it in the text box after the click would
  // prove nothing.
  Browser()->TreeView1()->setFocus();
  ASSERT_EQ(w->focusWidget(), Browser()->TreeView1());
  QTest::mouseClick(CheckColumn(), Qt::LeftButton, {}, QPoint(10, 5));
  EXPECT_EQ(w->focusWidget(), TextBox());
  EXPECT_EQ(CheckColumn()->focusPolicy(), Qt::NoFocus);
}

TEST_F(EditorCheckTest, CaretPanelCountsFromOne) {
  OpenShown();
  EXPECT_EQ(StatusText(0), QStringLiteral("    1 :    1"));
  QString text;
  for (int i = 1; i <= 130; ++i) text += QStringLiteral("line %1\n").arg(i);
  SetText(text);
  // SetCaret counts lines and columns from zero and the panel from one, each number padded to five
  // places: {122, 3} reads "  123 :    4".
  TextBox()->SetCaret({122, 3});
  EXPECT_EQ(StatusText(0), QStringLiteral("  123 :    4"));
  // A selection shows where it starts.
  TextBox()->SetCaret({124, 3}, true);
  EXPECT_EQ(StatusText(0), QStringLiteral("  123 :    4"));
  QTest::keyClick(TextBox(), Qt::Key_Home, Qt::ControlModifier);
  EXPECT_EQ(StatusText(0), QStringLiteral("    1 :    1"));
}

TEST_F(EditorCheckTest, ModifiedMarkFollowsTypingSavingNewAndLoading) {
  const QString path = folder.write(QStringLiteral("a.txt"), "Go.\r\n");
  OpenShown();
  QTest::keyClicks(TextBox(), "a");
  EXPECT_EQ(StatusText(1), QStringLiteral("変更あり"));
  questioner.answers = {TAnswer::No};
  Trigger("New");
  EXPECT_EQ(StatusText(1), QString());
  QTest::keyClicks(TextBox(), "b");
  EXPECT_EQ(StatusText(1), QStringLiteral("変更あり"));
  // New has already given the text a file name, so this save goes through with no dialog answer
  // queued.
  EXPECT_TRUE(Save());
  EXPECT_EQ(StatusText(1), QString());
  QTest::keyClicks(TextBox(), "c");
  ASSERT_EQ(StatusText(1), QStringLiteral("変更あり"));
  questioner.answers = {TAnswer::No};
  dialogs.openAnswers = {path};
  Trigger("Open");
  EXPECT_EQ(StatusText(1), QString());
  // The load cannot be undone.
  EXPECT_FALSE(TextBox()->isUndoAvailable());
}

TEST_F(EditorCheckTest, InsertKeySwitchesTheTextBoxToOverwriteAndBack) {
  OpenShown();
  SetText(QStringLiteral("abc"));
  TextBox()->MoveCaret(TEditorText::TMove::Start);
  QTest::keyClick(TextBox(), Qt::Key_Insert);
  EXPECT_EQ(StatusText(2), QStringLiteral("上書き"));
  // In overwrite mode X replaces the "a". The caret then stands behind X, where the Y typed later
  // in insert mode pushes "bc" along.
  QTest::keyClicks(TextBox(), "X");
  EXPECT_EQ(Text(), QStringLiteral("Xbc"));
  QTest::keyClick(TextBox(), Qt::Key_Insert);
  EXPECT_EQ(StatusText(2), QStringLiteral("挿入"));
  QTest::keyClicks(TextBox(), "Y");
  EXPECT_EQ(Text(), QStringLiteral("XYbc"));
  // Other keys leave the panel alone; New does too.
  QTest::keyClick(TextBox(), Qt::Key_Insert);
  QTest::keyClick(TextBox(), Qt::Key_Delete);
  // The typing mode belongs to the window and not to the text, so dropping the changed text
  // through New must leave it at overwrite.
  questioner.answers = {TAnswer::No};
  Trigger("New");
  EXPECT_EQ(StatusText(2), QStringLiteral("上書き"));
}

TEST_F(EditorCheckTest, EditCommandsAndLineBreaks) {
  TfrmEditor* w = OpenShown();
  SetText(QStringLiteral("one two three"));
  // Columns 4 to 8 select "two " with its space, so "one three" remains.
  TextBox()->SetCaret({0, 4});
  TextBox()->SetCaret({0, 8}, true);
  // Ctrl+Del deletes the selection, wherever the focus is.
  Browser()->TreeView1()->setFocus();
  Action("EditDelete1")->trigger();
  EXPECT_EQ(Text(), QStringLiteral("one three"));
  TextBox()->setFocus();
  TextBox()->MoveCaret(TEditorText::TMove::Start);
  // Shortcuts are looked up for keys that come from the window system.
  QTest::keyClick(w->windowHandle(), Qt::Key_Delete, Qt::ControlModifier);
  EXPECT_EQ(Text(), QStringLiteral("one three"));  // no selection: nothing to delete
  TextBox()->SetCaret({0, 0});
  TextBox()->SetCaret({0, 4}, true);
  QTest::keyClick(w->windowHandle(), Qt::Key_Delete, Qt::ControlModifier);
  EXPECT_EQ(Text(), QStringLiteral("three"));
  // Undo takes the deletion back.
  Action("EditUndo1")->trigger();
  EXPECT_EQ(Text(), QStringLiteral("one three"));
  // Shift+Enter ends a line like Enter: one text line per line of the file.
  TextBox()->MoveCaret(TEditorText::TMove::End);
  // In Qt's text widgets Shift+Enter normally puts a line separator inside the same block.
  // LineCount of 2 and the plain line break in Text() rule that out.
  QTest::keyClick(TextBox(), Qt::Key_Return, Qt::ShiftModifier);
  QTest::keyClicks(TextBox(), "four");
  EXPECT_EQ(TextBox()->LineCount(), 2);
  EXPECT_EQ(Text(), QStringLiteral("one three\nfour"));
}

TEST_F(EditorCheckTest, CompositionDrawnInTheEditorsColours) {
  OpenShown();
  SetText(QStringLiteral("ab"));
  // The input method marks the target clause with its highlight, the rest underlined in its own colour.
  QTextCharFormat target;
  target.setBackground(Qt::darkBlue);
  target.setForeground(Qt::white);
  QTextCharFormat rest;
  rest.setUnderlineStyle(QTextCharFormat::DashUnderline);
  rest.setForeground(Qt::red);
  // Start and length count within the composed text: characters 0 and 1 are the clause being
  // converted, and the rest begins at 2.
  const QList<QInputMethodEvent::Attribute> attributes = {
      {QInputMethodEvent::TextFormat, 0, 2, QVariant::fromValue<QTextFormat>(target)},
      {QInputMethodEvent::TextFormat, 2, 2, QVariant::fromValue<QTextFormat>(rest)},
  };
  QInputMethodEvent composing(QStringLiteral("日本ご"), attributes);
  QApplication::sendEvent(TextBox(), &composing);
  const QList<QTextLayout::FormatRange> formats = TextBox()->PreeditFormats();
  ASSERT_EQ(formats.size(), 2);
  // The input method's own colours must give way: dark blue and white become cyan and black for
  // the target clause, and the red rest becomes black on white.
  EXPECT_EQ(formats[0].format.background().color(), QColor(0, 255, 255));
  EXPECT_EQ(formats[0].format.foreground().color(), QColor(Qt::black));
  EXPECT_EQ(formats[1].format.background().color(), QColor(Qt::white));
  EXPECT_EQ(formats[1].format.foreground().color(), QColor(Qt::black));
  // fontUnderline() is true for a single underline only, so the dashed style must have been
  // replaced as well.
  EXPECT_TRUE(formats[1].format.fontUnderline());
  // A commit without composed text ends the composition, and its string goes in at the caret, here
  // behind "ab".
  QInputMethodEvent commit;
  commit.setCommitString(QStringLiteral("日本語"));
  QApplication::sendEvent(TextBox(), &commit);
  EXPECT_EQ(Text(), QStringLiteral("ab日本語"));
}

TEST_F(EditorCheckTest, FormatExampleInAnInformationBox) {
  OpenShown();
  Action("ToolButton14")->trigger();
  // The messenger records the box instead of showing it, so its icon and text can be compared
  // afterwards.
  ASSERT_EQ(messenger.texts.size(), 1);
  EXPECT_EQ(messenger.icons[0], MsgIcon::Information);
  EXPECT_EQ(messenger.texts[0], FormatDescription());
}

}  // namespace
