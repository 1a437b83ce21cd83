/*
 * Drives the text box with synthesized keys, mouse, drop, clipboard and input method events, then
 * reads back its text, caret, selection, scroll position and pixels. The tests on LineTextViewTest
 * use the box alone: keys and input method events go to the box itself, mouse and drop events to
 * its viewport, at points computed from text positions. The last two tests run it inside the
 * editor window, where status texts and menu actions must follow its state. Positions are
 * zero-based {line, column} pairs. Within a test the steps build on each other's text and caret,
 * so their order matters.
 */
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include "editorfixture.h"

namespace {

using TMove = TEditorText::TMove;

// The text box alone with a line edit after it, shown on the offscreen platform with the focus.
class LineTextViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto* row = new QHBoxLayout(&window);
    row->addWidget(&view);
    row->addWidget(&next);
    window.resize(400, 200);
    window.show();
    window.activateWindow();
    // Focus takes effect only in an active window, so without this wait the later hasFocus()
    // checks could fail by timing alone.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    view.setFocus();
  }
  QString Text() const { return view.toPlainText(); }
  // On the text "ab\ncd": the selection as the input method sees it, within the caret's line.
  void ExpectInputMethodSelectionWithinTheCaretsLine() {
    view.SetCaret({1, 2});
    // The second argument true moves the caret and leaves the anchor at {1, 2}, so the selection
    // runs backwards and the anchor is reported as 2, the caret as 0.
    view.SetCaret({1, 0}, true);
    EXPECT_EQ(view.inputMethodQuery(Qt::ImCurrentSelection).toString(), QStringLiteral("cd"));
    EXPECT_EQ(view.inputMethodQuery(Qt::ImAnchorPosition).toInt(), 2);
    EXPECT_EQ(view.inputMethodQuery(Qt::ImCursorPosition).toInt(), 0);
    view.SetCaret({0, 1}, true);
    EXPECT_EQ(view.inputMethodQuery(Qt::ImAnchorPosition).toInt(), 2) << "anchor on a later line: the line's end";
  }
  // In the middle of the line, just right of the place.
  QPoint PointOf(TTextPos pos) const { return view.PointOf(pos) + QPoint(1, view.LineHeight() / 2); }
  // Declared before the two widgets so that it is destroyed after them: they take themselves out
  // of their parent first, and the window does not try to delete members of the fixture.
  QWidget window;
  TEditorText view;
  QLineEdit next;
};

