// Reading aloud from the Write page: the read-mode buttons, F3/F4, reading before and
// after typing.
#include <QElapsedTimer>
#include <QKeyEvent>

#include "main/speechwindow.h"

namespace {

const QString kEnglishMarked = QStringLiteral("\\Mrk=0\\This\\Mrk=1\\is\\Mrk=2\\a\\Mrk=3\\pen.\\Mrk=4\\\\Mrk=10000\\");

TEST_F(SpeechWindowTest, LineButtonQueuesWhileSpeakCurrentStopsFirst) {
  OpenLesson();
  speech.State.ClearLog();
  w->ToolButton26Click();
  w->ToolButton26Click();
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
  w->ToolButton19->trigger();  // 読まない
  speech.State.ClearLog();
  QKeyEvent f3(QEvent::KeyPress, Qt::Key_F3, Qt::NoModifier);
  QKeyEvent f4(QEvent::KeyPress, Qt::Key_F4, Qt::NoModifier);
  w->FormKeyDown(&f3);
  w->FormKeyDown(&f4);
  ASSERT_EQ(FullTexts().size(), 2);
  EXPECT_TRUE(FullTexts()[0].contains(QStringLiteral("こ\\Mrk=1\\れ")));
  EXPECT_TRUE(FullTexts()[1].endsWith(kEnglishMarked));
  EXPECT_EQ(Character()->TTSModeID, QStringLiteral("{EN}"));
}

TEST_F(SpeechWindowTest, JapaneseModeWithAnEmptyJapaneseLineReadsTheEnglish) {
  OpenLesson();
  w->ToolButton2->trigger();  // 和文読み上げ
  EXPECT_EQ(settings.ReadMode(), TReadMode::Japanese);
  speech.State.ClearLog();
  w->SpeakCurrent();
  ASSERT_EQ(FullTexts().size(), 1);
  EXPECT_TRUE(FullTexts()[0].contains(QStringLiteral("ペ\\Mrk=4\\")));
  w->FDrill->FJapanese.clear();
  speech.State.ClearLog();
  w->SpeakCurrent();
  ASSERT_EQ(FullTexts().size(), 1);
  EXPECT_TRUE(FullTexts()[0].endsWith(kEnglishMarked));
}

TEST_F(SpeechWindowTest, JapaneseLineWithoutALessonHasNothingToRead) {
  w->ToolButton5Click();
  EXPECT_EQ(messenger.texts,
            QStringList{QStringLiteral("読み上げ用の文章が読みこまれていないか、\r\nまたは、読み上げが終了しています。")});
  EXPECT_TRUE(FullTexts().isEmpty());
}

TEST_F(SpeechWindowTest, ReadNoneHidesTheCharacterAndTheNextModeShowsItOnlyWhenItSpeaks) {
  OpenLesson();
  ASSERT_TRUE(Character()->IsVisible);
  w->ToolButton19->trigger();
  EXPECT_FALSE(Character()->IsVisible);
  EXPECT_EQ(Count("Hide"), 1);
  EXPECT_FALSE(w->ToolButton21->isEnabled());
  EXPECT_FALSE(w->ToolButton22->isEnabled());
  EXPECT_EQ(settings.ReadMode(), TReadMode::None);

  w->ToolButton9->trigger();
  EXPECT_EQ(settings.ReadMode(), TReadMode::English);
  EXPECT_TRUE(w->ToolButton21->isEnabled());
  EXPECT_TRUE(w->ToolButton22->isEnabled());
  EXPECT_FALSE(Character()->IsVisible);
  EXPECT_EQ(Count("Show"), 0);

  w->SpeakCurrent();
  EXPECT_TRUE(Character()->IsVisible);
  EXPECT_EQ(Count("Show"), 1);
}

TEST_F(SpeechWindowTest, ReadBeforeTypingSpeaksEachProblemAsItAppears) {
  w->ToolButton21->trigger();  // 先に読む
  OpenLesson();
  ASSERT_EQ(FullTexts().size(), 1);
  EXPECT_TRUE(FullTexts()[0].endsWith(kEnglishMarked));
  w->ToolButton7Click();
  ASSERT_EQ(FullTexts().size(), 2);
  EXPECT_TRUE(FullTexts()[1].contains(QStringLiteral("Two.")));
}

TEST_F(SpeechWindowTest, ReadAfterTypingPlaysTheCueWaitsThenSpeaks) {
  settings.SetSoundOn(1);
  ASSERT_TRUE(w->ToolButton22->isChecked());  // 後で読む
  OpenLesson();
  EXPECT_TRUE(FullTexts().isEmpty());
  for (char c : std::string("This is a pen")) w->FDrill->JudgeKey(c);
  player.played.clear();
  QElapsedTimer sinceCue;
  w->FDrill->JudgeKey('.');
  sinceCue.start();
  EXPECT_EQ(player.played, QStringList{QStringLiteral("Next.wav")});
  EXPECT_TRUE(FullTexts().isEmpty());
  ASSERT_TRUE(QTest::qWaitFor([&] { return !FullTexts().isEmpty(); }, 3000));
  EXPECT_GE(sinceCue.elapsed(), 500);
  EXPECT_TRUE(FullTexts()[0].endsWith(kEnglishMarked));
}

TEST_F(SpeechWindowTest, LineAskedForDuringTheReadAfterPauseQueuesBehindTheReading) {
  ASSERT_TRUE(w->ToolButton22->isChecked());  // 後で読む
  w->ToolButton2->trigger();                  // 和文読み上げ
  OpenLesson();
  for (char c : std::string("This is a pen.")) w->FDrill->JudgeKey(c);
  ASSERT_TRUE(w->FDrill->ReadAfterPending());
  speech.State.ClearLog();
  // F4 inside the pause: the finished sentence is read first, the English line
  // queues behind it and is not stopped by the reading.
  QKeyEvent f4(QEvent::KeyPress, Qt::Key_F4, Qt::NoModifier);
  w->FormKeyDown(&f4);
  EXPECT_FALSE(w->FDrill->ReadAfterPending());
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
  w->FDrill->SetProblem(0);
  for (char c : std::string("This is a pen.")) w->FDrill->JudgeKey(c);
  ASSERT_TRUE(w->FDrill->ReadAfterPending());
  speech.State.ClearLog();
  w->ToolButton26Click();
  EXPECT_FALSE(w->FDrill->ReadAfterPending());
  ASSERT_EQ(FullTexts().size(), 2);
  EXPECT_TRUE(FullTexts()[1].endsWith(kEnglishMarked));
}

class SpeechWindowReadNoneTest : public SpeechWindowTest {
  void ConfigureSettings() override { settings.SetReadMode(TReadMode::None); }
};

TEST_F(SpeechWindowReadNoneTest, ReadAfterButDisabledOnlyPlaysTheCue) {
  settings.SetSoundOn(1);
  OpenLesson();
  EXPECT_FALSE(w->ToolButton22->isEnabled());
  for (char c : std::string("This is a pen.")) w->FDrill->JudgeKey(c);
  EXPECT_TRUE(player.played.contains(QStringLiteral("Next.wav")));
  QTest::qWait(700);
  EXPECT_TRUE(FullTexts().isEmpty());
  // The character stays hidden at start in this mode.
  EXPECT_FALSE(Character()->IsVisible);
}

}  // namespace
