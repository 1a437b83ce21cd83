// The typing judge: keys in, then position, typed part, display row, lamp, cues and record.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <functional>

#include "drillfixture.h"

namespace {

// The texts as the learner reads them, spelled out here so that a changed text fails.
const QString kNextPromptText = QStringLiteral("[Space]キーで繰り返し  [Enter]キーで次の問題");
const QString kLastPromptText = QStringLiteral("最後の問題です。　[Space]キーで繰り返し");

// Cue names as the test player logs them: Touch for an accepted key, Error for a wrong one, Next
// for the key that finishes a sentence. The finishing key plays Next instead of Touch, so "Go."
// gives Touch, Touch, Next.
const QString kT = QStringLiteral("Touch.wav");
const QString kE = QStringLiteral("Error.wav");
const QString kN = QStringLiteral("Next.wav");

// One row of the judge table: settings and keys going in, then the state expected once the last
// key is judged. charPos counts from 1 and names the next letter to type, so it is one more than
// the length of typed; a finished four-letter sentence leaves it at 5.
struct KeyCase {
  const char* name;
  std::string english;
  bool caseSensitive;
  bool englishShown;
  std::string keys;
  int charPos;
  std::string typed;
  QString display;  // the English row after the keys; with the mask, U+3000 stands for untyped
  bool keyError;
  QStringList cues;
  std::string record;      // the first problem's practice record in FLines afterwards
  bool completed;
};

// GoogleTest finds this overload by argument lookup and prints the case name in failure messages;
// without it the struct would be dumped as raw bytes.
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

// Builds the hidden row: the letters already typed, then blanks up to the sentence length.
// Masked("T", 4) is T and three blanks. length must not be smaller than the shown part.
QString Masked(const QString& shown, int length) { return shown + QString(length - shown.size(), QChar(0x3000)); }

class JudgeTable : public DrillFixture, public ::testing::WithParamInterface<KeyCase> {};

// Runs one row against a fresh lesson. The settings go in before Load because the first problem is
// already drawn by the load, masked or not according to englishShown.
TEST_P(JudgeTable, KeysGiveStateCuesAndRecord) {
  const KeyCase& c = GetParam();
  settings.SetCaseSensitive(c.caseSensitive ? 1 : 0);
  host.englishShown = c.englishShown;
  // The second problem keeps the first from being the last one and gives the final check a
  // neighbouring record that must stay empty.
  Load({{QStringLiteral("一番目の問題です。"), c.english, ""}, {QStringLiteral("二番目です。"), "Second.", ""}});
  Type(c.keys);
  EXPECT_EQ(drill.FProblemIndex, 0);
  EXPECT_EQ(drill.FCharPos, c.charPos);
  EXPECT_EQ(drill.FTyped, c.typed);
  EXPECT_EQ(drill.FDisplayText, c.display);
  EXPECT_EQ(drill.FKeyError, c.keyError);
  EXPECT_EQ(player.played, c.cues);
  EXPECT_EQ(Record(0), c.record);
  EXPECT_EQ(drill.FCompleted, c.completed);
  // In this table the completed flag and the waiting flag must agree: both are set by the
  // finishing key and both are clear again once a repeat has begun.
  EXPECT_EQ(drill.FAwaitingNext, c.completed);
  EXPECT_EQ(Record(1), "");
}

// Case folding applies to letters alone, and the row shows the sentence's own letter, not the key
// pressed. A wrong key moves nothing: in "Txh" T leads to position 2, x lights the lamp and stays
// at 2, h puts the lamp out and leads to 3. When the sentence itself ends in a blank, the third
// key of "Go " counts the run and starts the next one in a single step, hence record 1, position 1
// and no Next cue.
INSTANTIATE_TEST_SUITE_P(
    Keys, JudgeTable,
    ::testing::Values(
        KeyCase{"LowerCaseFoldedShowsSentenceLetter", "This", false, false, "t", 2, "T", Masked("T", 4), false, {kT}, "", false},
        KeyCase{"LowerCaseWrongWhenCaseSensitive", "This", true, false, "t", 1, "", Masked("", 4), true, {kE}, "", false},
        KeyCase{"UpperForLowerFolded", "this", false, true, "THIS", 5, "this", "this", false, {kT, kT, kT, kN}, "1,0,0,0,0", true},
        KeyCase{"FullStopMustMatch", "a.1 b", false, true, "a,", 2, "a", "a.1 b", true, {kT, kE}, "", false},
        KeyCase{"DigitMustMatch", "a.1 b", false, true, "a.l", 3, "a.", "a.1 b", true, {kT, kT, kE}, "", false},
        KeyCase{"BlankMustMatch", "a.1 b", false, true, "a.1_", 4, "a.1", "a.1 b", true, {kT, kT, kT, kE}, "", false},
        // Bytes 0x20 apart that are not letters are different characters.
        KeyCase{"BracketIsNotBrace", "a[1]", false, true, "A{", 2, "a", "a[1]", true, {kT, kE}, "", false},
        KeyCase{"AtIsNotBackquote", "@x", false, true, "`", 1, "", "@x", true, {kE}, "", false},
        KeyCase{"DigitIsNotControl", "1x", false, true, "\x11", 1, "", "1x", true, {kE}, "", false},
        KeyCase{"BackspaceTakesNothingBack", "This", false, false, "Th\b", 3, "Th", Masked("Th", 4), true, {kT, kT, kE}, "", false},
        KeyCase{"TabIsWrong", "This", false, false, "T\t", 2, "T", Masked("T", 4), true, {kT, kE}, "", false},
        KeyCase{"EscapeIsWrong", "This", false, false, "T\x1b", 2, "T", Masked("T", 4), true, {kT, kE}, "", false},
        KeyCase{"EnterInsideIsWrong", "This", false, false, "T\r", 2, "T", Masked("T", 4), true, {kT, kE}, "", false},
        KeyCase{"WrongKeyLightsLamp", "This", false, false, "Tx", 2, "T", Masked("T", 4), true, {kT, kE}, "", false},
        KeyCase{"RightKeyAfterWrongOne", "This", false, false, "Txh", 3, "Th", Masked("Th", 4), false, {kT, kE, kT}, "", false},
        KeyCase{"FinishingCountsAndWritesAtOnce", "Go.", false, false, "go.", 4, "Go.", "Go.", false, {kT, kT, kN}, "1,0,0,0,0", true},
        KeyCase{"LetterAfterEndDoesNothing", "Go.", false, false, "Go.xy", 4, "Go.", "Go.", false, {kT, kT, kN}, "1,0,0,0,0", true},
        KeyCase{"WrongKeysAfterEndAreSilent", "Go.", false, false, "Go.\b\t", 4, "Go.", "Go.", false, {kT, kT, kN}, "1,0,0,0,0", true},
        KeyCase{"FinalBlankRestartsAtOnce", "Go ", false, false, "Go ", 1, "", Masked("", 3), false, {kT, kT}, "1,0,0,0,0", false},
        KeyCase{"SpaceRepeatsAndCountsAgain", "Go.", false, false, "Go. Go.", 4, "Go.", "Go.", false, {kT, kT, kN, kT, kT, kN}, "2,0,0,0,0", true}),
    [](const ::testing::TestParamInfo<KeyCase>& param) { return std::string(param.param.name); });

class JudgeTest : public DrillFixture {};

// The blank between the words is masked too, so four bytes give four dots and the word lengths
// stay hidden. After "a " two dots are left, and the typed part holds the sentence's capital A.
TEST_F(JudgeTest, DottedMaskHidesEveryByteAlike) {
  settings.SetMaskChar(u'\u30FB');
  host.englishShown = false;
  Load({{QStringLiteral("問題です。"), "A b.", ""}});
  EXPECT_EQ(drill.FDisplayText, QStringLiteral("・・・・"));
  Type("a ");
  EXPECT_EQ(drill.FDisplayText, QStringLiteral("A ・・"));
  EXPECT_EQ(drill.TypedText(), QStringLiteral("A "));
}

// Each of these katakana is a single byte in Shift_JIS and takes one typing position, so one
// accepted byte leads from 1 to 2. The bytes lie above 0x7F and are negative where char is signed;
// the comparison has to work for them as well.
TEST_F(JudgeTest, HalfWidthKatakanaIsJudgedAndShownAsItself) {
  Load({{QStringLiteral("カナです。"), "\xB1\xB2", ""}});  // ｱｲ
  EXPECT_EQ(drill.FDisplayText, QStringLiteral("ｱｲ"));
  drill.TypeCharacter('\xB1');
  EXPECT_EQ(drill.FCharPos, 2);
  EXPECT_EQ(drill.TypedText(), QStringLiteral("ｱ"));
}

// The return value tells whether the drill keeps the key. After the end a letter is swallowed
// without effect, while Enter moves on and is still passed along.
TEST_F(JudgeTest, EnterAfterEndMovesOn) {
  Load({{QStringLiteral("一番目です。"), "Go.", "3,0,1,0,0"}, {QStringLiteral("二番目です。"), "Next one.", "4,1,0,0,0"}});
  Type("Go.");
  EXPECT_EQ(host.prompt, kNextPromptText);
  EXPECT_TRUE(drill.TypeCharacter('x'));
  EXPECT_FALSE(drill.TypeCharacter('\r'));  // Enter goes on to the focused control
  EXPECT_EQ(drill.FProblemIndex, 1);
  EXPECT_EQ(drill.FEnglish, "Next one.");
  EXPECT_EQ(drill.FCharPos, 1);
  EXPECT_FALSE(drill.FCompleted);
  // The figures now come from the second problem's own record, not from the finished one, whose
  // count went from 3 to 4 when its last key was typed.
  EXPECT_EQ(drill.Figures, (TFigures{4, 1, 0, 0, 0}));
  EXPECT_EQ(host.prompt, QString());
  EXPECT_EQ(Record(0), "4,0,1,0,0");
}

// Enter on the last problem has nowhere to go: it draws the edge note and leaves the problem
// finished. The record stays at 1, so Enter does not count the run a second time.
TEST_F(JudgeTest, EnterAfterEndOfLastProblemStays) {
  Load({{QStringLiteral("一番目です。"), "Go.", ""}});
  Type("Go.");
  EXPECT_EQ(host.prompt, kLastPromptText);
  log.clear();
  Type("\r");
  EXPECT_EQ(drill.FProblemIndex, 0);
  EXPECT_TRUE(drill.FLastProblem);
  EXPECT_TRUE(log.contains(QStringLiteral("edge 最後の問題です。")));
  // The last prompt is drawn again over the note.
  EXPECT_EQ(host.prompt, kLastPromptText);
  EXPECT_EQ(Record(0), "1,0,0,0,0");
}

// Finishing adds one to the first figure and must carry the other four through as they are, signs
// included: -3 becomes -2, while 7 and -8 are written back unchanged.
TEST_F(JudgeTest, NegativeAndReservedFiguresSurvivePractice) {
  Load({{QStringLiteral("問題です。"), "Go.", "-3,2,1,7,-8"}});
  Type("Go.");
  EXPECT_EQ(Record(0), "-2,2,1,7,-8");
}

TEST_F(JudgeTest, NoCueAtAllWithSoundOff) {
  settings.SetSoundOn(0);
  Load({{QStringLiteral("問題です。"), "Go.", ""}});
  // These keys would otherwise raise all three cues: g and o a Touch, x and Backspace an Error,
  // the full stop a Next.
  Type("gx\bo.");
  EXPECT_TRUE(drill.FCompleted);
  EXPECT_TRUE(player.played.isEmpty());
}

// With the error wave missing the wrong x is simply silent, and the clicks for g and o still come.
// The lamp is out at the end because the o after it was right.
TEST_F(JudgeTest, RightKeysClickWithoutErrorWave) {
  player.missing.insert(kE);
  Load({{QStringLiteral("問題です。"), "Go on.", ""}});
  Type("gxo");
  EXPECT_FALSE(drill.FKeyError);
  EXPECT_EQ(player.played, (QStringList{kT, kT}));
}

// The finishing key does not fall back to the Touch cue when its own wave is missing: two clicks
// remain for three keys, and the problem still counts as completed.
TEST_F(JudgeTest, MissingNextWaveLeavesFinishSilent) {
  player.missing.insert(kN);
  Load({{QStringLiteral("問題です。"), "Go.", ""}});
  Type("Go.");
  EXPECT_EQ(player.played, (QStringList{kT, kT}));
  EXPECT_TRUE(drill.FCompleted);
}

TEST_F(JudgeTest, ReadAfterPlaysCueThenSpeaksAfterThePause) {
  host.readAfter = true;
  Load({{QStringLiteral("問題です。"), "Go.", ""}});
  QElapsedTimer clock;
  Type("Go");
  // Started before the finishing key, so the measured time includes the whole pause. Started after
  // it, the time spent handling the key would be lost and a correct pause could measure too short.
  clock.start();
  Type(".");
  EXPECT_EQ(log.filter(QStringLiteral("play")).last(), QStringLiteral("play Next.wav"));
  // The key handler must return before anything is spoken; until then the reading is only marked
  // as pending.
  EXPECT_EQ(host.speakCount, 0);
  EXPECT_TRUE(drill.ReadAfterPending());

  // The pause runs on a timer, so the test has to turn an event loop. The poll leaves it soon
  // after the speech, and the guard ends it after five seconds so that a missing reading fails the
  // test instead of hanging it.
  QEventLoop loop;
  QTimer guard;
  guard.setSingleShot(true);
  QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
  guard.start(5000);
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
    if (host.speakCount > 0) loop.quit();
  });
  poll.start(5);
  loop.exec();
  ASSERT_EQ(host.speakCount, 1);
  EXPECT_GE(clock.elapsed(), TDrill::kReadAfterDelayMs);
  // Cue, then speech, and nothing in between.
  const qsizetype next = log.lastIndexOf(QStringLiteral("play Next.wav"));
  EXPECT_EQ(log.indexOf(QStringLiteral("speak")), next + 1);
}

