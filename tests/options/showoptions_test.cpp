// ShowOptions from the main window's "設定" button: the dialog runs modally, closing it
// either way keeps every change, and the main window follows after it has closed.

#include "drill/drillview.h"
#include "optionswindow.h"

namespace {

TEST_F(OptionsWindowTest, CloseBoxKeepsEveryChangeLikeOK) {
  for (bool closeBox : {false, true}) {
    const int size = closeBox ? 16 : 10;
    RunShowOptions(
        [size](TfrmSetOp& d) {
          d.UpDown1->SetPosition(size);
          d.CheckBox1->setChecked(!d.CheckBox1->isChecked());
          d.UpDown4->SetPosition(size * 10);
        },
        closeBox);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(settings.FontSize(), size) << closeBox;
    EXPECT_EQ(settings.CaseSensitive(), closeBox ? 0 : 1) << closeBox;
    EXPECT_EQ(w->FSpeech->EnglishSpeed, size * 10) << closeBox;
  }
}

TEST_F(OptionsWindowTest, RewindAmountReachesTheEngineWhenTheDialogCloses) {
  RunShowOptions([this](TfrmSetOp& d) {
    d.UpDown6->SetPosition(0);
    EXPECT_EQ(w->FSpeech->RewindAmount, 2);
  });
  EXPECT_EQ(w->FSpeech->RewindAmount, 0);
}

class MaskedDrillTest : public OptionsWindowTest {
 protected:
  void ConfigureSettings() override {
    settings.SetMaskChar(u'\u30FB');
    settings.SetShowEnglish(0);
  }
};

TEST_F(MaskedDrillTest, NoMarkMidProblemBlanksTheUntypedRestAndKeepsTheTypedLetters) {
  OpenLesson();
  ASSERT_FALSE(w->ToolButton1->isChecked());
  w->FDrill->FormKeyPress('G');
  w->FDrill->FormKeyPress('o');
  ASSERT_EQ(w->FDrill->FDisplayText, QStringLiteral("Go・・・・・・"));
  RunShowOptions([](TfrmSetOp& d) { d.RadioGroup1->Item(1)->click(); });
  EXPECT_EQ(w->FDrill->FDisplayText, QStringLiteral("Go　　　　　　"));
  // Typing goes on where it was.
  w->FDrill->FormKeyPress(' ');
  EXPECT_EQ(w->FDrill->FDisplayText, QStringLiteral("Go 　　　　　"));

  // And back to the dotted mask.
  RunShowOptions([](TfrmSetOp& d) { d.RadioGroup1->Item(0)->click(); });
  EXPECT_EQ(w->FDrill->FDisplayText, QStringLiteral("Go ・・・・・"));
}

TEST_F(MaskedDrillTest, WithTheEnglishShownTheMaskChangesNothing) {
  w->ToolButton1->trigger();  // 英文表示 down
  ASSERT_TRUE(w->ToolButton1->isChecked());
  OpenLesson();
  w->FDrill->FormKeyPress('G');
  const QString before = w->FDrill->FDisplayText;
  ASSERT_EQ(before, QStringLiteral("Go home."));
  RunShowOptions([](TfrmSetOp& d) { d.RadioGroup1->Item(1)->click(); });
  EXPECT_EQ(w->FDrill->FDisplayText, before);
  EXPECT_EQ(settings.MaskChar(), u'\u3000');
}

TEST_F(OptionsWindowTest, MinchoRepaintsTheDrillAtOnceAndStaysAfterARestart) {
  w->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
  OpenLesson();
  const QImage gothic = w->PaintBox1->Picture().copy();
  RunShowOptions([](TfrmSetOp& d) { d.RadioGroup16->Item(1)->click(); });
  // Drawn at once, before any paint event.
  EXPECT_NE(w->PaintBox1->Picture(), gothic);
  EXPECT_EQ(settings.FontName().Get(), MinchoFontName());
  EXPECT_EQ(TDrillView::DrillFont(settings).family(), QStringLiteral("ＭＳ Ｐ明朝"));

  Restart();
  EXPECT_EQ(settings.FontIndex(), 1);
  EXPECT_EQ(settings.FontName().Get(), MinchoFontName());
  EXPECT_EQ(TDrillView::DrillFont(settings).family(), QStringLiteral("ＭＳ Ｐ明朝"));
}

TEST_F(OptionsWindowTest, FontSizeAndListStyleSurviveARestart) {
  RunShowOptions([](TfrmSetOp& d) {
    d.UpDown1->SetPosition(17);
    d.RadioGroup2->Item(3)->click();
  });
  Restart();
  EXPECT_EQ(settings.FontSize(), 17);
  EXPECT_EQ(settings.FileListStyle(), kDetails);
  EXPECT_EQ(w->Browser->ViewStyle(), 3);
  RunShowOptions([](TfrmSetOp& d) {
    EXPECT_EQ(d.UpDown1->Position(), 17);
    EXPECT_EQ(d.RadioGroup2->ItemIndex(), 3);
  });
}

TEST_F(NoSpeechOptionsTest, EngineMadeInTheDialogEnablesTheSpeechButtonsAfterClosing) {
  const QString robot = CharacterPath(QStringLiteral("robot.svg"));
  ASSERT_FALSE(w->ToolButton2->isEnabled());
  speech.State.FailAgent = false;
  testServices.fileDialogs.openAnswers = {robot};
  RunShowOptions([this](TfrmSetOp& d) {
    d.SpeedButton1->click();
    // Not before the dialog has closed.
    EXPECT_FALSE(w->ToolButton2->isEnabled());
  });
  ASSERT_NE(w->FSpeech, nullptr);
  for (QAction* button : {w->ToolButton2, w->ToolButton5, w->ToolButton26, w->ToolButton9, w->ToolButton21,
                          w->ToolButton22, w->ToolButton24, w->ToolButton33, w->ToolButton34, w->ToolButton35,
                          w->ToolButton40})
    EXPECT_TRUE(button->isEnabled()) << button->objectName().toStdString();
  // The line buttons speak with the character just chosen.
  OpenLesson();
  speech.State.ClearLog();
  w->ToolButton26Click();
  EXPECT_FALSE(speech.State.Spoken.isEmpty());
  EXPECT_EQ(Character()->File, robot);
}

}  // namespace
