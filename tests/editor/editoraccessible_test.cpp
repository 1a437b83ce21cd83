// The editor's text box and check column on the accessibility bus.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QTest>
#include <QWidget>

#include "editor/editorwidgets.h"
#include "editor/linetextview.h"

namespace {

// Puts a text box and its check column side by side in a shown window and asks Qt for the
// accessible interface of each, as a screen reader would. Tests change the widgets and read the
// interface, or the other way round, so both directions are covered.
class EditorAccessibleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto* row = new QHBoxLayout(&window);
    row->addWidget(&column);
    row->addWidget(&view);
    window.resize(400, 200);
    window.show();
    // Screen positions are compared below, so the window has to be on the screen before a test
    // starts.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  }
  QAccessibleInterface* Of(QWidget* w) { return QAccessible::queryAccessibleInterface(w); }
  QAccessibleTextInterface* Text(QWidget* w) {
    QAccessibleInterface* iface = Of(w);
    // A widget without an interface gives null here, which the tests catch with ASSERT_NE before
    // they use the text.
    return iface ? iface->textInterface() : nullptr;
  }

  // The order of these three matters. The column is built on the view, and both are children of
  // the window; being destroyed before it, they leave its list of children, so the window does not
  // try to delete members.
  QWidget window;
  TEditorText view{&window};
  TCheckColumn column{&view, &window};
};

TEST_F(EditorAccessibleTest, TheTextBoxIsAnEditableMultiLineText) {
  QAccessibleInterface* iface = Of(&view);
  ASSERT_NE(iface, nullptr);
  EXPECT_EQ(iface->object(), &view);
  EXPECT_EQ(iface->role(), QAccessible::EditableText);
  EXPECT_TRUE(iface->state().editable);
  EXPECT_TRUE(iface->state().multiLine);
  EXPECT_FALSE(iface->state().readOnly);
  EXPECT_FALSE(iface->text(QAccessible::Name).isEmpty());
  ASSERT_NE(iface->textInterface(), nullptr);
}

TEST_F(EditorAccessibleTest, TextCaretAndSelectionAsOffsets) {
  // Loaded with CR LF but read back with one character per break, so the offsets below count a
  // break as one. The lines start at offsets 0, 9, 31 and 32, and the whole is 34 long.
  view.setPlainText(QStringLiteral("駅はどこですか。\r\nWhere is the station?\r\n\r\nok"));
  QAccessibleTextInterface* t = Text(&view);
  ASSERT_NE(t, nullptr);
  const QString joined = QStringLiteral("駅はどこですか。\nWhere is the station?\n\nok");
  EXPECT_EQ(t->characterCount(), joined.size());
  EXPECT_EQ(t->text(0, t->characterCount()), joined);
  EXPECT_EQ(Of(&view)->text(QAccessible::Value), joined);
  // A piece across a line break.
  EXPECT_EQ(t->text(6, 14), joined.mid(6, 8));
  EXPECT_EQ(t->cursorPosition(), 0);
  EXPECT_EQ(t->selectionCount(), 0);

  // The caret and the selection made in the text box.
  view.SetCaret({1, 5});
  EXPECT_EQ(t->cursorPosition(), 9 + 5);
  // With true the anchor stays at {1, 5}, offset 14, while the caret goes to 32 + 1 = 33, one
  // before the end.
  view.SetCaret({3, 1}, true);
  ASSERT_EQ(t->selectionCount(), 1);
  int start = -1, end = -1;
  t->selection(0, &start, &end);
  EXPECT_EQ(start, 14);
  EXPECT_EQ(end, joined.size() - 1);
  EXPECT_EQ(t->cursorPosition(), joined.size() - 1);

  // And made by a screen reader.
  t->setSelection(0, 2, 4);
  EXPECT_EQ(view.Anchor(), (TTextPos{0, 2}));
  EXPECT_EQ(view.Caret(), (TTextPos{0, 4}));
  EXPECT_EQ(view.Buffer().SelectedText(), QStringLiteral("どこ"));
  // Offset 10 is one past the start of the second line at 9. Setting the caret also drops the
  // selection made before.
  t->setCursorPosition(10);
  EXPECT_EQ(view.Caret(), (TTextPos{1, 1}));
  EXPECT_FALSE(view.Buffer().HasSelection());
  // Offset 31 is the empty third line, so the range up to 32 holds nothing but its line break.
  t->addSelection(31, 32);
  EXPECT_EQ(view.Buffer().SelectedText(), QStringLiteral("\n"));
  t->removeSelection(0);
  EXPECT_FALSE(view.Buffer().HasSelection());
}

