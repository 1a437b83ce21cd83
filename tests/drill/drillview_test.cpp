// The drill display: colours and places in the picture of the paint box.

#include <QExposeEvent>
#include <QFile>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include "drill/drillview.h"
#include "drillfixture.h"
#include "viewhost.h"

namespace {

const QColor kWhite(255, 255, 255);
const QColor kBlack(0, 0, 0);
const QColor kSilver(192, 192, 192);
const QColor kGrey(128, 128, 128);
const QColor kBlue(0, 0, 255);
const QColor kYellow(255, 255, 0);
const QColor kRed(255, 0, 0);


int Count(const QImage& image, const QRect& area, const QColor& colour) {
  int n = 0;
  const QRect inside = area.intersected(image.rect());
  for (int y = inside.top(); y <= inside.bottom(); ++y)
    for (int x = inside.left(); x <= inside.right(); ++x)
      if (image.pixelColor(x, y) == colour) ++n;
  return n;
}

class DrillViewTest : public ShownDrillTest {
 protected:
  void SetUp() override { ShowView(u'\u3000', GothicFontName()); }
  const QImage& Picture() const { return view.Picture(); }
  QRect LampBox(const QPoint& place, const QString& text) const {
    const QFontMetrics m(TDrillView::LampFont());
    return {place, QSize(m.horizontalAdvance(text), m.height())};
  }
  QRect DrillBox(const QPoint& place, const QString& text) const {
    const QFontMetrics m(TDrillView::DrillFont(settings));
    return {place, QSize(m.horizontalAdvance(text), m.height())};
  }
};

TEST_F(DrillViewTest, NameOfThePaintBox) { EXPECT_EQ(view.objectName(), QStringLiteral("PaintBox1")); }

TEST_F(DrillViewTest, CheckedLampYellowOnBlueAfterToggle) {
  Load({{QStringLiteral("問題です。"), "This is a pen.", ""}});
  const QRect box = LampBox(TDrillView::kCheckedPlace, QStringLiteral("Checked"));
  EXPECT_GT(Count(Picture(), box, kSilver), 0);
  EXPECT_EQ(Count(Picture(), box, kBlue), 0);
  drill.HandleKey(Qt::Key_F5, Qt::NoModifier);
  EXPECT_GT(Count(Picture(), box, kBlue), box.width() * box.height() / 2);
  EXPECT_GT(Count(Picture(), box, kYellow), 0);
  EXPECT_EQ(Count(Picture(), box, kWhite), 0);
  // Only its own box: the pixel just past it stays white.
  EXPECT_EQ(Picture().pixelColor(box.right() + 1, box.center().y()), kWhite);
  drill.HandleKey(Qt::Key_F5, Qt::NoModifier);
  EXPECT_EQ(Count(Picture(), box, kBlue), 0);
  EXPECT_GT(Count(Picture(), box, kSilver), 0);
}

TEST_F(DrillViewTest, KeyErrorLampYellowOnRedUntilRightKey) {
  Load({{QStringLiteral("問題です。"), "This is a pen.", ""}});
  const QRect box = LampBox(TDrillView::kKeyErrorPlace, QStringLiteral("Key Error"));
  Type("x");
  EXPECT_GT(Count(Picture(), box, kRed), box.width() * box.height() / 2);
  EXPECT_GT(Count(Picture(), box, kYellow), 0);
  Type("T");
  EXPECT_EQ(Count(Picture(), box, kRed), 0);
  EXPECT_GT(Count(Picture(), box, kSilver), 0);
}

TEST_F(DrillViewTest, TypedPartSilverRestBlackBarUnderNext) {
  Load({{QStringLiteral("問題です。"), "This is a pen.", ""}});
  const QFontMetrics m(TDrillView::DrillFont(settings));
  const int h = m.height();
  // The bar under the first character.
  EXPECT_EQ(Picture().pixelColor(19, 60 + h), kGrey);
  Type("This");
  const QRect typed = DrillBox(TDrillView::kEnglishPlace, QStringLiteral("This"));
  const QRect rest(typed.right() + 1, typed.top(), m.horizontalAdvance(QStringLiteral(" is a pen.")), h);
  EXPECT_GT(Count(Picture(), typed, kSilver), 10);
  EXPECT_EQ(Count(Picture(), typed, kBlack), 0);
  EXPECT_GT(Count(Picture(), rest, kBlack), 10);
  const int w = m.horizontalAdvance(QStringLiteral("This"));
  for (int x = 15 + w; x < 23 + w; ++x) EXPECT_EQ(Picture().pixelColor(x, 60 + h), kGrey) << x;
  EXPECT_EQ(Picture().pixelColor(15 + w + 4, 60 + h + 3), kWhite);
  // The bar moved on: nothing left where it stood.
  EXPECT_EQ(Picture().pixelColor(19, 60 + h), kWhite);
}

TEST_F(DrillViewTest, MaskedRowShowsOnlyTheBarAndTypedLetters) {
  Load({{QStringLiteral("問題です。"), "This is a pen.", ""}});
  host.englishShown = false;
  drill.ShownChanged(true);
  const QFontMetrics m(TDrillView::DrillFont(settings));
  const QRect row(15, 55, 400, m.height());
  EXPECT_EQ(Count(Picture(), row, kBlack), 0);
  EXPECT_EQ(Count(Picture(), row, kSilver), 0);
  Type("Th");
  EXPECT_GT(Count(Picture(), row, kSilver), 0);
  EXPECT_EQ(Count(Picture(), row, kBlack), 0);
}

TEST_F(DrillViewTest, JapaneseAbsentWhileEnglishKeepsItsRow) {
  Load({{QStringLiteral("これはペンです。"), "This is a pen.", ""}});
  const QRect japanese = DrillBox(TDrillView::kJapanesePlace, QStringLiteral("これはペンです。"));
  const QRect english = DrillBox(TDrillView::kEnglishPlace, QStringLiteral("This is a pen."));
  EXPECT_GT(Count(Picture(), japanese, kBlack), 10);
  host.japaneseShown = false;
  drill.ShownChanged(false);
  EXPECT_GT(Count(Picture(), english, kBlack), 10);
  // Nothing of the row above y 55.
  EXPECT_EQ(Count(Picture(), QRect(15, 20, english.width(), 35), kBlack), 0);
}

TEST_F(DrillViewTest, SpeechNotesOnlyWithoutLessonAndSpeech) {
  const QFontMetrics m(TDrillView::DrillFont(settings));
  const QRect far(250, 30, 200, 2 * m.height() + 2);
  view.PaintDrill();
  EXPECT_GT(Count(Picture(), far, kBlack), 10);
  host.speechAvailable = true;
  view.PaintDrill();
  EXPECT_EQ(Count(Picture(), far, kBlack), 0);
  host.speechAvailable = false;
  Load({{QStringLiteral("問題です。"), "Go.", ""}});
  EXPECT_EQ(Count(Picture(), far, kBlack), 0);
}

TEST_F(DrillViewTest, EdgeMessageLastsUntilFullRepaint) {
  Load({{QStringLiteral("問題です。"), "Go.", ""}});
  const QRect note = LampBox(TDrillView::kPromptPlace, QStringLiteral("最後の問題です。"));
  EXPECT_EQ(Count(Picture(), note, kBlack), 0);
  drill.NextProblem();
  EXPECT_GT(Count(Picture(), note, kBlack), 10);
  // Our own small draws keep it.
  Type("x");
  EXPECT_GT(Count(Picture(), note, kBlack), 10);
  // Any paint the window system asks for redraws everything.
  const QImage grabbed = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(Count(grabbed, note, kBlack), 0);
  EXPECT_EQ(Count(Picture(), note, kBlack), 0);
}

TEST_F(DrillViewTest, UncoveredWindowDrawsTheDisplayAfresh) {
  Load({{QStringLiteral("問題です。"), "Go.", ""}});
  const QRect note = LampBox(TDrillView::kPromptPlace, QStringLiteral("最後の問題です。"));
  drill.NextProblem();
  ASSERT_GT(Count(Picture(), note, kBlack), 10);
  // The window system reports the window shown again (uncovered, restored).
  QExposeEvent exposed{QRegion(view.rect())};
  QCoreApplication::sendEvent(view.windowHandle(), &exposed);
  QCoreApplication::processEvents();
  EXPECT_EQ(Count(Picture(), note, kBlack), 0);
  EXPECT_GT(Count(Picture(), DrillBox(TDrillView::kEnglishPlace, QStringLiteral("Go.")), kBlack), 10);
}

TEST_F(DrillViewTest, PromptPlaceShowsOlderLongerTextPastShorterOne) {
  Load({{QStringLiteral("問題です。"), "Go.", ""}});
  Type("Go.");
  const QRect shortNote = LampBox(TDrillView::kPromptPlace, QStringLiteral("最初の問題です。"));
  const QRect tail(shortNote.right() + 1, shortNote.top(), 60, shortNote.height());
  EXPECT_GT(Count(Picture(), tail, kBlack), 10);
  drill.PreviousProblem();
  EXPECT_GT(Count(Picture(), tail, kBlack), 10);
  Type(" ");  // repeat: full repaint
  EXPECT_EQ(Count(Picture(), tail, kBlack), 0);
  EXPECT_EQ(Count(Picture(), shortNote, kBlack), 0);
}

TEST_F(DrillViewTest, NextPromptAfterFinishedSentence) {
  Load({{QStringLiteral("問題です。"), "Go.", ""}, {QStringLiteral("二番目です。"), "Two.", ""}});
  const QRect prompt = LampBox(TDrillView::kPromptPlace, drilltexts::kNextPrompt);
  Type("Go");
  EXPECT_EQ(Count(Picture(), prompt, kBlack), 0);
  Type(".");
  EXPECT_GT(Count(Picture(), prompt, kBlack), 20);
  // The whole sentence grey, the bar after its end.
  const QRect row = DrillBox(TDrillView::kEnglishPlace, QStringLiteral("Go."));
  EXPECT_EQ(Count(Picture(), row, kBlack), 0);
  const QFontMetrics m(TDrillView::DrillFont(settings));
  EXPECT_EQ(Picture().pixelColor(15 + m.horizontalAdvance(QStringLiteral("Go.")) + 4, 60 + m.height()), kGrey);
}

TEST_F(DrillViewTest, ScreenShowsThePicture) {
  Load({{QStringLiteral("問題です。"), "This is a pen.", "0,0,1,0,0"}});
  Type("Thx");
  const QImage grabbed = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(grabbed.size(), Picture().size());
  EXPECT_EQ(grabbed, Picture().convertToFormat(QImage::Format_RGB32));
  EXPECT_GT(Count(grabbed, LampBox(TDrillView::kCheckedPlace, QStringLiteral("Checked")), kBlue), 0);
}

// Keys put only what changed on the screen: after each, the screen holds exactly the
// picture a full repaint draws (read from the window system, not by a new paint).
TEST_F(DrillViewTest, ScreenFollowsThePictureKeyByKey) {
  Load({{QStringLiteral("問題です。"), "Type me, then go on.", ""}});
  QScreen* screen = view.screen();
  ASSERT_NE(screen, nullptr);
  const std::string keys = "Tyxpe me, tqhen go on.";
  for (std::size_t i = 0; i < keys.size(); ++i) {
    drill.TypeCharacter(keys[i]);
    QCoreApplication::processEvents();
    const QImage shown = screen->grabWindow(view.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), Picture().size()) << "after key " << i;
    ASSERT_EQ(shown, Picture().convertToFormat(QImage::Format_RGB32)) << "after key " << i << " '" << keys[i] << "'";
  }
}

}  // namespace

