// The drill area on the accessibility bus: what a screen reader reads of it.
#include <QAccessible>
#include <QTest>

#include "drill/drillaccessible.h"
#include "drill/drillview.h"
#include "drillfixture.h"
#include "viewhost.h"

namespace {

// Text() asks for the interface anew at every call, so a test reads the drill as it stands after
// its latest key. Both helpers tolerate a missing interface, with a null pointer or an empty
// string.
class DrillAccessibleTest : public ShownDrillTest {
 protected:
  // The mask is a visible circle, so hidden characters can be counted in the text that is read
  // out.
  void SetUp() override { ShowView(u'\u25cf'); }
  QAccessibleTextInterface* Text() {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&view);
    return iface ? iface->textInterface() : nullptr;
  }
  QString AllText() {
    QAccessibleTextInterface* t = Text();
    return t ? t->text(0, t->characterCount()) : QString();
  }
};

TEST_F(DrillAccessibleTest, TheAreaIsAReadOnlyTextWithAName) {
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&view);
  ASSERT_NE(iface, nullptr);
  EXPECT_EQ(iface->object(), &view);
  EXPECT_EQ(iface->role(), QAccessible::EditableText);
  EXPECT_TRUE(iface->state().readOnly);
  EXPECT_FALSE(iface->text(QAccessible::Name).isEmpty());
  ASSERT_NE(iface->textInterface(), nullptr);
  // Nothing can be selected in the drill.
  EXPECT_EQ(iface->textInterface()->selectionCount(), 0);
}

// The lines as the learner sees them, and the caret before the next character to type.
TEST_F(DrillAccessibleTest, TextAndCaretFollowTheDrill) {
  // The rows build on one another: each act starts from the state the row before it left, so their
  // order matters.
  Load({{QStringLiteral("問題です。"), "Go on.", ""}, {QStringLiteral("次です。"), "Next.", ""}});
  const QString japanese = QStringLiteral("問題です。\n");
  // Five characters and the line break make 6, the offset where the English row starts while the
  // Japanese line is shown.
  const int rowStart = static_cast<int>(japanese.size());
  const struct {
    const char* name;
    std::function<void()> act;
    QString text;
    int caret;
  } rows[] = {
      {"a new problem", [] {}, japanese + "Go on.", rowStart},
      {"typed in part", [&] { Type("Go"); }, japanese + "Go on.", rowStart + 2},
      {"a wrong key moves nothing", [&] { Type("x"); }, japanese + "Go on.", rowStart + 2},
      {"the English row masked but the typed part",
       [&] {
         // The host's flags must change before ShownChanged, which has the drill take them up.
         // Typing starts over there: "Go" is typed again and the caret stands at 6 + 2, not
         // further on.
         host.englishShown = false;
         drill.ShownChanged(true);
         Type("Go");
       },
       japanese + QStringLiteral("Go\u25cf\u25cf\u25cf\u25cf"), rowStart + 2},
      {"the Japanese sentence hidden",
       [&] {
         // The Japanese line goes together with its line break, so the English row begins at 0.
         // All six characters of "Go on.", the blank included, become circles.
         host.japaneseShown = false;
         drill.ShownChanged(false);
       },
       QStringLiteral("\u25cf\u25cf\u25cf\u25cf\u25cf\u25cf"), 0},
      {"finished: the prompt follows the row",
       [&] {
         host.japaneseShown = true;
         host.englishShown = true;
         drill.ShownChanged(true);
         Type("Go on.");
       },
       japanese + "Go on.\n" + drilltexts::kNextPrompt, rowStart + 6},
  };
  // With the Japanese line hidden the text is 6 long, so the piece asked for at 6 to 8 starts at
  // its end and must come back empty.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    row.act();
    ASSERT_NE(Text(), nullptr);
    EXPECT_EQ(AllText(), row.text);
    EXPECT_EQ(Text()->characterCount(), row.text.size());
    EXPECT_EQ(Text()->cursorPosition(), row.caret);
    // The reader asks for pieces too.
    EXPECT_EQ(Text()->text(rowStart, rowStart + 2), row.text.mid(rowStart, 2));
  }
}

// The lamps are listed in a fixed order, not the order they lit: Key Error comes on first, yet
// Checked is read before it. A right key puts out Key Error alone.
TEST_F(DrillAccessibleTest, LitLampsAreTheDescription) {
  Load({{QStringLiteral("問題です。"), "Go.", ""}});
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&view);
  ASSERT_NE(iface, nullptr);
  EXPECT_EQ(iface->text(QAccessible::Description), QString());
  Type("x");
  EXPECT_EQ(iface->text(QAccessible::Description), QStringLiteral("Key Error"));
  drill.HandleKey(Qt::Key_F5, Qt::NoModifier);
  EXPECT_EQ(iface->text(QAccessible::Description), QStringLiteral("Checked Key Error"));
  Type("G");
  EXPECT_EQ(iface->text(QAccessible::Description), QStringLiteral("Checked"));
}

// Boxes are in screen coordinates, hence mapToGlobal. "Go on." fills offsets 0 to 5 of its row, so
// offset 6 has no box.
TEST_F(DrillAccessibleTest, CharacterBoxesLieOnTheEnglishRow) {
  Load({{QStringLiteral("問題です。"), "Go on.", ""}});
  const int rowStart = static_cast<int>(QStringLiteral("問題です。\n").size());
  const QRect first = Text()->characterRect(rowStart);
  const QRect second = Text()->characterRect(rowStart + 1);
  ASSERT_TRUE(first.isValid());
  EXPECT_EQ(first.topLeft(), view.mapToGlobal(TDrillView::kEnglishPlace));
  EXPECT_EQ(second.left(), first.left() + QFontMetrics(TDrillView::DrillFont(settings)).horizontalAdvance(QLatin1Char('G')));
  EXPECT_FALSE(Text()->characterRect(rowStart + 6).isValid()) << "past the row";
}

}  // namespace
