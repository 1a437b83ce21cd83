/*
 * Tests the editor's text model without a widget: loading, typing, pasting, deleting, undo, word
 * steps and offsets. Most cases are tables of small texts in which the caret is drawn as "|" and
 * the anchor as "^". Buffer turns such a text into a loaded buffer, an action works on it, and
 * Marked writes the result in the same notation, so one comparison covers text, caret and
 * selection. A last group runs random edits and checks that undo and redo lead back to known
 * texts.
 */
#include "editor/linebuffer.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// A text written with its caret "|" and, where something is selected, its anchor "^".
struct TMarked {
  // The text without the marks, so the places below fit it as it is loaded.
  QString Text;
  TTextPos Caret;
  TTextPos Anchor;
};

// "a^bc|d" gives the text "abcd" with the anchor at {0, 1} and the caret at {0, 3}. The place
// moves on only for characters that belong to the text, so a mark takes no column. The two mark
// characters can therefore not be part of a tested text.
TMarked Parse(const QString& marked) {
  TMarked m;
  bool anchorSet = false;
  TTextPos at;
  // Goes by UTF-16 units, as the buffer's columns do: an emoji outside the basic plane moves the
  // place by two.
  for (const QChar c : marked) {
    if (c == QLatin1Char('|')) {
      m.Caret = at;
    } else if (c == QLatin1Char('^')) {
      m.Anchor = at;
      anchorSet = true;
    } else {
      m.Text += c;
      if (c == QLatin1Char('\n')) {
        ++at.Line;
        at.Column = 0;
      } else {
        ++at.Column;
      }
    }
  }
  // Anchor and caret at one place mean that nothing is selected. The flag is needed because {0, 0}
  // is also a valid place for an anchor.
  if (!anchorSet) m.Anchor = m.Caret;
  return m;
}

TLineBuffer Buffer(const QString& marked) {
  const TMarked m = Parse(marked);
  TLineBuffer b;
  // The text has to be in before the selection is made, since the places exist only in the loaded
  // text.
  b.SetText(m.Text);
  b.Select(m.Anchor, m.Caret);
  return b;
}

// The buffer written as Parse reads it.
QString Marked(const TLineBuffer& b) {
  QString out;
  for (int line = 0; line < b.LineCount(); ++line) {
    if (line) out += QLatin1Char('\n');
    const QString& text = b.Line(line);
    // Runs one past the last character, because a mark may stand at the end of a line; the check
    // below keeps that extra round from reading a character.
    for (int column = 0; column <= text.size(); ++column) {
      const TTextPos here{line, column};
      // The anchor is written only where something is selected, so a plain caret reads "ab|" and
      // matches what Parse accepts without an anchor.
      if (b.HasSelection() && b.Anchor() == here) out += QLatin1Char('^');
      if (b.Caret() == here) out += QLatin1Char('|');
      if (column < text.size()) out += text[column];
    }
  }
  return out;
}

using TAction = std::function<void(TLineBuffer&)>;

struct TEditCase {
  const char* name;
  QString before;
  TAction action;
  QString after;
};

// Each case gets a new buffer, so neither history nor overwrite mode carries over from one to the
// next.
void RunTable(const std::vector<TEditCase>& cases) {
  for (const TEditCase& c : cases) {
    TLineBuffer b = Buffer(c.before);
    c.action(b);
    EXPECT_EQ(Marked(b), c.after) << c.name;
  }
}

// Makes an action for RunTable to call later. It keeps only the pointer, which holds because the
// tables pass string literals.
TAction Type(const char* text) {
  return [text](TLineBuffer& b) { b.Type(QString::fromUtf8(text)); };
}
TAction Overwrite(const char* text) {
  return [text](TLineBuffer& b) {
    // The mode is not reset afterwards, so later actions on the same buffer overwrite as well.
    b.SetOverwrite(true);
    b.Type(QString::fromUtf8(text));
  };
}
TAction Insert(const char* text) {
  return [text](TLineBuffer& b) { b.Insert(QString::fromUtf8(text)); };
}
const TAction kBackspace = [](TLineBuffer& b) { b.DeleteBackward(); };
const TAction kDelete = [](TLineBuffer& b) { b.DeleteForward(); };