TEST_F(LineTextViewTest, TypingThenUndoComesBackToTheCleanText) {
  view.setPlainText(QStringLiteral("Pen."));
  // Attached after the text is set, so that only changes from the typing on are counted.
  QSignalSpy modified(&view, &TEditorText::modificationChanged);
  view.MoveCaret(TMove::End);
  QTest::keyClicks(&view, "s are");
  QTest::keyClick(&view, Qt::Key_Return);
  QTest::keyClicks(&view, "ok");
  EXPECT_EQ(Text(), QStringLiteral("Pen.s are\nok"));
  EXPECT_TRUE(view.isModified());
  // Six typed characters and a Return give one signal, because it marks the change from clean to
  // modified and not each edit.
  ASSERT_EQ(modified.count(), 1);
  // One run of typing, one undo.
  QTest::keyClick(&view, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Text(), QStringLiteral("Pen."));
  EXPECT_FALSE(view.isModified());
  ASSERT_EQ(modified.count(), 2);
  EXPECT_FALSE(modified.last().at(0).toBool());
  QTest::keyClick(&view, Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(Text(), QStringLiteral("Pen.s are\nok"));
  // Ctrl+Shift+Z is a second key for redo. Ctrl+Y has already used up the only redo step, so it
  // changes nothing here; after another undo it has to bring the whole run back.
  QTest::keyClick(&view, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(Text(), QStringLiteral("Pen.s are\nok")) << "nothing more to redo";
  QTest::keyClick(&view, Qt::Key_Z, Qt::ControlModifier);
  QTest::keyClick(&view, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(Text(), QStringLiteral("Pen.s are\nok"));
}

// From column 1 of "ab" the X replaces the b; Y and Z then find no character before the break and
// are inserted, giving "aXYZ" with "cd" still on its own line.
TEST_F(LineTextViewTest, OverwriteAtALinesEndAppendsAndKeepsTheBreak) {
  view.setPlainText(QStringLiteral("ab\ncd"));
  view.SetCaret({0, 1});
  view.setOverwriteMode(true);
  QTest::keyClicks(&view, "XYZ");
  EXPECT_EQ(Text(), QStringLiteral("aXYZ\ncd"));
  QTest::keyClick(&view, Qt::Key_Down);
  // Home fixes the column whatever place Down arrived at, so the Q surely replaces the c.
  QTest::keyClick(&view, Qt::Key_Home);
  QTest::keyClicks(&view, "Q");
  EXPECT_EQ(Text(), QStringLiteral("aXYZ\nQd"));
}

TEST_F(LineTextViewTest, ShiftArrowsSelectAndBackspaceRemovesTheSelection) {
  view.setPlainText(QStringLiteral("one two\nthree four"));
  QSignalSpy copy(&view, &TEditorText::copyAvailable);
  view.MoveCaret(TMove::End);
  for (int i = 0; i < 4; ++i) QTest::keyClick(&view, Qt::Key_Left, Qt::ShiftModifier);
  // Four steps extend the selection, yet the signal comes once, when the selection stops being
  // empty. The assertion also guards last() below against an empty list.
  ASSERT_EQ(copy.count(), 1);
  EXPECT_TRUE(copy.last().at(0).toBool());
  EXPECT_EQ(view.Buffer().SelectedText(), QStringLiteral("four"));
  QTest::keyClick(&view, Qt::Key_Up, Qt::ShiftModifier);
  // The column that Up lands on is read back instead of assumed, and the expected texts are
  // derived from it. With column 6, "o\nthree four" would be selected and "one tw" left after
  // Backspace.
  const int column = view.Caret().Column;
  ASSERT_EQ(view.Caret().Line, 0);
  EXPECT_EQ(view.Buffer().SelectedText(), QStringLiteral("one two").mid(column) + QStringLiteral("\nthree four"));
  QTest::keyClick(&view, Qt::Key_Backspace);
  EXPECT_EQ(Text(), QStringLiteral("one two").left(column));
  EXPECT_FALSE(copy.last().at(0).toBool());
  // Ctrl+Shift+Left takes a word, Shift+Home the rest of the line.
  view.setPlainText(QStringLiteral("one two"));
  view.MoveCaret(TMove::End);
  QTest::keyClick(&view, Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(view.Buffer().SelectedText(), QStringLiteral("two"));
  // The anchor is still at column 7, so Shift+Home extends the selected "two" to the whole line.
  QTest::keyClick(&view, Qt::Key_Home, Qt::ShiftModifier);
  EXPECT_EQ(view.Buffer().SelectedText(), QStringLiteral("one two"));
  // An arrow without Shift ends the selection at its side.
  QTest::keyClick(&view, Qt::Key_Right);
  EXPECT_EQ(view.Caret(), (TTextPos{0, 7}));
  EXPECT_FALSE(view.Buffer().HasSelection());
}

TEST_F(LineTextViewTest, PastedCrLfTextMakesOneLinePerLine) {
  view.setPlainText(QStringLiteral("[]"));
  view.SetCaret({0, 1});
  // CR LF, a lone CR and a lone LF each count as one break. The four breaks put into "[]" make
  // five lines, and the caret ends before the "]" on the last one.
  QApplication::clipboard()->setText(QStringLiteral("a\r\nb\r\nc\rd\n"));
  QTest::keyClick(&view, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(view.LineCount(), 5);
  EXPECT_EQ(Text(), QStringLiteral("[a\nb\nc\nd\n]"));
  EXPECT_EQ(view.Caret(), (TTextPos{4, 0}));
  // Cut and paste back: the same text, one undo step each.
  view.selectAll();
  QTest::keyClick(&view, Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(Text(), QString());
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("[a\nb\nc\nd\n]"));
  // The first undo brings back the cut text, the second takes out the paste, which is one step in
  // spite of its four breaks.
  view.undo();
  EXPECT_EQ(Text(), QStringLiteral("[a\nb\nc\nd\n]"));
  view.undo();
  EXPECT_EQ(Text(), QStringLiteral("[]"));
}

TEST_F(LineTextViewTest, DroppedTextIsInsertedWhereItFalls) {
  view.setPlainText(QStringLiteral("ab\ncd"));
  // The drag events keep only a pointer to this data, so it has to outlive both of them.
  QMimeData data;
  data.setText(QStringLiteral("1\r\n2"));
  QDragEnterEvent enter(PointOf({1, 1}), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(view.viewport(), &enter);
  ASSERT_TRUE(enter.isAccepted());
  QDropEvent drop(PointOf({1, 1}), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(view.viewport(), &drop);
  EXPECT_TRUE(drop.isAccepted());
  EXPECT_EQ(Text(), QStringLiteral("ab\nc1\n2d"));
  view.undo();
  EXPECT_EQ(Text(), QStringLiteral("ab\ncd"));
  // The helper expects exactly "ab\ncd", which the undo has just restored.
  ExpectInputMethodSelectionWithinTheCaretsLine();
}

TEST_F(LineTextViewTest, InputMethodPreeditIsShownAndTheCommitInserted) {
  view.setPlainText(QStringLiteral("ab\ncd"));
  view.SetCaret({1, 1});
  // Taken before the composition starts, as the reference for the shift of the caret's rectangle.
  const QRect before = view.CaretRect();
  // The Cursor attribute puts the caret after the third composed character; its length of 1 makes
  // it visible. No text format is sent, so the underline checked below has to come from the view.
  QInputMethodEvent composing(QStringLiteral("にほん"), {{QInputMethodEvent::Cursor, 3, 1, QVariant()}});
  QApplication::sendEvent(&view, &composing);
  EXPECT_EQ(view.PreeditText(), QStringLiteral("にほん"));
  EXPECT_EQ(Text(), QStringLiteral("ab\ncd")) << "a composition is not yet text";
  EXPECT_FALSE(view.isModified());
  EXPECT_GT(view.CaretRect().x(), before.x()) << "the caret stands after the composition";
  ASSERT_EQ(view.PreeditFormats().size(), 1);
  EXPECT_TRUE(view.PreeditFormats()[0].format.fontUnderline());
  // Queries answer for the real text without the composition: the line is "cd", the caret is at 1
  // and "c" is before it, although on screen the caret has moved on.
  EXPECT_EQ(view.inputMethodQuery(Qt::ImSurroundingText).toString(), QStringLiteral("cd"));
  EXPECT_EQ(view.inputMethodQuery(Qt::ImCursorPosition).toInt(), 1);
  EXPECT_TRUE(view.inputMethodQuery(Qt::ImEnabled).toBool());
  EXPECT_EQ(view.inputMethodQuery(Qt::ImTextBeforeCursor).toString(), QStringLiteral("c"));
  EXPECT_EQ(view.inputMethodQuery(Qt::ImHints).toInt() & Qt::ImhMultiLine, Qt::ImhMultiLine);
  // The input method gets widget coordinates while CaretRect() counts from the viewport, so the
  // viewport's offset is added before comparing.
  EXPECT_EQ(view.inputMethodQuery(Qt::ImCursorRectangle).toRect().y(),
            view.CaretRect().translated(view.viewport()->geometry().topLeft()).y());

  // A default event has an empty preedit string, so it ends the composition as well as bringing
  // the commit. Two characters go in at column 1 and the caret ends at 3.
  QInputMethodEvent commit;
  commit.setCommitString(QStringLiteral("日本"));
  QApplication::sendEvent(&view, &commit);
  EXPECT_EQ(Text(), QStringLiteral("ab\nc日本d"));
  EXPECT_TRUE(view.PreeditText().isEmpty());
  EXPECT_EQ(view.Caret(), (TTextPos{1, 3}));
  EXPECT_EQ(view.inputMethodQuery(Qt::ImCursorPosition).toInt(), 3);

  // A commit that replaces text before the caret (a reconversion).
  QInputMethodEvent replace;
  // The start is relative to the caret: from column 3, -2 with length 2 covers columns 1 and 2,
  // the "日本" just committed.
  replace.setCommitString(QStringLiteral("二本"), -2, 2);
  QApplication::sendEvent(&view, &replace);
  EXPECT_EQ(Text(), QStringLiteral("ab\nc二本d"));
  // Removal and insertion of the replacement form one step, so one undo brings "日本" back and the
  // next takes out the first commit.
  view.undo();
  EXPECT_EQ(Text(), QStringLiteral("ab\nc日本d"));
  view.undo();
  EXPECT_EQ(Text(), QStringLiteral("ab\ncd"));
  ExpectInputMethodSelectionWithinTheCaretsLine();
}

TEST_F(LineTextViewTest, MouseClickDragShiftClickAndDoubleClick) {
  view.setPlainText(QStringLiteral("This is a pen.\nThat is a desk.\nEnd"));
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, PointOf({1, 5}));
  EXPECT_EQ(view.Caret(), (TTextPos{1, 5}));
  EXPECT_FALSE(view.Buffer().HasSelection());
  // Shift keeps the anchor from the click before, {1, 5}, and moves only the caret.
  QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::ShiftModifier, PointOf({2, 3}));
  EXPECT_EQ(view.Buffer().SelectedText(), QStringLiteral("is a desk.\nEnd"));
  // A drag from one place to another selects between them.
  QTest::mousePress(view.viewport(), Qt::LeftButton, {}, PointOf({0, 2}));
  // A move changes no button but has the left one held, hence NoButton followed by LeftButton.
  // Without the held button it would not count as a drag.
  QMouseEvent move(QEvent::MouseMove, PointOf({1, 4}), view.viewport()->mapToGlobal(PointOf({1, 4})), Qt::NoButton,
                   Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(view.viewport(), &move);
  QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, PointOf({1, 4}));
  EXPECT_EQ(view.Buffer().SelectedText(), QStringLiteral("is is a pen.\nThat"));
  // Column 11 is inside "pen", which starts at 10; the full stop after it is not part of the word.
  QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, PointOf({0, 11}));
  EXPECT_EQ(view.Buffer().SelectedText(), QStringLiteral("pen"));
  // Dragged on after the double click: whole words.
  QMouseEvent byWords(QEvent::MouseMove, PointOf({1, 6}), view.viewport()->mapToGlobal(PointOf({1, 6})),
                      Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(view.viewport(), &byWords);
  EXPECT_EQ(view.Buffer().SelectedText(), QStringLiteral("pen.\nThat is"));
  QMouseEvent back(QEvent::MouseMove, PointOf({0, 6}), view.viewport()->mapToGlobal(PointOf({0, 6})),
                   Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  // Dragging back before the starting word must keep that word whole: the fixed end changes from
  // the start of "pen" to its end, and the other end takes in all of "is".
  QApplication::sendEvent(view.viewport(), &back);
  EXPECT_EQ(view.Buffer().SelectedText(), QStringLiteral("is a pen"));
  QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, PointOf({0, 6}));
  // Below the last line: the end of the text.
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, QPoint(5, view.viewport()->height() - 2));
  EXPECT_EQ(view.Caret(), view.Buffer().End());
}

TEST_F(LineTextViewTest, KeysMoveTheCaretAndTheView) {
  QString text;
  for (int i = 0; i < 200; ++i) text += QStringLiteral("line %1 word\n").arg(i);
  view.setPlainText(text);
  const int page = view.verticalScrollBar()->pageStep();
  ASSERT_GT(page, 3);
  QTest::keyClick(&view, Qt::Key_PageDown);
  // Caret and view move by the same page step, so the caret keeps its row on the screen.
  EXPECT_EQ(view.Caret().Line, page);
  EXPECT_EQ(view.FirstVisibleLine(), page);
  QTest::keyClick(&view, Qt::Key_PageUp);
  EXPECT_EQ(view.Caret().Line, 0);
  EXPECT_EQ(view.FirstVisibleLine(), 0);
  QTest::keyClick(&view, Qt::Key_End, Qt::ControlModifier);
  EXPECT_EQ(view.Caret(), (TTextPos{200, 0}));
  EXPECT_EQ(view.FirstVisibleLine(), view.verticalScrollBar()->maximum());
  QTest::keyClick(&view, Qt::Key_Home, Qt::ControlModifier);
  QTest::keyClick(&view, Qt::Key_Right, Qt::ControlModifier);
  EXPECT_EQ(view.Caret(), (TTextPos{0, 5}));
  QTest::keyClick(&view, Qt::Key_Up);
  EXPECT_EQ(view.Caret(), (TTextPos{0, 5})) << "nothing above the first line";
  QTest::keyClick(&view, Qt::Key_End);
  EXPECT_EQ(view.Caret(), (TTextPos{0, 11}));
  // Down keeps the column over a shorter line and comes back to it.
  view.setPlainText(QStringLiteral("abcdef\nab\nabcdef"));
  view.SetCaret({0, 5});
  QTest::keyClick(&view, Qt::Key_Down);
  EXPECT_EQ(view.Caret(), (TTextPos{1, 2}));
  QTest::keyClick(&view, Qt::Key_Down);
  EXPECT_EQ(view.Caret(), (TTextPos{2, 5}));
  // Tab is typed, not a move to the next control.
  QTest::keyClick(&view, Qt::Key_Tab);
  EXPECT_EQ(Text(), QStringLiteral("abcdef\nab\nabcde\tf"));
  EXPECT_TRUE(view.hasFocus());
  EXPECT_FALSE(next.hasFocus());
  // Delete and Backspace join lines.
  view.SetCaret({0, 6});
  // Delete at the line's end removes the break and leaves the caret at column 6 of "abcdefab".
  // Backspace then takes the f before it.
  QTest::keyClick(&view, Qt::Key_Delete);
  EXPECT_EQ(view.Buffer().Line(0), QStringLiteral("abcdefab"));
  QTest::keyClick(&view, Qt::Key_Backspace);
  EXPECT_EQ(view.Buffer().Line(0), QStringLiteral("abcdeab"));
}

TEST_F(LineTextViewTest, TheHorizontalBarReachesTheLongestLineWithoutWrapping) {
  QString text;
  for (int i = 0; i < 1000; ++i) text += QStringLiteral("short\n");
  // The long line comes last, far below the first view, so the bar's range has to count lines that
  // are not yet shown.
  text += QString(300, QLatin1Char('x'));
  view.setPlainText(text);
  EXPECT_EQ(view.LineCount(), 1001);
  QScrollBar* bar = view.horizontalScrollBar();
  const int wide = QFontMetrics(view.font()).horizontalAdvance(QString(300, QLatin1Char('x')));
  // At its maximum the bar shows the pixels up to maximum plus viewport width, so that sum must
  // cover the whole line.
  EXPECT_GE(bar->maximum() + view.viewport()->width(), wide);
  // The caret at the long line's end brings its end into view.
  view.MoveCaret(TMove::End);
  EXPECT_GT(bar->value(), 0);
  const QRect caret = view.CaretRect();
  EXPECT_TRUE(view.viewport()->rect().contains(caret.topLeft())) << caret.x();
}

TEST_F(LineTextViewTest, ADragPastTheBottomScrollsAndSelectsOn) {
  QString text;
  for (int i = 0; i < 100; ++i) text += QStringLiteral("line %1\n").arg(i);
  view.setPlainText(text);
  QTest::mousePress(view.viewport(), Qt::LeftButton, {}, PointOf({1, 2}));
  // Only one move is sent, to a point 20 pixels below the view. After it the mouse rests, so
  // further scrolling has to come from the view itself.
  const QPoint below(20, view.viewport()->height() + 20);
  QMouseEvent move(QEvent::MouseMove, below, view.viewport()->mapToGlobal(below), Qt::NoButton, Qt::LeftButton,
                   Qt::NoModifier);
  QApplication::sendEvent(view.viewport(), &move);
  const int shown = view.verticalScrollBar()->pageStep();
  for (int i = 0; i < 100 && view.FirstVisibleLine() < 3; ++i) QTest::qWait(20);
  QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, below);
  EXPECT_GE(view.FirstVisibleLine(), 3);
  EXPECT_EQ(view.Anchor(), (TTextPos{1, 2}));
  EXPECT_GE(view.Caret().Line, shown + 2) << "the caret follows the mouse below the view";
  // Released: the view stays where it is.
  const int first = view.FirstVisibleLine();
  QTest::qWait(120);
  EXPECT_EQ(view.FirstVisibleLine(), first);
}

TEST_F(LineTextViewTest, TheSelectionStaysDrawnWhileAnotherWindowIsActive) {
  view.setPlainText(QStringLiteral("WWWWWWWW\nWWWWWWWW"));
  view.selectAll();
  // Another window has the focus: this one is inactive.
  QWidget other;
  other.show();
  other.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
  ASSERT_FALSE(view.hasFocus());
  QApplication::processEvents();
  const QImage shot = view.viewport()->grab().toImage();
  // The colour is taken from the Active group although the window is inactive, since the selection
  // must not change to the palette's inactive look.
  const QColor highlight = view.palette().color(QPalette::Active, QPalette::Highlight);
  const QPoint inside = PointOf({0, 1});
  // The pixel is one below the line's top edge and within the second letter's width, to meet the
  // background and not the glyph.
  EXPECT_EQ(shot.pixelColor(inside.x(), view.PointOf({0, 0}).y() + 1), highlight);
  // Not selected: the base colour.
  view.SetCaret({0, 0});
  QApplication::processEvents();
  const QImage plain = view.viewport()->grab().toImage();
  EXPECT_NE(plain.pixelColor(inside.x(), view.PointOf({0, 0}).y() + 1), highlight);
}

class LineTextWindowTest : public EditorFixture {};

TEST_F(LineTextWindowTest, UndoOfTheTypingTakesTheModifiedMarkAway) {
  TfrmEditor* w = Open();
  w->show();
  w->activateWindow();
  TextBox()->setFocus();
  EXPECT_FALSE(Action("EditUndo1")->isEnabled());
  QTest::keyClicks(TextBox(), "abc");
  EXPECT_EQ(StatusText(1), QStringLiteral("変更あり"));
  EXPECT_TRUE(Action("EditUndo1")->isEnabled());
  // The status text counts line and column from 1, so the caret at {0, 3} reads as 1 and 4.
  EXPECT_EQ(StatusText(0), QStringLiteral("    1 :    4"));
  // Ctrl+Z from the window system reaches the text box, not only the menu's shortcut.
  QTest::keyClick(w->windowHandle(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Text(), QString());
  EXPECT_EQ(StatusText(1), QString());
  EXPECT_EQ(StatusText(0), QStringLiteral("    1 :    1"));
  EXPECT_FALSE(Action("EditUndo1")->isEnabled());
  // A selection enables cut, copy and delete.
  EXPECT_FALSE(Action("EditCopy1")->isEnabled());
  SetText(QStringLiteral("pen"));
  TextBox()->selectAll();
  EXPECT_TRUE(Action("EditCopy1")->isEnabled());
  EXPECT_TRUE(Action("EditCut1")->isEnabled());
  EXPECT_TRUE(Action("EditDelete1")->isEnabled());
}

TEST_F(LineTextWindowTest, ThePopupMenuIsAskedForOverTheText) {
  TfrmEditor* w = Open();
  w->show();
  QSignalSpy asked(TextBox(), &QWidget::customContextMenuRequested);
  QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(10, 10),
                         TextBox()->viewport()->mapToGlobal(QPoint(10, 10)));
  // The event goes to the viewport, where a real right click would arrive, but the signal is
  // expected from the text box, with the point unchanged.
  QApplication::sendEvent(TextBox()->viewport(), &menu);
  ASSERT_EQ(asked.count(), 1);
  EXPECT_EQ(asked.front().at(0).toPoint(), QPoint(10, 10));
  // An open popup grabs mouse and keys, so it is closed before the test ends.
  Child<QMenu>(QStringLiteral("PopupMenu1"))->close();
}

}  // namespace