TEST_F(JudgeTest, ReadAfterDisabledOnlyPlaysTheCue) {
  host.readAfter = false;  // down but disabled reads as not active
  Load({{QStringLiteral("問題です。"), "Go.", ""}});
  Type("Go.");
  EXPECT_EQ(player.played.last(), kN);
  EXPECT_FALSE(drill.ReadAfterPending());
  EXPECT_EQ(host.speakCount, 0);
}

// Enter must not lose a pending reading. It is carried out within the key itself, before the move,
// because afterwards the current sentence would be the next problem's.
TEST_F(JudgeTest, LeavingDuringThePauseReadsTheFinishedSentenceFirst) {
  host.readAfter = true;
  Load({{QStringLiteral("一番目です。"), "Go.", ""}, {QStringLiteral("二番目です。"), "Two.", ""}});
  Type("Go.");
  log.clear();
  Type("\r");
  EXPECT_FALSE(drill.ReadAfterPending());
  ASSERT_EQ(host.speakCount, 1);
  // Spoken while the finished problem was still current, then the next one is shown.
  EXPECT_EQ(log.first(), QStringLiteral("speak"));
  EXPECT_EQ(drill.FProblemIndex, 1);
}

// Whatever the learner presses during the pause, the reading never starts sooner
// than the pause after the cue.
TEST_F(JudgeTest, KeysDuringThePauseNeverShortenIt) {
  // Ways to interrupt the pause: keys that leave or repeat the problem, a display toggle and a
  // direct flush. Each one may speak at once or leave it to the timer, but in both cases no
  // earlier than the delay allows.
  const struct {
    const char* name;
    std::function<void(TDrill&)> press;
  } keys[] = {
      {"enter", [](TDrill& d) { d.TypeCharacter('\r'); }},
      {"space", [](TDrill& d) { d.TypeCharacter(' '); }},
      {"f7", [](TDrill& d) { d.HandleKey(Qt::Key_F7, Qt::NoModifier); }},
      {"f8", [](TDrill& d) { d.HandleKey(Qt::Key_F8, Qt::NoModifier); }},
      {"display_toggle", [](TDrill& d) { d.ShownChanged(false); }},
      {"flush_before_a_line", [](TDrill& d) { d.FlushReadAfter(); }},
  };
  for (const auto& k : keys) {
    SCOPED_TRACE(k.name);
    host.readAfter = true;
    Load({{QStringLiteral("一番目です。"), "Go.", ""}, {QStringLiteral("二番目です。"), "Two.", ""}});
    // The fixture lives through all the rounds, so the count of the previous round has to be
    // cleared or the wait below would end at once.
    host.speakCount = 0;
    Type("Go");
    QElapsedTimer clock;
    clock.start();
    Type(".");
    ASSERT_TRUE(drill.ReadAfterPending());
    k.press(drill);
    // Read at the key, or later by the pause's own timer.
    QElapsedTimer waited;
    waited.start();
    while (host.speakCount == 0 && waited.elapsed() < 2000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_GE(host.speakCount, 1);
    EXPECT_GE(clock.elapsed(), TDrill::kReadAfterDelayMs);
  }
}

// Unlike Enter, a reset discards the pending reading. The flag is checked besides the count, since
// a reading still pending could be spoken later by the timer.
TEST_F(JudgeTest, ResetDuringThePauseDropsTheReading) {
  host.readAfter = true;
  Load({{QStringLiteral("問題です。"), "Go.", ""}});
  Type("Go.");
  drill.ResetDrill();
  EXPECT_FALSE(drill.ReadAfterPending());
  EXPECT_EQ(host.speakCount, 0);
}

// Without a lesson the judge returns false for letters and Enter alike, so the focused control
// still gets them, and it neither moves the position nor plays or draws anything.
TEST_F(JudgeTest, KeysAreUntouchedWithoutLesson) {
  EXPECT_FALSE(drill.TypeCharacter('a'));
  EXPECT_FALSE(drill.TypeCharacter('\r'));
  EXPECT_EQ(drill.FCharPos, 1);
  EXPECT_TRUE(player.played.isEmpty());
  EXPECT_TRUE(log.isEmpty());
}

// One key press as Qt delivers it, with the byte the judge should receive; nullopt means that the
// press is no typing key and is not judged.
struct KeyByteCase {
  int key;
  Qt::KeyboardModifiers modifiers;
  QString text;
  std::optional<char> byte;
};

// A press counts when its text becomes exactly one Shift_JIS byte. The half-width kana passes as
// 0xB1; the full-width one takes two bytes and "ab" is two characters, so both are refused. Alt
// blocks even a plain letter, and Delete is refused although its text is a single character,
// whereas Ctrl combinations arrive as control bytes and are then judged.
TEST(KeyPressByte, MapsKeyTextsToBytes) {
  const std::vector<KeyByteCase> cases = {
      {Qt::Key_A, Qt::NoModifier, QStringLiteral("a"), 'a'},
      {Qt::Key_A, Qt::ShiftModifier, QStringLiteral("A"), 'A'},
      {Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), '\r'},
      {Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"), '\b'},
      {Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"), '\x1b'},
      {Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"), '\t'},
      // Shift+Tab comes without text from the window system, but it is still a Tab.
      {Qt::Key_Backtab, Qt::ShiftModifier, QString(), '\t'},
      {Qt::Key_Backtab, Qt::ShiftModifier | Qt::AltModifier, QString(), std::nullopt},
      {Qt::Key_A, Qt::ControlModifier, QStringLiteral("\x01"), '\x01'},
      {Qt::Key_Delete, Qt::NoModifier, QStringLiteral("\x7f"), std::nullopt},
      {Qt::Key_A, Qt::AltModifier, QStringLiteral("a"), std::nullopt},
      {Qt::Key_F2, Qt::NoModifier, QString(), std::nullopt},
      {Qt::Key_unknown, Qt::NoModifier, QStringLiteral("ｱ"), '\xB1'},
      {Qt::Key_unknown, Qt::NoModifier, QStringLiteral("あ"), std::nullopt},
      {Qt::Key_unknown, Qt::NoModifier, QStringLiteral("ab"), std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(KeyPressByte(c.key, c.modifiers, c.text), c.byte) << c.text.toStdString();
}

}  // namespace