TEST(LineBuffer, SetTextSplitsAtEveryKindOfLineBreakOnce) {
  TLineBuffer b;
  b.SetText(QStringLiteral("a\r\nb\rc\nd\r\r\n"));
  // Five breaks make six lines: CR LF, CR and LF once each, then a lone CR and a CR LF after "d",
  // which leave two empty lines at the end.
  EXPECT_EQ(b.LineCount(), 6);
  EXPECT_EQ(b.Text(), QStringLiteral("a\nb\nc\nd\n\n"));
  EXPECT_FALSE(b.IsModified());
  EXPECT_FALSE(b.CanUndo());
  EXPECT_EQ(b.Caret(), (TTextPos{0, 0}));
  b.SetText(QString());
  // An empty text still has one line, so the caret has a place to stand.
  EXPECT_EQ(b.LineCount(), 1);
  EXPECT_EQ(b.Text(), QString());
}

TEST(LineBuffer, Editing) {
  // Typing, pasting and both delete keys first deal with a selection: it is replaced or removed,
  // and nothing beyond it is touched, even in overwrite mode. Overwriting stops at a line break:
  // typing "XYZ" at "a|b" replaces "b" with "X", then appends the rest. Deleting next to a break
  // joins the two lines.
  RunTable({
      {"typing in a line", "ab|c", Type("xy"), "abxy|c"},
      {"typing replaces the selection", "a^bc|d", Type("x"), "ax|d"},
      {"a typed break splits the line", "ab|cd", Type("\n"), "ab\n|cd"},
      {"typed CR LF is one break", "ab|cd", Type("\r\n"), "ab\n|cd"},
      {"selection over lines replaced", "a^b\nc\nd|e", Type("x"), "ax|e"},
      {"paste of CR LF text", "x|y", Insert("1\r\n2\r\n3"), "x1\n2\n3|y"},
      {"paste of CR-only text", "|", Insert("1\r2\r"), "1\n2\n|"},
      {"paste of mixed breaks", "|", Insert("a\r\nb\rc\nd"), "a\nb\nc\nd|"},
      {"paste replaces the selection", "^ab|c", Insert("x\ny"), "x\ny|c"},
      {"overwrite replaces the character under the caret", "a|bcd", Overwrite("XY"), "aXY|d"},
      {"overwrite at the line's end appends, the break stays", "ab|\ncd", Overwrite("XY"), "abXY|\ncd"},
      {"overwrite runs out at the line's end", "a|b\ncd", Overwrite("XYZ"), "aXYZ|\ncd"},
      {"overwrite replaces a selection only", "^ab|c", Overwrite("X"), "X|c"},
      {"overwrite takes a surrogate pair as one", "|\U0001F600b", Overwrite("X"), "X|b"},
      {"a typed break in overwrite mode eats nothing", "a|bc", Overwrite("\n"), "a\n|bc"},
      {"backspace in a line", "ab|c", kBackspace, "a|c"},
      {"backspace at a line's start joins the lines", "ab\n|cd", kBackspace, "ab|cd"},
      {"backspace at the start does nothing", "|ab", kBackspace, "|ab"},
      {"backspace removes the selection", "a^bc|d", kBackspace, "a|d"},
      {"backspace takes a surrogate pair whole", "a\U0001F600|", kBackspace, "a|"},
      {"delete at a line's end joins the lines", "ab|\ncd", kDelete, "ab|cd"},
      {"delete at the end does nothing", "ab|", kDelete, "ab|"},
      {"delete removes a selection over lines", "a|b\nc^d", kDelete, "a|d"},
      {"remove selection backwards", "a|bc^d", [](TLineBuffer& b) { b.RemoveSelection(); }, "a|d"},
      {"select all", "a|b\ncd", [](TLineBuffer& b) { b.SelectAll(); }, "^ab\ncd|"},
      {"caret clamped into the text", "ab\ncd|",
       [](TLineBuffer& b) {
         // Column 99 is cut to the end of the same line; it does not run on into the next.
         b.SetCaret({0, 99});
       },
       "ab|\ncd"},
      {"caret never splits a surrogate pair", "|a\U0001F600",
       [](TLineBuffer& b) {
         // The emoji fills columns 1 and 2, so column 2 would fall between its halves; the caret
         // goes back to 1.
         b.SetCaret({0, 2});
       },
       "a|\U0001F600"},
  });
}

