// Loading, leaving and moving through a lesson; the status texts and the function keys.

#include <QDir>
#include <cerrno>
#include <cstring>

#include "shared/appdir.h"
#include "shared/atomicfile.h"

#include "drillfixture.h"

namespace {

// The texts as the learner reads them, spelled out here so that a changed text fails.
const QString kLoadErrorText = QStringLiteral("ファイルロード中のエラー\r\n指定されたファイルをロードできませんでした。\r\n付属のエディタで書式チェックを行ってください。");
const QString kLastPromptText = QStringLiteral("最後の問題です。　[Space]キーで繰り返し");
// Ends in a line break, so the path follows directly. The load text has none, and the tests below
// add one before each detail.
const QString kSaveErrorText = QStringLiteral("練習記録を保存できませんでした。\r\n");

class NavigationTest : public DrillFixture {
 protected:
  // Numbers every part of a problem so that a mix-up shows. Problem 2 gets "Sentence 2." and the
  // record "2,20,0,0,0", so both its practice count and its hint count differ from those of its
  // neighbours.
  std::vector<TProblemText> Problems(int count) {
    std::vector<TProblemText> problems;
    for (int k = 1; k <= count; ++k)
      problems.push_back({QStringLiteral("問題%1です。").arg(k), "Sentence " + std::to_string(k) + ".",
                          std::to_string(k) + "," + std::to_string(k * 10) + ",0,0,0"});
    return problems;
  }
};

TEST_F(NavigationTest, LoadShowsFirstProblemAndCaption) {
  const QString path = WriteLesson(Problems(3));
  drill.LoadLesson(path);
  EXPECT_TRUE(messenger.texts.isEmpty());
  EXPECT_EQ(host.caption, QStringLiteral("Vantolo ") + path);
  EXPECT_EQ(drill.FProblemIndex, 0);
  EXPECT_EQ(drill.FEnglish, "Sentence 1.");
  EXPECT_EQ(drill.FJapanese, QStringLiteral("問題1です。"));
  EXPECT_EQ(drill.FDisplayText, QStringLiteral("Sentence 1."));
  // The position is shown counted from 1, while FProblemIndex counts from 0.
  EXPECT_EQ(host.status[0], QStringLiteral(" 1 / 3 問"));
  EXPECT_EQ(host.status[1], QStringLiteral("練習回数 : 1  ヒント回数 : 10"));
  EXPECT_FALSE(drill.FLastProblem);
  EXPECT_EQ(drill.FLesson.FLessonFileName, path);
}

TEST_F(NavigationTest, FailedLoadReportsCheckTextAndResets) {
  // A lesson is opened first, so that the checks below show the failed load emptying it rather
  // than finding the drill empty from the start.
  Load(Problems(2));
  const QString path = folder.write(QStringLiteral("empty.txt"), "\r\n\r\n");
  log.clear();
  drill.LoadLesson(path);
  ASSERT_EQ(messenger.texts.size(), 1);
  EXPECT_EQ(messenger.icons[0], MsgIcon::Error);
  // The check's own sentence follows after an empty line. It appears because the file could be
  // read but held no problem; a file that is not there gives the load text alone.
  EXPECT_EQ(messenger.texts[0], kLoadErrorText + QStringLiteral("\r\n\r\nこのファイルには表示できる問題がありません。"));
  EXPECT_FALSE(drill.HasLesson());
  EXPECT_TRUE(drill.FLesson.FOrder.empty());
  EXPECT_EQ(host.caption, QStringLiteral("Vantolo "));
  EXPECT_TRUE(log.contains(QStringLiteral("repaint")));
}

TEST_F(NavigationTest, MissingFileReportsLoadTextAlone) {
  drill.LoadLesson(folder.file(QStringLiteral("nowhere.txt")));
  ASSERT_EQ(messenger.texts.size(), 1);
  EXPECT_EQ(messenger.texts[0], kLoadErrorText);
  EXPECT_FALSE(drill.HasLesson());
}

TEST_F(NavigationTest, PositionTextOfShuffledLesson) {
  host.shuffle = true;
  Load(Problems(10));
  drill.NextProblem();
  drill.NextProblem();
  EXPECT_EQ(host.status[0], QStringLiteral(" 3 / 10 問"));
  // The third in drill order, wherever it stands in the file.
  const auto line = static_cast<std::size_t>(drill.FLesson.FOrder[2].LineIndex);
  EXPECT_NE(line, 6u);
  EXPECT_EQ(drill.FEnglish, drill.FLesson.FLines[line + 1]);
  const int k = static_cast<int>(line / 3) + 1;
  EXPECT_EQ(host.status[1], QStringLiteral("練習回数 : %1  ヒント回数 : %2").arg(k).arg(k * 10));
}

// Moving past either end keeps the index and draws a note. FLastProblem is set on arriving at the
// last problem, not on trying to go beyond it, and stepping back clears it.
TEST_F(NavigationTest, EdgesKeepPositionAndDrawTheirNote) {
  Load(Problems(2));
  drill.PreviousProblem();
  EXPECT_EQ(drill.FProblemIndex, 0);
  EXPECT_EQ(log.last(), QStringLiteral("edge 最初の問題です。"));
  drill.NextProblem();
  EXPECT_EQ(drill.FProblemIndex, 1);
  EXPECT_TRUE(drill.FLastProblem);
  EXPECT_EQ(host.status[0], QStringLiteral(" 2 / 2 問"));
  log.clear();
  drill.NextProblem();
  EXPECT_EQ(drill.FProblemIndex, 1);
  // Comparing the whole log shows that the failed move draws its note and nothing else: no repaint
  // and no new status.
  EXPECT_EQ(log, (QStringList{QStringLiteral("edge 最後の問題です。")}));
  drill.PreviousProblem();
  EXPECT_EQ(drill.FProblemIndex, 0);
  EXPECT_FALSE(drill.FLastProblem);
}

TEST_F(NavigationTest, PromptPlaceIsNeverClearedOnItsOwn) {
  Load(Problems(1));
  Type("Sentence 1.");
  EXPECT_EQ(host.prompt, kLastPromptText);
  log.clear();
  // A shorter note covers only its own width: the end of the longer prompt still shows.
  drill.PreviousProblem();
  EXPECT_EQ(host.prompt, QStringLiteral("最初の問題です。　[Space]キーで繰り返し"));
  drill.NextProblem();
  // Both notes are eight characters long, so each replaces just the first eight of the prompt and
  // the part about the Space key stays behind them.
  EXPECT_EQ(host.prompt, QStringLiteral("最後の問題です。　[Space]キーで繰り返し"));
  EXPECT_FALSE(log.contains(QStringLiteral("paint")));
  Type(" ");  // repeat: a full repaint
  EXPECT_EQ(host.prompt, QString());
}

// Each button draws its own note, and NextProblem must not take the empty lesson for its last
// problem.
TEST_F(NavigationTest, WithoutLessonButtonsDrawNoLessonNote) {
  drill.NextProblem();
  drill.PreviousProblem();
  EXPECT_EQ(log, (QStringList{QStringLiteral("edge 問題が読み込まれていません。"),
                              QStringLiteral("edge 問題が読み込まれていません。")}));
  EXPECT_FALSE(drill.FLastProblem);
}

// Ctrl+C is in the list as well: without a lesson it is not consumed, so the focused control can
// still use it to copy.
TEST_F(NavigationTest, FunctionKeysDoNothingWithoutLesson) {
  for (int key : {Qt::Key_F2, Qt::Key_F3, Qt::Key_F4, Qt::Key_F5, Qt::Key_F7, Qt::Key_F8, Qt::Key_C}) {
    EXPECT_FALSE(drill.HandleKey(key, key == Qt::Key_C ? Qt::ControlModifier : Qt::NoModifier));
  }
  EXPECT_TRUE(log.isEmpty());
  EXPECT_TRUE(messenger.texts.isEmpty());
}

// The function keys act and still return false, so the key travels on. Shift, Ctrl and Alt make no
// difference to them, and F6 has no action: the log holds the two readings alone.
TEST_F(NavigationTest, FunctionKeysWithLesson) {
  Load(Problems(3));
  EXPECT_FALSE(drill.HandleKey(Qt::Key_F8, Qt::ShiftModifier | Qt::ControlModifier));
  EXPECT_EQ(drill.FProblemIndex, 1);
  EXPECT_FALSE(drill.HandleKey(Qt::Key_F7, Qt::NoModifier));
  EXPECT_EQ(drill.FProblemIndex, 0);
  log.clear();
  drill.HandleKey(Qt::Key_F3, Qt::NoModifier);
  drill.HandleKey(Qt::Key_F4, Qt::AltModifier);
  drill.HandleKey(Qt::Key_F6, Qt::NoModifier);
  EXPECT_EQ(log, (QStringList{QStringLiteral("speak japanese"), QStringLiteral("speak english")}));
  drill.HandleKey(Qt::Key_F5, Qt::NoModifier);
  EXPECT_EQ(drill.Figures[2], 1);
  // F5 writes the check mark into the record at once, without waiting for the sentence to be
  // finished; the practice and hint counts stay at 1 and 10.
  EXPECT_EQ(Record(0), "1,10,1,0,0");
}

// F2 obeys the state of the hint button, Ctrl+C does not. A hint supplies the rest of the word
// with the blank after it, so the first one gives "Sentence " and counts 10 up to 11, and the
// second gives "1." and finishes the problem.
TEST_F(NavigationTest, HintKeys) {
  Load(Problems(1));
  host.hintEnabled = false;
  EXPECT_FALSE(drill.HandleKey(Qt::Key_F2, Qt::NoModifier));
  EXPECT_EQ(drill.FCharPos, 1);
  // Ctrl+C ignores the hint button and is consumed.
  EXPECT_TRUE(drill.HandleKey(Qt::Key_C, Qt::ControlModifier));
  EXPECT_EQ(drill.FTyped, "Sentence ");
  EXPECT_EQ(drill.Figures[1], 11);
  // Only with exactly Ctrl held.
  EXPECT_FALSE(drill.HandleKey(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier));
  EXPECT_FALSE(drill.HandleKey(Qt::Key_C, Qt::NoModifier));
  EXPECT_EQ(drill.FTyped, "Sentence ");
  host.hintEnabled = true;
  drill.HandleKey(Qt::Key_F2, Qt::NoModifier);
  EXPECT_EQ(drill.FTyped, "Sentence 1.");
  EXPECT_TRUE(drill.FCompleted);
}

// A hint is first counted in Figures only. The toggle starts the problem again from its record, so
// the count falls from 11 back to 10 and the record never sees the hint.
TEST_F(NavigationTest, EnglishToggleRestartsAndDropsUnwrittenHint) {
  Load(Problems(2));
  Type("Sen");
  drill.GiveHint();
  EXPECT_EQ(drill.Figures[1], 11);
  host.englishShown = false;
  // The argument tells which display was switched: true for the English, false for the Japanese.
  // The English one also sets the hint button, which is enabled exactly while the sentence is
  // hidden.
  drill.ShownChanged(true);
  EXPECT_TRUE(host.hintEnabled);
  EXPECT_EQ(drill.FCharPos, 1);
  EXPECT_EQ(drill.FTyped, "");
  // Eleven blanks, one for each character of "Sentence 1.", with the inner blank and the full stop
  // included.
  EXPECT_EQ(drill.FDisplayText, QString(11, QChar(0x3000)));
  EXPECT_EQ(drill.Figures[1], 10);
  EXPECT_EQ(Record(0), "1,10,0,0,0");
  host.englishShown = true;
  drill.ShownChanged(true);
  EXPECT_FALSE(host.hintEnabled);
  EXPECT_EQ(drill.FDisplayText, QStringLiteral("Sentence 1."));
}

TEST_F(NavigationTest, JapaneseToggleRestartsAndSpeaksWhenReadingFirst) {
  Load(Problems(2));
  // Set after the load, so that the single reading counted below can only come from the toggle.
  host.readFirst = true;
  // With the English shown, the other toggle would switch this off; that it stays on proves the
  // Japanese one leaves the button alone.
  host.hintEnabled = true;
  Type("Sen");
  drill.ShownChanged(false);
  EXPECT_TRUE(host.hintEnabled);  // only "英文表示" touches the hint button
  EXPECT_EQ(drill.FCharPos, 1);
  EXPECT_EQ(host.speakCount, 1);
  // The problem is drawn before it is spoken.
  EXPECT_LT(log.lastIndexOf(QStringLiteral("paint")), log.indexOf(QStringLiteral("speak")));
}

// The button follows the display setting even with no lesson open, but there is no problem to
// restart, so nothing is drawn or spoken.
TEST_F(NavigationTest, ToggleWithoutLessonOnlySetsHintButton) {
  host.englishShown = false;
  drill.ShownChanged(true);
  EXPECT_TRUE(host.hintEnabled);
  EXPECT_TRUE(log.isEmpty());
  EXPECT_TRUE(messenger.texts.isEmpty());
}

// The second problem, some typed letters and a check mark give the reset something to clear in
// each place. The order counts too: the reading is cleared first, and the repaint comes last, when
// the state is already empty.
TEST_F(NavigationTest, ResetEmptiesEverything) {
  Load(Problems(2));
  drill.NextProblem();
  Type("Sen");
  drill.ToggleCheck();
  log.clear();
  drill.ResetDrill();
  EXPECT_EQ(log.first(), QStringLiteral("clear reading"));
  EXPECT_EQ(log.last(), QStringLiteral("repaint"));
  EXPECT_FALSE(drill.HasLesson());
  EXPECT_TRUE(drill.FLesson.FOrder.empty());
  EXPECT_TRUE(drill.FLesson.FLessonFileName.isEmpty());
  EXPECT_EQ(drill.FProblemIndex, 0);
  EXPECT_EQ(drill.FCharPos, 1);
  EXPECT_TRUE(drill.FEnglish.empty() && drill.FTyped.empty());
  EXPECT_TRUE(drill.FJapanese.isEmpty() && drill.FDisplayText.isEmpty());
  EXPECT_EQ(host.status[0], QString());
  EXPECT_EQ(host.status[1], QString());
  EXPECT_EQ(host.caption, QStringLiteral("Vantolo "));
  EXPECT_EQ(drill.Figures, (TFigures{0, 0, 0, 0, 0}));
  EXPECT_FALSE(drill.FKeyError || drill.FLastProblem || drill.FAwaitingNext || drill.FCompleted);
}

// A reset zeroes the practice count, hint count and check mark. The last two figures are left as
// the problem's record gave them.
TEST_F(NavigationTest, ResetKeepsReservedFigures) {
  Load({{QStringLiteral("問題です。"), "Go.", "1,2,1,7,9"}});
  drill.ResetDrill();
  EXPECT_EQ(drill.Figures, (TFigures{0, 0, 0, 7, 9}));
}

// The file is written in Shift_JIS with CRLF line ends. Only the typed problem's count has moved,
// from 1 to 2; the second problem goes back as it was read.
TEST_F(NavigationTest, SaveWritesPracticeBack) {
  const QString path = Load(Problems(2));
  Type("Sentence 1.");
  EXPECT_TRUE(drill.SaveLesson());
  EXPECT_TRUE(messenger.texts.isEmpty());
  EXPECT_EQ(folder.read(QStringLiteral("lesson.txt")),
            Sjis(QStringLiteral("問題1です。")) + "\r\nSentence 1.\r\n2,10,0,0,0\r\n" + Sjis(QStringLiteral("問題2です。")) +
                "\r\nSentence 2.\r\n2,20,0,0,0\r\n");
}

TEST_F(NavigationTest, FailedSaveNamesTheFile) {
  const QString path = Load(Problems(1));
  // A folder where the lesson file was: the file cannot be replaced.
  ASSERT_TRUE(QFile::remove(path));
  ASSERT_TRUE(QDir().mkpath(path + QStringLiteral("/inside")));
  EXPECT_FALSE(drill.SaveLesson());
  ASSERT_EQ(messenger.texts.size(), 1);
  EXPECT_EQ(messenger.icons[0], MsgIcon::Error);
  // Compares the beginning only, because the reason that follows is the system's own text for this
  // failure.
  EXPECT_TRUE(messenger.texts[0].startsWith(kSaveErrorText + path)) << messenger.texts[0].toStdString();
  // The lesson stays open after a failed save, so the practice is still in memory and the save can
  // be tried again.
  EXPECT_TRUE(drill.HasLesson());
}

// A full disk, as the write reports it just before its rename.
struct FullDisk {
  // The hook is global and a non-zero result makes the write fail with that errno. The destructor
  // removes it, so the object's scope marks exactly which writes fail; outliving the test, it
  // would break later ones.
  FullDisk() { atomicfile::SetBeforeRenameHook([](const QString&) { return ENOSPC; }); }
  ~FullDisk() { atomicfile::SetBeforeRenameHook(nullptr); }
  // Builds the reason from the same errno, so the expected message fits the system's language.
  static QString Reason() { return QString::fromLocal8Bit(std::strerror(ENOSPC)); }
};

TEST_F(NavigationTest, SaveOnAFullDiskNamesTheFileAndTheReasonAndKeepsTheOldFile) {
  const QString path = Load(Problems(1));
  const std::string before = folder.read(QStringLiteral("lesson.txt"));
  Type("Sentence 1.");
  {
    FullDisk full;
    EXPECT_FALSE(drill.SaveLesson());
  }
  ASSERT_EQ(messenger.texts.size(), 1);
  EXPECT_EQ(messenger.texts[0], kSaveErrorText + path + QStringLiteral("\r\n") + FullDisk::Reason());
  // The failure comes before the rename, so the lesson file still has its old bytes and not a
  // half-written version.
  EXPECT_EQ(folder.read(QStringLiteral("lesson.txt")), before);
  EXPECT_TRUE(drill.HasLesson());
}

TEST_F(NavigationTest, BackupOnAFullDiskRefusesTheLoadAndSaysWhy) {
  const QString path = WriteLesson(Problems(2));
  // An older backup is put there first, so the test can see that the failed write did not damage
  // it.
  folder.write(QStringLiteral("Backup.bak"), "earlier backup");
  {
    FullDisk full;
    drill.LoadLesson(path);
  }
  ASSERT_EQ(messenger.texts.size(), 1);
  // Loading writes the backup before it opens the lesson, and without a backup there is no lesson.
  // The message names the backup file, since that is the one that could not be written.
  EXPECT_EQ(messenger.texts[0], kLoadErrorText + QStringLiteral("\r\n") + appdir::BackupFile() +
                                    QStringLiteral("\r\n") + FullDisk::Reason());
  EXPECT_EQ(folder.read(QStringLiteral("Backup.bak")), "earlier backup");
  EXPECT_FALSE(drill.HasLesson());
}

TEST_F(NavigationTest, FileOverTheSizeLimitIsRefusedWithAMessage) {
  const QString path = folder.write(QStringLiteral("huge.txt"), "");
  {
    QFile file(path);
    // One byte above the limit is the smallest size that must be refused.
    ASSERT_TRUE(file.resize(textrules::kMaxTextFileBytes + 1));  // sparse: nothing is written
  }
  drill.LoadLesson(path);
  ASSERT_EQ(messenger.texts.size(), 1);
  EXPECT_EQ(messenger.texts[0], kLoadErrorText + QStringLiteral("\r\n") + path + QStringLiteral("\r\n") +
                                    textrules::TooLargeText());
  EXPECT_FALSE(drill.HasLesson());
  // The size is checked before the backup is made, so nothing of the huge file gets there.
  EXPECT_TRUE(folder.read(QStringLiteral("Backup.bak")).empty());
}

// Having nothing to save counts as success, so a caller that saves before going on is not held up.
TEST_F(NavigationTest, SaveWithoutLessonDoesNothing) {
  EXPECT_TRUE(drill.SaveLesson());
  EXPECT_TRUE(messenger.texts.isEmpty());
}

// A lesson of one problem has index 0 alone; 5 must end in a message and not in a read past the
// order.
TEST_F(NavigationTest, SetProblemOutsideOrderReportsError) {
  Load(Problems(1));
  drill.SetProblem(5);
  ASSERT_EQ(messenger.texts.size(), 1);
  EXPECT_EQ(messenger.texts[0], QStringLiteral("問題セット時のエラー"));
  EXPECT_EQ(messenger.icons[0], MsgIcon::Error);
}

struct RefillCase {
  const char* name;
  QString before;
  int charPos;
  QString after;
  bool refilled;
};

// charPos counts from 1, so position 3 in "Go・・" refills from the third character on and leaves
// "Go" as it is. Position 4 in a three-letter row is past its end: nothing changes and the result
// is false.
TEST(RefillUntypedPart, ReplacesFromTheNextLetterToTheEnd) {
  const RefillCase cases[] = {
      {"typed letters keep their place", QStringLiteral("Go・・"), 3, QStringLiteral("Go　　"), true},
      {"nothing typed yet", QStringLiteral("・・・"), 1, QStringLiteral("　　　"), true},
      {"only the last letter left", QStringLiteral("Go・"), 3, QStringLiteral("Go　"), true},
      {"sentence finished", QStringLiteral("Go."), 4, QStringLiteral("Go."), false},
  };
  for (const RefillCase& c : cases) {
    QString text = c.before;
    EXPECT_EQ(RefillUntypedPart(text, c.charPos, u'\u3000'), c.refilled) << c.name;
    EXPECT_EQ(text, c.after) << c.name;
  }
}

// A new mask reaches the shown row at once, while the options dialog is still open;
// the fixture starts with the blank mask.
TEST_F(NavigationTest, NewMaskRefillsOnlyAHiddenSentenceUnderWay) {
  const struct {
    const char* name;
    char16_t mask;
    bool englishShown;
    QString after;
  } cases[] = {
      {"mask changed, English hidden", u'\u30FB', false, QStringLiteral("Th・・")},
      {"mask changed, English shown", u'\u30FB', true, QStringLiteral("This")},
      {"mask unchanged", u'\u3000', false, QStringLiteral("Th　　")},
  };
  for (const auto& c : cases) {
    // Back to the blank mask each round, since the round before may have left the dotted one and
    // the last case needs a mask that really stays the same.
    settings.SetMaskChar(u'\u3000');
    host.englishShown = c.englishShown;
    Load({{QStringLiteral("これ"), "This", ""}});
    Type("Th");
    settings.SetMaskChar(c.mask);
    // No call to the drill comes between the new setting and this check: the drill hears of the
    // change from the settings and refills the row itself.
    EXPECT_EQ(drill.FDisplayText, c.after) << c.name;
  }
}

// With no sentence there is nothing to refill, so the row must stay empty and not gain mask
// characters.
TEST_F(NavigationTest, NewMaskWithoutAProblemShownChangesNothing) {
  host.englishShown = false;
  settings.SetMaskChar(u'\u30FB');
  EXPECT_TRUE(drill.FDisplayText.isEmpty());
}

}  // namespace
