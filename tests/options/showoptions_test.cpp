// ShowOptions from the main window's "設定" button: the dialog runs modally, closing it
// either way keeps every change, and the main window follows after it has closed.

#include "drill/drillview.h"
#include "optionswindow.h"
#include "support/mainwindowparts.h"

namespace {

// Both passes use one window, so the second starts from what the first left. The sizes differ (10,
// then 16) so that leftovers of the first pass cannot satisfy the second. The check box is toggled
// each time, which gives CaseSensitive 1 after the first pass and 0 after the second.
TEST_F(OptionsWindowTest, CloseBoxKeepsEveryChangeLikeOK) {
  for (bool closeBox : {false, true}) {
    const int size = closeBox ? 16 : 10;
    RunShowOptions(
        [size](TfrmSetOp& d) {
          UpDown(d, "UpDown1")->SetPosition(size);
          Part<QCheckBox>(d, "CheckBox1")->setChecked(!Part<QCheckBox>(d, "CheckBox1")->isChecked());
          UpDown(d, "UpDown4")->SetPosition(size * 10);
        },
        closeBox);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(settings.FontSize(), size) << closeBox;
    EXPECT_EQ(settings.CaseSensitive(), closeBox ? 0 : 1) << closeBox;
    EXPECT_EQ(w->Speech()->EnglishSpeed, size * 10) << closeBox;
  }
}

TEST_F(OptionsWindowTest, RewindAmountReachesTheEngineWhenTheDialogCloses) {
  // The engine still holds 2 while the dialog is open, even though the position is already 0. The
  // new amount arrives only by the time RunShowOptions returns.
  RunShowOptions([this](TfrmSetOp& d) {
    UpDown(d, "UpDown6")->SetPosition(0);
    EXPECT_EQ(w->Speech()->RewindAmount, 2);
  });
  EXPECT_EQ(w->Speech()->RewindAmount, 0);
}

// Starts the drill with the English hidden behind U+30FB, so that each letter not yet typed is
// drawn as a mark.
class MaskedDrillTest : public OptionsWindowTest {
 protected:
  void ConfigureSettings() override {
    settings.SetMaskChar(u'\u30FB');
    settings.SetShowEnglish(0);
  }
};

TEST_F(MaskedDrillTest, NoMarkMidProblemBlanksTheUntypedRestAndKeepsTheTypedLetters) {
  OpenLesson();
  ASSERT_FALSE(Button(*w, "ToolButton1")->isChecked());
  Type("G");
  Type("o");
  // The problem is "Go home.", eight characters: two typed and six masked.
  ASSERT_EQ(w->Drill().FDisplayText, QStringLiteral("Go・・・・・・"));
  // Item 1 of this group makes the mask the full-width space U+3000, and item 0 brings back the
  // dot.
  RunShowOptions([](TfrmSetOp& d) { Radio(d, "RadioGroup1")->Item(1)->click(); });
  EXPECT_EQ(w->Drill().FDisplayText, QStringLiteral("Go　　　　　　"));
  // Typing goes on where it was.
  Type(" ");
  // The third character is the typed half-width space. The five after it are full-width mask
  // characters, so the length stays eight.
  EXPECT_EQ(w->Drill().FDisplayText, QStringLiteral("Go 　　　　　"));

  // And back to the dotted mask.
  RunShowOptions([](TfrmSetOp& d) { Radio(d, "RadioGroup1")->Item(0)->click(); });
  EXPECT_EQ(w->Drill().FDisplayText, QStringLiteral("Go ・・・・・"));
}

TEST_F(MaskedDrillTest, WithTheEnglishShownTheMaskChangesNothing) {
  // The fixture starts with the English hidden, so one trigger turns it on. After that no letter
  // is masked.
  Button(*w, "ToolButton1")->trigger();  // 英文表示 down
  ASSERT_TRUE(Button(*w, "ToolButton1")->isChecked());
  OpenLesson();
  Type("G");
  const QString before = w->Drill().FDisplayText;
  ASSERT_EQ(before, QStringLiteral("Go home."));
  RunShowOptions([](TfrmSetOp& d) { Radio(d, "RadioGroup1")->Item(1)->click(); });
  EXPECT_EQ(w->Drill().FDisplayText, before);
  // The choice is still stored, although nothing on the screen changed.
  EXPECT_EQ(settings.MaskChar(), u'\u3000');
}

TEST_F(OptionsWindowTest, MinchoRepaintsTheDrillAtOnceAndStaysAfterARestart) {
  w->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
  OpenLesson();
  // The copy has pixels of its own, so later drawing in the view cannot alter the picture compared
  // against.
  const QImage gothic = View(*w)->Picture().copy();
  RunShowOptions([](TfrmSetOp& d) { Radio(d, "RadioGroup16")->Item(1)->click(); });
  // Drawn at once, before any paint event.
  EXPECT_NE(View(*w)->Picture(), gothic);
  EXPECT_EQ(settings.FontName().Get(), MinchoFontName());
  EXPECT_EQ(TDrillView::DrillFont(settings).family(), QStringLiteral("ＭＳ Ｐ明朝"));

  // The same three values are read again after the restart, which shows that the choice was stored
  // and not just held in memory.
  Restart();
  EXPECT_EQ(settings.FontIndex(), 1);
  EXPECT_EQ(settings.FontName().Get(), MinchoFontName());
  EXPECT_EQ(TDrillView::DrillFont(settings).family(), QStringLiteral("ＭＳ Ｐ明朝"));
}

TEST_F(OptionsWindowTest, FontSizeAndListStyleSurviveARestart) {
  RunShowOptions([](TfrmSetOp& d) {
    UpDown(d, "UpDown1")->SetPosition(17);
    // Item 3 is stored as kDetails and reaches the library list as view style 3.
    Radio(d, "RadioGroup2")->Item(3)->click();
  });
  Restart();
  EXPECT_EQ(settings.FontSize(), 17);
  EXPECT_EQ(settings.FileListStyle(), kDetails);
  EXPECT_EQ(Library(*w)->ViewStyle(), 3);
  RunShowOptions([](TfrmSetOp& d) {
    EXPECT_EQ(UpDown(d, "UpDown1")->Position(), 17);
    EXPECT_EQ(Radio(d, "RadioGroup2")->ItemIndex(), 3);
  });
}

TEST_F(NoSpeechOptionsTest, EngineMadeInTheDialogEnablesTheSpeechButtonsAfterClosing) {
  const QString robot = CharacterPath(QStringLiteral("robot.svg"));
  ASSERT_FALSE(Button(*w, "ToolButton2")->isEnabled());
  // Lets the agent be created from now on. The fixture began without speech, which is why the
  // button above is disabled.
  speech.State.FailAgent = false;
  testServices.fileDialogs.openAnswers = {robot};
  RunShowOptions([this](TfrmSetOp& d) {
    Button(d, "SpeedButton1")->click();
    // Not before the dialog has closed.
    EXPECT_FALSE(Button(*w, "ToolButton2")->isEnabled());
  });
  ASSERT_NE(w->Speech(), nullptr);
  for (QAction* button : {Button(*w, "ToolButton2"), Button(*w, "ToolButton5"), Button(*w, "ToolButton26"), Button(*w, "ToolButton9"), Button(*w, "ToolButton21"),
                          Button(*w, "ToolButton22"), Button(*w, "ToolButton24"), Button(*w, "ToolButton33"), Button(*w, "ToolButton34"), Button(*w, "ToolButton35"),
                          Button(*w, "ToolButton40")})
    EXPECT_TRUE(button->isEnabled()) << button->objectName().toStdString();
  // The line buttons speak with the character just chosen.
  OpenLesson();
  // Empties the log first, so that whatever is found in Spoken comes from the button triggered
  // next.
  speech.State.ClearLog();
  Button(*w, "ToolButton26")->trigger();
  EXPECT_FALSE(speech.State.Spoken.isEmpty());
  EXPECT_EQ(Character()->File, robot);
}

}  // namespace