TEST(LineBuffer, UndoSteps) {
  auto undo = [](int times) {
    return [times](TLineBuffer& b) {
      for (int i = 0; i < times; ++i) b.Undo();
    };
  };
  // Holds its own copy of the actions, since the list in the table row is gone by the time the
  // case runs.
  auto then = [](std::vector<TAction> actions) {
    return [actions](TLineBuffer& b) {
      for (const TAction& a : actions) a(b);
    };
  };
  // Setting the caret changes no text, but it ends the current run of typing, so the next key
  // starts a new undo step.
  auto moveTo = [](int line, int column) { return [=](TLineBuffer& b) { b.SetCaret({line, column}); }; };
  auto redo = [](TLineBuffer& b) { b.Redo(); };
  // Typed characters, breaks included, gather in one step until something else comes between: a
  // caret move, a paste or a deletion. Pastes and deletions are steps of their own. Undo also
  // restores caret and selection, as in "a^bc|d". In the case with two undos, typing "a" and then
  // pasting a break before it makes two steps; one redo brings back only the first, "a|".
  RunTable({
      {"a run of typing is one step", "ab|", then({Type("c"), Type("d"), Type("\n"), Type("e"), undo(1)}), "ab|"},
      {"a caret move ends the run", "|", then({Type("a"), Type("b"), moveTo(0, 1), Type("x"), Type("y"), undo(1)}),
       "a|b"},
      {"a paste is its own step", "|", then({Type("ab"), Insert("P\nQ"), Type("c"), undo(1)}), "abP\nQ|"},
      {"a paste, undone", "|", then({Type("ab"), Insert("P\nQ"), Type("c"), undo(2)}), "ab|"},
      {"each backspace is one step", "abc|", then({kBackspace, kBackspace, undo(1)}), "ab|"},
      {"typing after a backspace is a new run", "abc|", then({kBackspace, Type("xy"), undo(1)}), "ab|"},
      {"typing over a selection brings it back", "a^bc|d", then({Type("x"), Type("y"), undo(1)}), "a^bc|d"},
      {"overwritten characters come back", "|abcd", then({Overwrite("X"), Overwrite("Y"), undo(1)}), "|abcd"},
      {"a deleted selection over lines comes back", "a^b\nc\nd|e", then({kDelete, undo(1)}), "a^b\nc\nd|e"},
      {"redo puts the run back", "|", then({Type("a"), Type("b"), undo(1), redo}), "ab|"},
      {"redo after two undos, one at a time", "|", then({Type("a"), moveTo(0, 0), Insert("\n"), undo(2), redo}), "a|"},
      {"an edit after undo drops the redo", "|", then({Type("a"), undo(1), Type("b"), redo}), "b|"},
      {"undo with nothing to undo", "ab|", undo(3), "ab|"},
  });
}

TEST(LineBuffer, ModifiedFollowsUndoBackToTheSavedPoint) {
  TLineBuffer b = Buffer(QStringLiteral("|"));
  b.Type(QStringLiteral("a"));
  b.Type(QStringLiteral("b"));
  EXPECT_TRUE(b.IsModified());
  // Both letters belong to one run, so a single undo leads back to the loaded text.
  b.Undo();
  EXPECT_FALSE(b.IsModified()) << "typing undone: as loaded";
  b.Redo();
  EXPECT_TRUE(b.IsModified());

  // Saved here: typing on starts a new step, and undoing it comes back to clean.
  b.SetModified(false);
  // This letter must not join the run "ab" from before the save; if it did, one undo would go past
  // the saved text to the empty one.
  b.Type(QStringLiteral("c"));
  EXPECT_TRUE(b.IsModified());
  b.Undo();
  EXPECT_EQ(b.Text(), QStringLiteral("ab"));
  EXPECT_FALSE(b.IsModified());
  b.Undo();
  EXPECT_TRUE(b.IsModified()) << "before the saved point";
  b.Redo();
  EXPECT_FALSE(b.IsModified());

  // Undone past the saved point and edited anew: the saved text cannot come back.
  b.Undo();
  // The new typing drops the redo step that led to "ab". The undo after it gives the empty text,
  // which is not what was saved, so the buffer counts as modified there and after the redo too.
  b.Type(QStringLiteral("x"));
  b.Undo();
  EXPECT_TRUE(b.IsModified());
  b.Redo();
  EXPECT_TRUE(b.IsModified());

  b.SetModified(true);
  EXPECT_TRUE(b.IsModified());
  b.SetModified(false);
  // Clearing the history keeps the current text as the saved one: the buffer stays unmodified
  // though no step is left.
  b.ClearHistory();
  EXPECT_FALSE(b.IsModified());
  EXPECT_FALSE(b.CanUndo());
}

