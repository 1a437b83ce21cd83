// Reading aloud from the Write page: the read-mode buttons, F3/F4, reading before and
// after typing.
#include <QElapsedTimer>

#include "main/speechwindow.h"
#include "support/mainwindowparts.h"

namespace {

const QString kEnglishMarked = QStringLiteral("\\Mrk=0\\This\\Mrk=1\\is\\Mrk=2\\a\\Mrk=3\\pen.\\Mrk=4\\\\Mrk=10000\\");

TEST_F(SpeechWindowTest, LineButtonQueuesWhileSpeakCurrentStopsFirst) {
  OpenLesson();
  speech.State.ClearLog();
  Button(*w, "ToolButton26")->trigger();
  Button(*w, "ToolButton26")->trigger();
  ASSERT_EQ(FullTexts().size(), 2);
  EXPECT_TRUE(FullTexts()[0].endsWith(kEnglishMarked));
  EXPECT_EQ(Count("StopAll"), 0);  // queued behind the first

  speech.State.ClearLog();
  w->SpeakCurrent();
  w->SpeakCurrent();
  // Each stops what speaks (twice) before it speaks: only the last is heard.
  std::string order;  // S for a stop, T for a full text
  for (const auto& entry : speech.State.Log) {
    if (entry == "StopAll:Speak") order += 'S';
    if (entry.rfind("Speak:\\Pau=", 0) == 0) order += 'T';
  }
  EXPECT_EQ(order, "SSTSST");
}

TEST_F(SpeechWindowTest, F3AndF4ReadTheLinesWhateverTheReadMode) {
  OpenLesson();
  Button(*w, "ToolButton19")->trigger();  // 読まない
  speech.State.ClearLog();
  Press(Qt::Key_F3);
  Press(Qt::Key_F4);
  ASSERT_EQ(FullTexts().size(), 2);
  EXPECT_TRUE(FullTexts()[0].contains(QStringLiteral("こ\\Mrk=1\\れ")));
  EXPECT_TRUE(FullTexts()[1].endsWith(kEnglishMarked));
  EXPECT_EQ(Character()->TTSModeID, QStringLiteral("{EN}"));
}

TEST_F(SpeechWindowTest, JapaneseModeWithAnEmptyJapaneseLineReadsTheEnglish) {
  OpenLesson();
  Button(*w, "ToolButton2")->trigger();  // 和文読み上げ
  EXPECT_EQ(settings.ReadMode(), TReadMode::Japanese);
  speech.State.ClearLog();
  w->SpeakCurrent();
  ASSERT_EQ(FullTexts().size(), 1);
  EXPECT_TRUE(FullTexts()[0].contains(QStringLiteral("ペ\\Mrk=4\\")));
  // A problem whose Japanese line is empty: no lesson file holds one, a gathered
  // drill is handed its lines as they are.
  TLesson gathered;
  gathered.FLines = {"", "This is a pen.", ""};
  gathered.FSources = {{folder.file(QStringLiteral("lesson.txt")), 0, "This is a pen."}};
  w->DrillGathered(std::move(gathered), QStringLiteral("1"));
  ASSERT_TRUE(w->Drill().HasLesson());
  ASSERT_TRUE(w->Drill().FJapanese.isEmpty());
  speech.State.ClearLog();
  w->SpeakCurrent();
  ASSERT_EQ(FullTexts().size(), 1);
  EXPECT_TRUE(FullTexts()[0].endsWith(kEnglishMarked));
}

TEST_F(SpeechWindowTest, JapaneseLineWithoutALessonHasNothingToRead) {
  Button(*w, "ToolButton5")->trigger();
  EXPECT_EQ(messenger.texts,
            QStringList{QStringLiteral("読み上げ用の文章が読みこまれていないか、\r\nまたは、読み上げが終了しています。")});
  EXPECT_TRUE(FullTexts().isEmpty());
}

TEST_F(SpeechWindowTest, ReadNoneHidesTheCharacterAndTheNextModeShowsItOnlyWhenItSpeaks) {
  OpenLesson();
  ASSERT_TRUE(Character()->IsVisible);
  Button(*w, "ToolButton19")->trigger();
  EXPECT_FALSE(Character()->IsVisible);
  EXPECT_EQ(Count("Hide"), 1);
  EXPECT_FALSE(Button(*w, "ToolButton21")->isEnabled());
  EXPECT_FALSE(Button(*w, "ToolButton22")->isEnabled());
  EXPECT_EQ(settings.ReadMode(), TReadMode::None);

  Button(*w, "ToolButton9")->trigger();
  EXPECT_EQ(settings.ReadMode(), TReadMode::English);
  EXPECT_TRUE(Button(*w, "ToolButton21")->isEnabled());
  EXPECT_TRUE(Button(*w, "ToolButton22")->isEnabled());
  EXPECT_FALSE(Character()->IsVisible);
  EXPECT_EQ(Count("Show"), 0);

  w->SpeakCurrent();
  EXPECT_TRUE(Character()->IsVisible);
  EXPECT_EQ(Count("Show"), 1);
}

TEST_F(SpeechWindowTest, ReadBeforeTypingSpeaksEachProblemAsItAppears) {
  Button(*w, "ToolButton21")->trigger();  // 先に読む
  OpenLesson();
  ASSERT_EQ(FullTexts().size(), 1);
  EXPECT_TRUE(FullTexts()[0].endsWith(kEnglishMarked));
  Button(*w, "ToolButton7")->trigger();
  ASSERT_EQ(FullTexts().size(), 2);
  EXPECT_TRUE(FullTexts()[1].contains(QStringLiteral("Two.")));
}

TEST_F(SpeechWindowTest, ReadAfterTypingPlaysTheCueWaitsThenSpeaks) {
  settings.SetSoundOn(1);
  ASSERT_TRUE(Button(*w, "ToolButton22")->isChecked());  // 後で読む
  OpenLesson();
  EXPECT_TRUE(FullTexts().isEmpty());
  Type("This is a pen");
  player.played.clear();
  QElapsedTimer sinceCue;
  Type(".");
  sinceCue.start();
  EXPECT_EQ(player.played, QStringList{QStringLiteral("Next.wav")});
  EXPECT_TRUE(FullTexts().isEmpty());
  ASSERT_TRUE(QTest::qWaitFor([&] { return !FullTexts().isEmpty(); }, 3000));
  EXPECT_GE(sinceCue.elapsed(), 500);
  EXPECT_TRUE(FullTexts()[0].endsWith(kEnglishMarked));
}

TEST_F(SpeechWindowTest, LineAskedForDuringTheReadAfterPauseQueuesBehindTheReading) {
  ASSERT_TRUE(Button(*w, "ToolButton22")->isChecked());  // 後で読む
  Button(*w, "ToolButton2")->trigger();                  // 和文読み上げ
  OpenLesson();
  Type("This is a pen.");
  ASSERT_TRUE(w->Drill().ReadAfterPending());
  speech.State.ClearLog();
  // F4 inside the pause: the finished sentence is read first, the English line
  // queues behind it and is not stopped by the reading.
  Press(Qt::Key_F4);
  EXPECT_FALSE(w->Drill().ReadAfterPending());
  ASSERT_EQ(FullTexts().size(), 2);
  EXPECT_TRUE(FullTexts()[0].contains(QStringLiteral("こ\\Mrk=1\\れ")));
  EXPECT_TRUE(FullTexts()[1].endsWith(kEnglishMarked));
  std::string order;  // S for a stop, T for a full text
  for (const auto& entry : speech.State.Log) {
    if (entry == "StopAll:Speak") order += 'S';
    if (entry.rfind("Speak:\\Pau=", 0) == 0) order += 'T';
  }
  EXPECT_EQ(order, "SSTT");

  // The same through the tool button.
  Type(" ");  // the same problem again
  ASSERT_EQ(w->Drill().FCharPos, 1);
  Type("This is a pen.");
  ASSERT_TRUE(w->Drill().ReadAfterPending());
  speech.State.ClearLog();
  Button(*w, "ToolButton26")->trigger();
  EXPECT_FALSE(w->Drill().ReadAfterPending());
  ASSERT_EQ(FullTexts().size(), 2);
  EXPECT_TRUE(FullTexts()[1].endsWith(kEnglishMarked));
}

class SpeechWindowReadNoneTest : public SpeechWindowTest {
  void ConfigureSettings() override { settings.SetReadMode(TReadMode::None); }
};

TEST_F(SpeechWindowReadNoneTest, ReadAfterButDisabledOnlyPlaysTheCue) {
  settings.SetSoundOn(1);
  OpenLesson();
  EXPECT_FALSE(Button(*w, "ToolButton22")->isEnabled());
  Type("This is a pen.");
  EXPECT_TRUE(player.played.contains(QStringLiteral("Next.wav")));
  QTest::qWait(700);
  EXPECT_TRUE(FullTexts().isEmpty());
  // The character stays hidden at start in this mode.
  EXPECT_FALSE(Character()->IsVisible);
}

}  // namespace
