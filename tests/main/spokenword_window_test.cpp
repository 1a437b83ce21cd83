// The word being heard in the main window: lit in the drill's English row or Japanese
// sentence and in the Listen & Read memo, moved by the bookmarks, kept by pause, sent
// back by resume and gone when reading stops.
#include <QTextCursor>

#include "drill/drillview.h"
#include "main/speechwindow.h"
#include "main/spokenwordadapter.h"
#include "support/mainwindowparts.h"

namespace {

using Row = TDrillView::TSpokenRow;

// The lit word of the drill display as row, start and length.
std::tuple<Row, int, int> DrillLight(const TfrmMain& w) {
  const auto& s = View(w)->SpokenWord();
  return {s.Row, s.Start, s.Length};
}

// The text lit in the memo, or nothing.
QString MemoLight(const TfrmMain& w) {
  const QList<QTextEdit::ExtraSelection> lit = Memo(w)->extraSelections();
  if (lit.isEmpty()) return QStringLiteral("<none>");
  return lit.front().cursor.selectedText();
}

// Whether the drill's picture shows the light's colour in a box.
bool LitIn(const TfrmMain& w, const QRect& box) {
  const QImage& picture = View(w)->Picture();
  const qreal ratio = picture.devicePixelRatio();
  for (int y = box.top(); y <= box.bottom(); ++y)
    for (int x = box.left(); x <= box.right(); ++x)
      if (picture.pixelColor(QPoint(static_cast<int>(x * ratio), static_cast<int>(y * ratio))) ==
          TDrillView::SpokenWordColour())
        return true;
  return false;
}

class SpokenWordWriteTest : public SpeechWindowTest {
 protected:
  void Raise(std::initializer_list<int> marks) {
    for (int m : marks) speech.State.RaiseBookmark(m);
  }
};

TEST_F(SpokenWordWriteTest, TheEnglishRowLightsEachWordAsItIsHeard) {
  OpenLesson();
  w->show();
  w->SpeakCurrent();
  EXPECT_EQ(DrillLight(*w), std::make_tuple(Row::None, 0, 0));
  const QRect row(15, 55, 400, 20);
  EXPECT_FALSE(LitIn(*w, row));
  Raise({0});
  EXPECT_EQ(DrillLight(*w), std::make_tuple(Row::English, 0, 4));
  EXPECT_TRUE(LitIn(*w, row));
  const std::vector<std::tuple<Row, int, int>> words = {
      {Row::English, 5, 2}, {Row::English, 8, 1}, {Row::English, 10, 4}, {Row::None, 0, 0}};
  for (int mark = 1; mark <= 4; ++mark) {
    Raise({mark});
    EXPECT_EQ(DrillLight(*w), words[static_cast<std::size_t>(mark - 1)]) << mark;
  }
  Raise({10000});
  EXPECT_FALSE(LitIn(*w, row));
}

TEST_F(SpokenWordWriteTest, TheJapaneseSentenceWhenItIsReadAndNothingForAProblemLeft) {
  OpenLesson();
  Button(*w, "ToolButton2")->trigger();  // read Japanese
  w->SpeakCurrent();
  Raise({0});
  EXPECT_EQ(DrillLight(*w), std::make_tuple(Row::Japanese, 0, 3));  // これは
  Raise({3});
  EXPECT_EQ(DrillLight(*w), std::make_tuple(Row::Japanese, 3, 2));  // ペン
  // Speech goes on while the learner moves to the next problem: its words are not
  // lit on the new one.
  Button(*w, "ToolButton7")->trigger();  // 進む
  Raise({5});
  EXPECT_EQ(DrillLight(*w), std::make_tuple(Row::None, 0, 0));
}

class SpokenWordListenReadTest : public SpokenWordWriteTest {
 protected:
  void ConfigureSettings() override {
    settings.SetActivePage(TPage::ListenRead);
    settings.SetRewindAmount(2);
  }
  void SetCaret(int position) {
    QTextCursor cursor = Memo(*w)->textCursor();
    cursor.setPosition(position);
    Memo(*w)->setTextCursor(cursor);
  }
};

TEST_F(SpokenWordListenReadTest, TheMemoLightsTheWordFollowsPauseAndResumeAndClearsOnStop) {
  Memo(*w)->setPlainText(QStringLiteral("One two.\nThree four five."));
  SetCaret(12);
  Button(*w, "ToolButton33")->trigger();  // read all
  Raise({0});
  EXPECT_EQ(MemoLight(*w), QStringLiteral("One"));
  Raise({1, 2, 3});
  EXPECT_EQ(MemoLight(*w), QStringLiteral("four"));
  ASSERT_FALSE(Button(*w, "ToolButton24")->isChecked());
  Button(*w, "ToolButton24")->trigger();  // down: pause; the word stays
  EXPECT_EQ(MemoLight(*w), QStringLiteral("four"));
  Button(*w, "ToolButton24")->trigger();  // up: resume two words back
  EXPECT_EQ(MemoLight(*w), QStringLiteral("two."));
  Raise({1, 2});
  EXPECT_EQ(MemoLight(*w), QStringLiteral("Three"));
  Button(*w, "ToolButton34")->trigger();  // stop
  EXPECT_EQ(MemoLight(*w), QStringLiteral("<none>"));
  EXPECT_EQ(DrillLight(*w), std::make_tuple(Row::None, 0, 0));

  // From the caret in "Three": the reading starts at the blank before "two.".
  SetCaret(11);
  Button(*w, "ToolButton35")->trigger();
  Raise({0});
  ASSERT_EQ(MemoLight(*w), QStringLiteral("two."));
  EXPECT_EQ(w->SpokenWord()->MemoSpan(), (TSpokenSpan{4, 4}));
  Raise({1});
  EXPECT_EQ(MemoLight(*w), QStringLiteral("Three"));
  Raise({4, 10000});
  EXPECT_EQ(MemoLight(*w), QStringLiteral("<none>"));
}

}  // namespace