TEST(LineBuffer, SelectedTextAndTextBetween) {
  const TLineBuffer b = Buffer(QStringLiteral("ab^c\nde\nf|g"));
  EXPECT_EQ(b.SelectedText(), QStringLiteral("c\nde\nf"));
  // The ends may come in either order; here the later one is given first.
  EXPECT_EQ(b.TextBetween({2, 1}, {0, 2}), QStringLiteral("c\nde\nf"));
  EXPECT_EQ(b.TextBetween({1, 0}, {1, 2}), QStringLiteral("de"));
  // From the end of one line to the start of the next there is only the break between them.
  EXPECT_EQ(b.TextBetween({0, 3}, {1, 0}), QStringLiteral("\n"));
}

TEST(LineBuffer, WordBoundaries) {
  struct TWordCase {
    const char* name;
    QString marked;
    std::function<TTextPos(const TLineBuffer&)> find;
    QString expected;  // the buffer with the caret where the boundary is
  };
  auto left = [](const TLineBuffer& b) { return b.WordLeft(b.Caret()); };
  auto right = [](const TLineBuffer& b) { return b.WordRight(b.Caret()); };
  // A step to the right passes one run of like characters and the blanks behind it: from "Hello|,
  // world" it passes the comma and the blank and stops before "world". Letters, punctuation,
  // hiragana, katakana and kanji form separate runs. A line's end is a stop of its own, so
  // crossing to the next line takes a step.
  const std::vector<TWordCase> cases = {
      {"right skips the word and the blanks after it", "|Hello, world", right, "Hello|, world"},
      {"right from punctuation", "Hello|, world", right, "Hello, |world"},
      {"right at the line's end goes to the next line", "ab|\ncd", right, "ab\n|cd"},
      {"right at the end stays", "ab|", right, "ab|"},
      {"left skips blanks and the word before", "Hello, world|", left, "Hello, |world"},
      {"left from a word's middle", "Hello, wor|ld", left, "Hello, |world"},
      {"left at a line's start goes to the previous line's end", "ab\n|cd", left, "ab|\ncd"},
      {"kana and kanji are words of their own", "これは|ペンです", right, "これはペン|です"},
      {"hiragana run", "|これはペン", right, "これは|ペン"},
      {"kanji before kana", "漢字です|", left, "漢字|です"},
  };
  for (const TWordCase& c : cases) {
    TLineBuffer b = Buffer(c.marked);
    // Moving the caret to the boundary found lets Marked show it in the notation of the table.
    b.SetCaret(c.find(b));
    EXPECT_EQ(Marked(b), c.expected) << c.name;
  }
}

TEST(LineBuffer, WordAtSelectsTheRunUnderThePlace) {
  struct TCase {
    const char* name;
    QString marked;
    QString word;
  };
  // Blanks are a run like letters, so a place among three of them selects all three. At the end of
  // a line the run before it is taken, and an empty line gives an empty range.
  const std::vector<TCase> cases = {
      {"inside a word", "This is a pe|n.", "pen"},
      {"on its first letter", "This |is", "is"},
      {"at the line's end, the last word", "pen.|", "."},
      {"in Japanese text", "これはペ|ンです", "ペン"},
      {"on blanks", "a |  b", "   "},
      {"an empty line", "ab\n|\ncd", ""},
  };
  for (const TCase& c : cases) {
    const TLineBuffer b = Buffer(c.marked);
    const auto [from, to] = b.WordAt(b.Caret());
    EXPECT_EQ(b.TextBetween(from, to), c.word) << c.name;
  }
}

TEST(LineBuffer, ChangedLinesAndRevisionFollowEdits) {
  TLineBuffer b = Buffer(QStringLiteral("a\nb|\nc"));
  const quint64 before = b.Revision();
  b.Insert(QStringLiteral("1\n2\n3"));
  EXPECT_GT(b.Revision(), before);
  EXPECT_EQ(b.ChangedLines(), std::make_pair(1, 3));
  const quint64 typed = b.Revision();
  b.SetCaret({0, 0});
  EXPECT_EQ(b.Revision(), typed) << "a caret move changes no text";
}