TEST_F(EditorAccessibleTest, CharacterBoxesAndPointsMeetOnTheScreen) {
  view.setPlainText(QStringLiteral("ab\ncd"));
  QAccessibleTextInterface* t = Text(&view);
  ASSERT_NE(t, nullptr);
  const QRect c = t->characterRect(3);  // "c"
  // The accessible box is in screen coordinates and PointOf in those of the viewport, hence the
  // mapping.
  EXPECT_EQ(c.topLeft(), view.viewport()->mapToGlobal(view.PointOf({1, 0})));
  EXPECT_EQ(c.height(), view.LineHeight());
  EXPECT_EQ(c.width(), QFontMetrics(view.font()).horizontalAdvance(QLatin1Char('c')));
  // The centre is used since it lies well inside the box, away from the border with a neighbouring
  // character.
  EXPECT_EQ(t->offsetAtPoint(c.center()), 3);
  EXPECT_EQ(t->offsetAtPoint(t->characterRect(1).center()), 1);
  EXPECT_EQ(t->offsetAtPoint(view.viewport()->mapToGlobal(QPoint(-5, -5))), -1) << "outside the text";
}

// The marks read as a text of their own, line for line with the text, the caret on
// the text's caret line.
TEST_F(EditorAccessibleTest, TheCheckColumnReadsItsMarksLineByLine) {
  view.setPlainText(QStringLiteral("駅はどこですか。\nWhere?\nx\n"));
  column.SetMarks({TFormatMark::JapaneseOk, TFormatMark::EnglishOk, TFormatMark::RecordBad});
  column.SetLineCount(4);  // the last line has no mark
  QAccessibleInterface* iface = Of(&column);
  ASSERT_NE(iface, nullptr);
  EXPECT_EQ(iface->role(), QAccessible::EditableText);
  EXPECT_TRUE(iface->state().readOnly);
  EXPECT_FALSE(iface->text(QAccessible::Name).isEmpty());
  QAccessibleTextInterface* t = iface->textInterface();
  ASSERT_NE(t, nullptr);
  // Three marks for four lines: the text ends with a break, and the empty fourth line stands for
  // the line without a mark.
  const QString marks = FormatMarkText(TFormatMark::JapaneseOk) + "\n" + FormatMarkText(TFormatMark::EnglishOk) + "\n" +
                        FormatMarkText(TFormatMark::RecordBad) + "\n";
  EXPECT_EQ(t->text(0, t->characterCount()), marks);
  EXPECT_EQ(t->cursorPosition(), 0);
  view.SetCaret({2, 1});
  // Works because the Japanese and English marks are equally long. At four characters and a break
  // each, the third line starts at 2 * 5 = 10, where the cross of the failed record stands.
  EXPECT_EQ(t->cursorPosition(), 2 * (FormatMarkText(TFormatMark::JapaneseOk).size() + 1));
  EXPECT_EQ(t->text(t->cursorPosition(), t->cursorPosition() + 1), QStringLiteral("×"));
  column.Clear();
  EXPECT_FALSE(t->text(0, t->characterCount()).contains(FormatMarkText(TFormatMark::JapaneseOk)));
}

}  // namespace