namespace {

// A sentence far longer than the display shows exactly what its visible start shows:
// only that start is measured and drawn, whatever the length.
TEST_F(DrillViewTest, LongSentencesDrawLikeTheirVisibleStart) {
  QString japanese;
  while (japanese.size() < 100000) japanese += QStringLiteral("長い日本語の文です。");
  std::string english;
  while (english.size() < 100000) english += "A long English sentence. ";
  auto pictureAfterTyping = [&](const QString& ja, const std::string& en) {
    Load({{ja, en, ""}});
    Type(en.substr(0, 30));
    return Picture().copy();
  };
  const QImage whole = pictureAfterTyping(japanese, english);
  // 400 characters reach well past the 640-pixel display in either language.
  const QImage start = pictureAfterTyping(japanese.left(400), english.substr(0, 400));
  EXPECT_TRUE(whole == start);
}

}  // namespace

namespace {

// A typed key draws only its cell and the bar; whatever the row shows, the picture and
// the screen after every key are the ones a display drawing everything afresh shows.
TEST_F(DrillViewTest, KeysDrawOnlyTheirCellYetMatchAFullRepaint) {
  using Row = TDrillView::TSpokenRow;
  struct Case {
    const char* name;
    bool englishShown;
    char16_t mask;
    int fontSize;
    bool japaneseShown;
    Row spoken;  // a word of the row it names lit while typing
    const char* keys;  // '^' asks for a hint
    bool fast;  // every right key takes the short way
  };
  const Case cases[] = {
      {"English shown, wrong keys, to the last key", true, u'\u3000', 12, true, Row::None, "Tyxpe me, tqhen go on.", true},
      {"English masked by blanks", false, u'\u3000', 12, true, Row::None, "Tyxpe me, then go on.", true},
      {"English masked by visible marks", false, u'\uFF0A', 12, true, Row::None, "Type mxe, then go on.", true},
      {"Spoken English word under the typing", true, u'\u3000', 12, true, Row::English, "Type me, thxen go on.", true},
      {"Spoken Japanese word", true, u'\u3000', 12, true, Row::Japanese, "Type me, then go on.", true},
      {"Hints between keys", true, u'\u3000', 12, true, Row::None, "Ty^^thxen ^on.", true},
      {"Japanese hidden", true, u'\u3000', 12, false, Row::None, "Type me, then go on.", true},
      {"Large font reaching the Japanese row", true, u'\u3000', 40, true, Row::None, "Type me, tqhen go on.", false},
  };
  QScreen* screen = view.screen();
  ASSERT_NE(screen, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    settings.SetMaskChar(c.mask);
    settings.SetFontSize(c.fontSize);
    host.englishShown = c.englishShown;
    host.japaneseShown = c.japaneseShown;
    view.ClearSpokenWord();
    Load({{QStringLiteral("これは問題です。"), "Type me, then go on.", ""}});
    if (c.spoken == Row::English) view.SetSpokenWord(Row::English, 5, 3);  // "me,"
    if (c.spoken == Row::Japanese) view.SetSpokenWord(Row::Japanese, 3, 2);
    const int fullBefore = view.FullPictures();
    for (const char* k = c.keys; *k; ++k) {
      if (*k == '^')
        drill.GiveHint();
      else
        drill.TypeCharacter(*k);
      QCoreApplication::processEvents();
      TDrillView fresh(drill);
      fresh.resize(view.size());
      fresh.SetSpokenWord(view.SpokenWord().Row, view.SpokenWord().Start, view.SpokenWord().Length);
      fresh.PaintDrill();
      const QImage expected = fresh.Picture().convertToFormat(QImage::Format_RGB32);
      const int at = static_cast<int>(k - c.keys);
      ASSERT_EQ(Picture().convertToFormat(QImage::Format_RGB32), expected) << "after key " << at << " '" << *k << "'";
      const QImage onScreen = screen->grabWindow(view.winId()).toImage().convertToFormat(QImage::Format_RGB32);
      ASSERT_EQ(onScreen, expected) << "on the screen after key " << at << " '" << *k << "'";
    }
    ASSERT_TRUE(drill.Finished());
    if (c.fast) {
      EXPECT_EQ(view.FullPictures(), fullBefore);
    } else {
      EXPECT_GT(view.FullPictures(), fullBefore);
    }
  }
}

}  // namespace

namespace {

// On X the display reaches the server as plain image requests: a picture in memory
// shared with the server would make every key wait for the server's reply before it
// draws over the part the last key put there.
TEST_F(DrillViewTest, OnXNoPictureIsSharedWithTheServer) {
  if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "not on X";
  Load({{QStringLiteral("問題です。"), "Type me.", ""}});
  Type("Typ");
  QCoreApplication::processEvents();
  QFile maps(QStringLiteral("/proc/self/maps"));
  ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
  const QByteArray mapped = maps.readAll();
  ASSERT_FALSE(mapped.isEmpty());
  // The server's segments: made by the server and handed over, or made by the client.
  for (const char* segment : {"/memfd:xorg", "/SYSV"}) EXPECT_FALSE(mapped.contains(segment)) << segment;
}

}  // namespace