TEST(LineBuffer, UndoingEveryStepOfRandomEditsGivesBackTheText) {
  // Random typing, pastes, deletions, selections and undos on a short text; all undone, it
  // is the text loaded again; all redone, the text at the end.
  const std::vector<QString> pieces = {QStringLiteral("a"),    QStringLiteral("\n"),    QStringLiteral("xy\nz"),
                                       QStringLiteral("ペン"), QStringLiteral("\r\nq"), QStringLiteral("\U0001F600"),
                                       QStringLiteral("\t"),   QStringLiteral("\n\n")};
  for (unsigned seed = 1; seed <= 5; ++seed) {
    unsigned state = seed;
    auto next = [&state](int n) {
      // A small generator with a fixed seed, so that a failing run can be repeated. The unsigned
      // arithmetic wraps by definition, and the upper bits are used because the low ones of such a
      // generator repeat quickly. The bound n has to be above zero.
      state = state * 1103515245u + 12345u;
      return static_cast<int>((state >> 16) % static_cast<unsigned>(n));
    };
    auto anyPlace = [&](const TLineBuffer& b) {
      const int line = next(b.LineCount());
      // The + 1 lets the place be the end of the line, and Clamp moves it if it falls inside a
      // surrogate pair.
      return b.Clamp({line, next(static_cast<int>(b.Line(line).size()) + 1)});
    };
    TLineBuffer b;
    const QString start = QStringLiteral("one two\nthree\n\nfour");
    b.SetText(start);
    for (int step = 0; step < 400; ++step) {
      // Two of the nine numbers stand for typing, so it comes up twice as often as each other
      // action.
      switch (next(9)) {
        case 0:
        case 1: b.Type(pieces[next(static_cast<int>(pieces.size()))]); break;
        case 2: b.Insert(pieces[next(static_cast<int>(pieces.size()))]); break;
        case 3: b.DeleteBackward(); break;
        case 4: b.DeleteForward(); break;
        case 5: b.Select(anyPlace(b), anyPlace(b)); break;
        case 6: b.SetOverwrite(!b.Overwrite()); break;
        case 7: b.Undo(); break;
        case 8: b.Redo(); break;
      }
      // A valid place is left alone by Clamp, so equality shows that it lies in the text and
      // splits no pair.
      ASSERT_EQ(b.Clamp(b.Caret()), b.Caret()) << "seed " << seed << " step " << step;
      ASSERT_EQ(b.Clamp(b.Anchor()), b.Anchor()) << "seed " << seed << " step " << step;
    }
    while (b.CanRedo()) b.Redo();
    // The random steps may stop with some of them undone, so everything is redone first; only then
    // is this the text that the last redo has to give back.
    const QString end = b.Text();
    while (b.CanUndo()) b.Undo();
    EXPECT_EQ(b.Text(), start) << "seed " << seed;
    // The loaded state is the saved point here, as nothing marks a later one during the run.
    EXPECT_FALSE(b.IsModified()) << "seed " << seed;
    while (b.CanRedo()) b.Redo();
    EXPECT_EQ(b.Text(), end) << "seed " << seed;
  }
}

// Offsets into the joined text, as a screen reader counts them, and back.
TEST(LineBuffer, OffsetsCountLineBreaksAsOneCharacter) {
  TLineBuffer b;
  // An empty line, a surrogate pair (two units), CR LF ending a line.
  b.SetText(QStringLiteral("ab\r\n\n\U0001F600x\ncd"));
  const QString joined = b.Text();
  // Ten characters: two and a break, the break of the empty line, three units and a break, and two
  // more. The CR LF counts once.
  ASSERT_EQ(b.CharacterCount(), joined.size());
  const struct {
    const char* name;
    TTextPos pos;
    int offset;
  } rows[] = {
      {"start", {0, 0}, 0},         {"end of the first line", {0, 2}, 2}, {"the empty line", {1, 0}, 3},
      {"after the pair", {2, 2}, 6}, {"end of the pair's line", {2, 3}, 7}, {"the text's end", {3, 2}, 10},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // The pair's line starts at offset 4 and the pair takes 4 and 5, so the place behind it is 6.
    // The next checks go the opposite way and compare with a plain cut of the joined text.
    EXPECT_EQ(b.OffsetOf(row.pos), row.offset);
    EXPECT_EQ(b.PosAtOffset(row.offset), row.pos);
    EXPECT_EQ(b.TextBetween({0, 0}, row.pos), joined.left(row.offset));
  }
  // Outside the text: clamped; inside a pair: never split.
  EXPECT_EQ(b.PosAtOffset(-4), (TTextPos{0, 0}));
  EXPECT_EQ(b.PosAtOffset(99), (TTextPos{3, 2}));
  // A line that does not exist counts as the end of the text, here offset 10.
  EXPECT_EQ(b.OffsetOf({7, 0}), 10);
  // Offset 5 lies between the halves of the pair. The check leaves open to which side the place
  // moves.
  EXPECT_NE(b.PosAtOffset(5), (TTextPos{2, 1}));
  TLineBuffer empty;
  EXPECT_EQ(empty.CharacterCount(), 0);
  // With no text at all, an offset beyond the end still gives the one place there is.
  EXPECT_EQ(empty.PosAtOffset(3), (TTextPos{0, 0}));
}

}  // namespace
