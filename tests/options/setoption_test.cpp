// The options dialog on the main window: what it shows, what each control writes, the
// test buttons, the voice lists and choosing the character.

#include <QAbstractItemView>
#include <QStyleOptionViewItem>
#include <QTabBar>

#include "optionswindow.h"
#include "support/mainwindowparts.h"

namespace {

// Each test starts a main window on fakes, opens the dialog on it, works the dialog's controls and
// then looks at what came out in the settings, in the engine got from w->Speech() and in the log
// kept by speech.State. What the window must find at its start is set by overriding
// ConfigureSettings or ConfigureSpeech, because SetUp has already launched the window when a test
// body begins. Whatever a test body changes before OpenDialog reaches the dialog but not the start
// of the window. Record copies the settings record byte for byte, so two moments can be compared
// whole without naming the fields.
std::string Record(const TSettings& settings) {
  return std::string(reinterpret_cast<const char*>(&settings.Record()), sizeof(TSettingsRecord));
}

TEST_F(OptionsWindowTest, WindowCaptionSizeAndPages) {
  TfrmSetOp& d = OpenDialog();
  EXPECT_EQ(d.windowTitle(), QStringLiteral("Vantolo  設定オプション"));
  EXPECT_EQ(d.size(), QSize(418, 384));
  // Equal minimum and maximum sizes are what keep the user from resizing the window.
  EXPECT_EQ(d.minimumSize(), d.maximumSize());
  EXPECT_FALSE(d.windowFlags() & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(d.windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_EQ(d.font().pixelSize(), 12);
  ASSERT_EQ(Part<QTabWidget>(d, "PageControl1")->count(), 2);
  EXPECT_EQ(Part<QTabWidget>(d, "PageControl1")->tabText(0), QStringLiteral("基本設定"));
  EXPECT_EQ(Part<QTabWidget>(d, "PageControl1")->tabText(1), QStringLiteral("読み上げオプション"));
  EXPECT_EQ(Part<QTabWidget>(d, "PageControl1")->height(), 345);
  EXPECT_EQ(Button(d, "Button1")->text(), QStringLiteral("O K"));

  // The order of the items is part of the contract, since the settings are mapped by position. In
  // RadioGroup2 item 3 stands for kDetails and item 2 for kListStyle; in RadioGroup1 item 0 stores
  // U+30FB and item 1 stores U+3000. Reordering the captions alone would silently change what a
  // click stores.
  const std::pair<TRadioGroup*, QStringList> groups[] = {
      {Radio(d, "RadioGroup16"), {QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("ＭＳ Ｐ明朝")}},
      {Radio(d, "RadioGroup1"), {QStringLiteral("・・・・・・"), QStringLiteral("無印")}},
      {Radio(d, "RadioGroup2"),
       {QStringLiteral("大きいアイコン"), QStringLiteral("小さいアイコン"), QStringLiteral("一覧"), QStringLiteral("詳細")}},
      {Radio(d, "RadioGroup3"), {QStringLiteral("無音"), QStringLiteral("音を出す")}}};
  // The captions are gathered into one list and compared whole, so a missing, extra or swapped
  // button fails as well as a wrong text.
  for (const auto& [group, items] : groups) {
    QStringList shown;
    for (int i = 0; i < group->Count(); ++i) shown << group->Item(i)->text();
    EXPECT_EQ(shown, items) << group->title().toStdString();
  }
  EXPECT_EQ(Radio(d, "RadioGroup16")->title(), QStringLiteral("フォント名"));
  EXPECT_EQ(Radio(d, "RadioGroup1")->title(), QStringLiteral("マスクの設定"));
  EXPECT_EQ(Radio(d, "RadioGroup2")->title(), QStringLiteral("ファイルリストの表示"));
  EXPECT_EQ(Radio(d, "RadioGroup3")->title(), QStringLiteral("音の設定"));
  EXPECT_EQ(Group(d, "GroupBox8")->title(), QStringLiteral("キャラクタの選択"));
  EXPECT_EQ(Group(d, "GroupBox6")->title(), QStringLiteral("読み上げ（日本語）"));
  EXPECT_EQ(Group(d, "GroupBox7")->title(), QStringLiteral("読み上げ（英語）"));
  EXPECT_EQ(Button(d, "SpeedButton1")->text(), QStringLiteral("参照"));
  EXPECT_EQ(Button(d, "SpeedButton2")->text(), QStringLiteral("読み上げテスト"));
  EXPECT_EQ(Button(d, "SpeedButton3")->text(), QStringLiteral("読み上げテスト"));
  EXPECT_EQ(Part<QCheckBox>(d, "CheckBox1")->text(), QStringLiteral("大文字小文字を区別する"));
  EXPECT_EQ(Part<QLabel>(d, "Label5")->text(), QStringLiteral("レジューム時の巻き戻し量"));
  EXPECT_EQ(Part<QLabel>(d, "Label4")->text(), QStringLiteral("読み上げ速度(WPM)"));
  // The sample sentences are there because this fixture has a speech engine. Without one the
  // Japanese edit stays empty until a character is chosen.
  EXPECT_EQ(Edit(d, "Edit7")->text(), QStringLiteral("これはペンです。"));
  EXPECT_EQ(Edit(d, "Edit8")->text(), QStringLiteral("This is a pen."));
  // No edit menu on a right click, except in the rewind amount's edit.
  for (QWidget* edit : {static_cast<QWidget*>(Edit(d, "Edit1")), static_cast<QWidget*>(Edit(d, "Edit2")),
                        static_cast<QWidget*>(Edit(d, "Edit7")), static_cast<QWidget*>(Combo(d, "ComboBox1")->lineEdit()),
                        static_cast<QWidget*>(Combo(d, "ComboBox2")->lineEdit())})
    EXPECT_EQ(edit->contextMenuPolicy(), Qt::PreventContextMenu) << edit->objectName().toStdString();
  EXPECT_NE(Edit(d, "Edit9")->contextMenuPolicy(), Qt::PreventContextMenu);
  // With input methods off, keys typed into the voice name arrive as plain characters, with no
  // composition step.
  EXPECT_FALSE(Combo(d, "ComboBox1")->lineEdit()->testAttribute(Qt::WA_InputMethodEnabled));
}

// Checks the limits through the controls themselves: first the declared range, then a step beyond
// each end, then typing into the attached edit.
TEST_F(OptionsWindowTest, UpDownsKeepTheirRangesStepsAndEdits) {
  TfrmSetOp& d = OpenDialog();
  struct Row {
    TUpDown* upDown;
    QLineEdit* edit;
    int min, max, step;
    bool editable;
  };
  // The numbers of an up-down and its edit do not run in parallel: UpDown2 belongs to Edit3 and
  // UpDown6 to Edit9. The pairs are therefore written out here. Only the last row takes typing.
  const Row rows[] = {
      {UpDown(d, "UpDown1"), Edit(d, "Edit1"), 9, 18, 1, false},
      {UpDown(d, "UpDown2"), Edit(d, "Edit3"), 95, 250, 5, false},
      {UpDown(d, "UpDown3"), Edit(d, "Edit4"), 130, 210, 10, false},
      {UpDown(d, "UpDown4"), Edit(d, "Edit5"), 50, 270, 5, false},
      {UpDown(d, "UpDown5"), Edit(d, "Edit6"), 130, 210, 10, false},
      {UpDown(d, "UpDown6"), Edit(d, "Edit9"), 0, 5, 1, true},
  };
  for (const Row& r : rows) {
    const std::string name = r.upDown->objectName().toStdString();
    EXPECT_EQ(r.upDown->minimum(), r.min) << name;
    EXPECT_EQ(r.upDown->maximum(), r.max) << name;
    EXPECT_EQ(r.upDown->singleStep(), r.step) << name;
    EXPECT_EQ(r.edit->isReadOnly(), !r.editable) << name;
    // No wrapping at either end; the edit shows the position.
    r.upDown->SetPosition(r.max);
    // The position already stands at the maximum, so a step up has to leave it there. For UpDown2,
    // 250 + 5 must give 250 and not 95.
    r.upDown->stepUp();
    EXPECT_EQ(r.upDown->Position(), r.max) << name;
    r.upDown->SetPosition(r.min);
    r.upDown->stepDown();
    EXPECT_EQ(r.upDown->Position(), r.min) << name;
    EXPECT_EQ(r.edit->text(), QString::number(r.min)) << name;
  }
  // Typing in a read-only edit changes nothing; the rewind amount's edit takes typing.
  UpDown(d, "UpDown1")->SetPosition(12);
  // Everything is selected first, so an accepted 9 would replace the 12. As 9 lies within the
  // range 9 to 18, an unchanged position shows that the edit refused the key, not that the range
  // did.
  Edit(d, "Edit1")->selectAll();
  QTest::keyClicks(Edit(d, "Edit1"), QStringLiteral("9"));
  EXPECT_EQ(UpDown(d, "UpDown1")->Position(), 12);
  Edit(d, "Edit9")->selectAll();
  QTest::keyClicks(Edit(d, "Edit9"), QStringLiteral("4"));
  EXPECT_EQ(UpDown(d, "UpDown6")->Position(), 4);
  // The typed value is in the settings straight away, with no Enter key and no change of focus.
  EXPECT_EQ(settings.RewindAmount(), 4);
  // Beyond the range is not taken.
  Edit(d, "Edit9")->selectAll();
  QTest::keyClicks(Edit(d, "Edit9"), QStringLiteral("9"));
  // Either outcome is accepted here, keeping the 4 or stopping at 5. What must hold is that
  // neither the position nor the stored amount goes past 5.
  EXPECT_LE(UpDown(d, "UpDown6")->Position(), 5);
  EXPECT_LE(settings.RewindAmount(), 5);
}

// Stores values that differ from the defaults, so a control that was not loaded shows up as a
// wrong value. The numbers also lie within the ranges of their up-downs, so none is changed by
// clamping.
class StoredOptionsTest : public OptionsWindowTest {
 protected:
  void ConfigureSettings() override {
    settings.SetFontIndex(1);
    settings.SetFontSize(15);
    settings.SetCaseSensitive(1);
    settings.SetMaskChar(u'\u30FB');
    settings.SetSoundOn(1);
    settings.SetFileListStyle(kDetails);
    // The path is held as code page 932 bytes, and the dialog has to decode them before showing
    // them in Edit2.
    settings.SetCharacterFile(Cp932(QStringLiteral("/キャラ/robot.svg")));
    settings.SetJpSpeed(150);
    settings.SetEnSpeed(200);
    settings.SetJpPitch(140);
    settings.SetEnPitch(190);
    settings.SetRewindAmount(4);
    settings.SetJpVoiceName("Kenji");
    settings.SetEnVoiceName("Mike");
  }
};

TEST_F(StoredOptionsTest, ControlsShowTheSettingsAndOpeningChangesNothing) {
  // Without an engine the dialog leaves the voice page unloaded, and the checks on speeds, pitches
  // and voices below would fail for the wrong reason.
  ASSERT_NE(w->Speech(), nullptr);
  // Taken after the window has started, so whatever the start itself writes is not blamed on the
  // dialog.
  const std::string before = Record(settings);
  TfrmSetOp& d = OpenDialog();
  // Setting a control from the settings can raise the same change signal as a user's click.
  // Opening must not write anything back on account of it. The exception is an empty voice name,
  // which the dialog replaces with the first voice.
  EXPECT_EQ(Record(settings), before);
  EXPECT_EQ(Radio(d, "RadioGroup16")->ItemIndex(), 1);
  EXPECT_EQ(UpDown(d, "UpDown1")->Position(), 15);
  EXPECT_EQ(Edit(d, "Edit1")->text(), QStringLiteral("15"));
  EXPECT_TRUE(Part<QCheckBox>(d, "CheckBox1")->isChecked());
  EXPECT_EQ(Radio(d, "RadioGroup1")->ItemIndex(), 0);
  EXPECT_EQ(Radio(d, "RadioGroup3")->ItemIndex(), 1);
  EXPECT_EQ(Radio(d, "RadioGroup2")->ItemIndex(), 3);
  EXPECT_EQ(Edit(d, "Edit2")->text(), QStringLiteral("/キャラ/robot.svg"));
  EXPECT_EQ(UpDown(d, "UpDown2")->Position(), 150);
  EXPECT_EQ(UpDown(d, "UpDown4")->Position(), 200);
  EXPECT_EQ(UpDown(d, "UpDown3")->Position(), 140);
  EXPECT_EQ(UpDown(d, "UpDown5")->Position(), 190);
  EXPECT_EQ(UpDown(d, "UpDown6")->Position(), 4);
  EXPECT_EQ(Combo(d, "ComboBox1")->currentText(), QStringLiteral("Kenji"));
  EXPECT_EQ(Combo(d, "ComboBox2")->currentText(), QStringLiteral("Mike"));
  EXPECT_TRUE(Group(d, "GroupBox6")->isEnabled());
  EXPECT_EQ(CaptionColor(Group(d, "GroupBox6")), QColor(0, 0, 0));
}

// Runs a list of changes on one open dialog and checks the stored field after each, with no click
// on "O K" in between.
TEST_F(OptionsWindowTest, EveryControlWritesItsFieldTheMomentItChanges) {
  TfrmSetOp& d = OpenDialog();
  struct Row {
    const char* name;
    std::function<void()> change;
    std::function<bool()> written;
  };
  // The rows share one dialog and depend on their order. Mincho comes before gothic, the dotted
  // mask before no mask and sound on before sound off, because the second of each pair is the
  // default and clicking it first would change nothing. The expected numbers are the default plus
  // or minus one step: size 12 + 1 = 13, Japanese speed 120 + 5 = 125, English speed 120 - 5 =
  // 115, English pitch 130 + 10 = 140.
  const Row rows[] = {
      {"mincho font", [&] { Radio(d, "RadioGroup16")->Item(1)->click(); },
       [this] { return settings.FontIndex() == 1 && settings.FontName().Get() == MinchoFontName(); }},
      {"gothic font", [&] { Radio(d, "RadioGroup16")->Item(0)->click(); },
       [this] { return settings.FontIndex() == 0 && settings.FontName().Get() == GothicFontName(); }},
      {"font size", [&] { UpDown(d, "UpDown1")->stepUp(); }, [this] { return settings.FontSize() == 13; }},
      {"case sensitive", [&] { Part<QCheckBox>(d, "CheckBox1")->click(); }, [this] { return settings.CaseSensitive() == 1; }},
      {"case insensitive", [&] { Part<QCheckBox>(d, "CheckBox1")->click(); }, [this] { return settings.CaseSensitive() == 0; }},
      {"dotted mask", [&] { Radio(d, "RadioGroup1")->Item(0)->click(); }, [this] { return settings.MaskChar() == u'\u30FB'; }},
      {"no mask", [&] { Radio(d, "RadioGroup1")->Item(1)->click(); }, [this] { return settings.MaskChar() == u'\u3000'; }},
      {"sound on", [&] { Radio(d, "RadioGroup3")->Item(1)->click(); }, [this] { return settings.SoundOn() == 1; }},
      {"sound off", [&] { Radio(d, "RadioGroup3")->Item(0)->click(); }, [this] { return settings.SoundOn() == 0; }},
      {"list style", [&] { Radio(d, "RadioGroup2")->Item(2)->click(); }, [this] { return settings.FileListStyle() == kListStyle; }},
      {"rewind amount", [&] { UpDown(d, "UpDown6")->stepUp(); }, [this] { return settings.RewindAmount() == 3; }},
      {"Japanese speed", [&] { UpDown(d, "UpDown2")->stepUp(); }, [this] { return settings.JpSpeed() == 125; }},
      {"Japanese pitch", [&] { UpDown(d, "UpDown3")->stepDown(); }, [this] { return settings.JpPitch() == 130; }},
      {"English speed", [&] { UpDown(d, "UpDown4")->stepDown(); }, [this] { return settings.EnSpeed() == 115; }},
      {"English pitch", [&] { UpDown(d, "UpDown5")->stepUp(); }, [this] { return settings.EnPitch() == 140; }},
      {"Japanese voice chosen", [&] { Combo(d, "ComboBox1")->setCurrentIndex(1); },
       [this] { return settings.JpVoiceName().Get() == "Kenji"; }},
      {"English voice typed, cut to fifteen bytes",
       [&] {
         // Selecting all makes the first key replace the name already there. The text then typed
         // has 18 characters, and the field keeps the first 15, dropping "ond".
         Combo(d, "ComboBox2")->lineEdit()->selectAll();
         QTest::keyClicks(Combo(d, "ComboBox2")->lineEdit(), QStringLiteral("Zachary the Second"));
       },
       [this] { return settings.EnVoiceName().Get() == "Zachary the Sec"; }},
  };
  // Defaults: gothic 12, case insensitive, no mask, sound off, speeds 120/120, pitches 130/130.
  for (const Row& r : rows) {
    // Change and check are paired inside the loop because later rows overwrite earlier ones: the
    // gothic row undoes what the mincho row stored.
    r.change();
    EXPECT_TRUE(r.written()) << r.name;
  }
}

// Separates the two ways a setting travels: speech values go to the engine while the dialog is
// open, whereas the rewind amount goes no further than the settings.
TEST_F(OptionsWindowTest, SpeechControlsReachTheEngineAtOnceTheRewindAmountOnlyAfterClosing) {
  TfrmSetOp& d = OpenDialog();
  // The reference holds only as long as the window keeps this engine. A character that fails to
  // load would free it, so no test may browse for one while using such a reference.
  TAgentClass& engine = *w->Speech();
  // The four numbers all differ, so a speed handed over as a pitch, or a Japanese value as an
  // English one, cannot pass unnoticed.
  UpDown(d, "UpDown2")->SetPosition(200);
  UpDown(d, "UpDown3")->SetPosition(180);
  UpDown(d, "UpDown4")->SetPosition(250);
  UpDown(d, "UpDown5")->SetPosition(210);
  Combo(d, "ComboBox1")->setCurrentIndex(1);
  Combo(d, "ComboBox2")->setEditText(QStringLiteral("  Mike "));
  UpDown(d, "UpDown6")->SetPosition(5);
  EXPECT_EQ(engine.JapaneseSpeed, 200);
  EXPECT_EQ(engine.JapanesePitch, 180);
  EXPECT_EQ(engine.EnglishSpeed, 250);
  EXPECT_EQ(engine.EnglishPitch, 210);
  EXPECT_EQ(engine.JapaneseVoice, "Kenji");
  EXPECT_EQ(engine.EnglishVoice, "Mike");  // blanks trimmed on the way
  // The settings keep the text exactly as entered, blanks included; just the engine's copy is
  // trimmed.
  EXPECT_EQ(settings.EnVoiceName().Get(), "  Mike ");
  // The dialog is still open, so the engine keeps the amount of 2 it started with although 5 is
  // already stored.
  EXPECT_EQ(engine.RewindAmount, 2);
  EXPECT_EQ(settings.RewindAmount(), 5);
}

// Follows a value from the control to the spoken text: the up-down changes it, the test button
// speaks, and the fake's log shows the tags that were sent.
TEST_F(OptionsWindowTest, TestButtonsSpeakWithTheValuesJustSet) {
  TfrmSetOp& d = OpenDialog();
  UpDown(d, "UpDown4")->SetPosition(155);
  UpDown(d, "UpDown5")->SetPosition(200);
  Combo(d, "ComboBox2")->setCurrentIndex(1);  // Mike
  // Changing the controls may leave entries in the log. Clearing it here makes front() the first
  // text spoken by this click.
  speech.State.ClearLog();
  Button(d, "SpeedButton3")->click();
  ASSERT_NE(Character(), nullptr);
  // The fake's modes give Mike the id EN2, so this shows that the chosen name was resolved to its
  // mode before speaking.
  EXPECT_EQ(Character()->TTSModeID, QStringLiteral("{EN2}"));
  ASSERT_FALSE(speech.State.Spoken.isEmpty());
  // Speed and pitch are looked for in the first text and the end of the sample in the last,
  // because one sample may be spoken as several texts. The tags hold for what follows them, so
  // they have to come first.
  EXPECT_TRUE(speech.State.Spoken.front().contains(QStringLiteral("\\Spd=155\\")));
  EXPECT_TRUE(speech.State.Spoken.front().contains(QStringLiteral("\\Pit=200\\")));
  EXPECT_TRUE(speech.State.Spoken.back().contains(QStringLiteral("pen.")));

  UpDown(d, "UpDown2")->SetPosition(100);
  UpDown(d, "UpDown3")->SetPosition(150);
  Combo(d, "ComboBox1")->setCurrentIndex(1);  // Kenji
  speech.State.ClearLog();
  Button(d, "SpeedButton2")->click();
  // The loaded character was on {EN2} after the English test, so the mode has to be switched for
  // the Japanese sample.
  EXPECT_EQ(Character()->TTSModeID, QStringLiteral("{JA2}"));
  ASSERT_FALSE(speech.State.Spoken.isEmpty());
  EXPECT_TRUE(speech.State.Spoken.front().contains(QStringLiteral("\\Spd=100\\")));
  EXPECT_TRUE(speech.State.Spoken.front().contains(QStringLiteral("\\Pit=150\\")));
  EXPECT_TRUE(speech.State.Spoken.back().contains(QStringLiteral("ペ")));
  EXPECT_TRUE(messenger.texts.isEmpty());
}

TEST_F(OptionsWindowTest, TheVoiceListDescribesEachVoiceAndKeepsItsName) {
  TfrmSetOp& d = OpenDialog();
  ASSERT_EQ(Combo(d, "ComboBox2")->count(), 2);
  EXPECT_EQ(Combo(d, "ComboBox2")->itemText(0), QStringLiteral("Peter"));
  EXPECT_EQ(Combo(d, "ComboBox2")->itemData(0, Qt::ToolTipRole).toString(), QStringLiteral("flite rms (米国・男性)"));
  EXPECT_TRUE(Combo(d, "ComboBox2")->itemData(1, Qt::ToolTipRole).toString().isEmpty()) << "Mike is not described";
  // The list shows the description beside the name: its item is wider than both.
  QStyleOptionViewItem option;
  // The option takes its font from the list's own view, so the delegate's width and the text width
  // below are measured with the same font.
  option.initFrom(Combo(d, "ComboBox2")->view());
  const QModelIndex peter = Combo(d, "ComboBox2")->model()->index(0, 0);
  EXPECT_GT(Combo(d, "ComboBox2")->view()->itemDelegate()->sizeHint(option, peter).width(),
            option.fontMetrics.horizontalAdvance(QStringLiteral("Peter flite rms (米国・男性)")));
  // Choosing it stores and shows the bare name.
  Combo(d, "ComboBox2")->setCurrentIndex(0);
  EXPECT_EQ(Combo(d, "ComboBox2")->currentText(), QStringLiteral("Peter"));
  EXPECT_EQ(settings.EnVoiceName().Get(), "Peter");
  // The box's tooltip follows the chosen voice. It must be emptied again for a voice without a
  // description, or Mike would go on showing Peter's.
  EXPECT_EQ(Combo(d, "ComboBox2")->toolTip(), QStringLiteral("flite rms (米国・男性)"));
  Combo(d, "ComboBox2")->setCurrentIndex(1);
  EXPECT_TRUE(Combo(d, "ComboBox2")->toolTip().isEmpty());
}

// Covers two stored names that match no installed voice: one that is not among the fake's modes,
// and an empty one.
class StoredVoiceGoneTest : public OptionsWindowTest {
 protected:
  void ConfigureSettings() override {
    settings.SetEnVoiceName("Oldvoice");
    settings.SetJpVoiceName("");
  }
};

TEST_F(StoredVoiceGoneTest, UninstalledVoiceShowsAndIsHandedOnAnEmptyOneBecomesTheFirst) {
  TfrmSetOp& d = OpenDialog();
  QStringList english;
  // Of the five voices in the fake only those with language 1033 belong in this list. Oliver has
  // 2057 and is left out, as are the two Japanese ones with 1041.
  for (int i = 0; i < Combo(d, "ComboBox2")->count(); ++i) english << Combo(d, "ComboBox2")->itemText(i);
  EXPECT_EQ(english, (QStringList{QStringLiteral("Peter"), QStringLiteral("Mike")}));  // no UK voice
  // The name is not an item of the list, so it can only stand in the box as edit text. Choosing
  // the nearest or first item instead would lose the user's setting.
  EXPECT_EQ(Combo(d, "ComboBox2")->currentText(), QStringLiteral("Oldvoice"));
  EXPECT_EQ(settings.EnVoiceName().Get(), "Oldvoice");
  // Moving a speech control applies the speech settings to the engine, and the unlisted name has
  // to come through that unchanged.
  UpDown(d, "UpDown4")->stepUp();
  EXPECT_EQ(w->Speech()->EnglishVoice, "Oldvoice");

  EXPECT_EQ(Combo(d, "ComboBox1")->count(), 2);
  EXPECT_EQ(Combo(d, "ComboBox1")->currentText(), QStringLiteral("Naoko"));
  // The replacement is stored, not just shown, so here opening the dialog does change the
  // settings.
  EXPECT_EQ(settings.JpVoiceName().Get(), "Naoko");
}

TEST_F(OptionsWindowTest, ListStyleChangesWhileTheDialogIsOpen) {
  TfrmSetOp& d = OpenDialog();
  // The list starts in style 1, so with this order each click is a real change and the last one
  // returns to the start.
  for (int style : {3, 0, 2, 1}) {
    Radio(d, "RadioGroup2")->Item(style)->click();
    EXPECT_EQ(Library(*w)->ViewStyle(), style);
    EXPECT_EQ(settings.FileListStyle(), style);
  }
  // The loop ended on style 1, which makes this click a change again. It checks the view that is
  // really in use, not just the style number.
  Radio(d, "RadioGroup2")->Item(3)->click();
  EXPECT_EQ(Library(*w)->ActiveListView(), Library(*w)->DetailsView());
}

TEST_F(OptionsWindowTest, BrowseStartsInTheShippedCharactersAndLoadsTheChoiceAtOnce) {
  // Writing the file also creates the folder Msagent/Chars, which must exist before the click for
  // the dialog to start there.
  const QString robot = CharacterPath(QStringLiteral("robot.svg"));
  TfrmSetOp& d = OpenDialog();
  // One answer is queued, for the first click. The second click finds none left, which counts as
  // cancelling.
  testServices.fileDialogs.openAnswers = {robot};
  Button(d, "SpeedButton1")->click();
  ASSERT_EQ(testServices.fileDialogs.opened.size(), 1u);
  EXPECT_EQ(testServices.fileDialogs.opened[0].Folder, folder.file(QStringLiteral("Msagent/Chars")));
  EXPECT_TRUE(testServices.fileDialogs.opened[0].Filter.isEmpty());
  // Settings and engine hold the path as code page 932 bytes, while the edit and the fake's
  // character hold it as Unicode text. Both forms have to name the same file.
  EXPECT_EQ(settings.CharacterFile().Get(), Cp932(robot));
  EXPECT_EQ(Edit(d, "Edit2")->text(), robot);
  EXPECT_EQ(w->Speech()->CharacterFile, Cp932(robot));
  ASSERT_NE(Character(), nullptr);
  EXPECT_EQ(Character()->File, robot);
  EXPECT_TRUE(Character()->IsVisible);
  EXPECT_TRUE(messenger.texts.isEmpty());

  // Cancelled: nothing changes.
  Button(d, "SpeedButton1")->click();
  EXPECT_EQ(settings.CharacterFile().Get(), Cp932(robot));
  EXPECT_EQ(Edit(d, "Edit2")->text(), robot);
}

TEST_F(OptionsWindowTest, BrowseHasNoStartFolderWithoutTheShippedCharacters) {
  TfrmSetOp& d = OpenDialog();
  // This test writes no character file, so the folder Msagent/Chars is not there and the file
  // dialog is given no start folder.
  Button(d, "SpeedButton1")->click();
  ASSERT_EQ(testServices.fileDialogs.opened.size(), 1u);
  EXPECT_TRUE(testServices.fileDialogs.opened[0].Folder.isEmpty());
}

// A failed load undoes everything speech related: the stored path is blanked, the voice groups are
// disabled and the engine is freed.
TEST_F(OptionsWindowTest, CharacterThatFailsToLoadTurnsSpeechOff) {
  const QString broken = CharacterPath(QStringLiteral("broken.svg"));
  TfrmSetOp& d = OpenDialog();
  // Set only now, after the window has started with a working engine, so the load that fails is
  // the one made by the choice below.
  speech.State.FailCalls = {"Load"};
  testServices.fileDialogs.openAnswers = {broken};
  Button(d, "SpeedButton1")->click();
  EXPECT_EQ(messenger.texts, QStringList{kSpeechSetupError});
  EXPECT_EQ(messenger.icons, std::vector<MsgIcon>{MsgIcon::Error});
  EXPECT_TRUE(Edit(d, "Edit2")->text().isEmpty());
  // All 256 bytes blank, the length byte too: 32 blanks that name no file.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&settings.CharacterFile()), 256), std::string(256, ' '));
  // A blank has the character code 32, so the overwritten length byte reads as a length of 32. The
  // stored path is therefore not empty, and code that tests for an empty string will not recognise
  // this state.
  EXPECT_EQ(settings.CharacterFile().Get(), std::string(32, ' '));
  EXPECT_FALSE(Group(d, "GroupBox6")->isEnabled());
  EXPECT_FALSE(Group(d, "GroupBox7")->isEnabled());
  EXPECT_EQ(CaptionColor(Group(d, "GroupBox7")), QColor(128, 128, 128));
  // The engine is gone once the click returns, so pointers taken from Speech() before it must not
  // be used any more.
  EXPECT_EQ(w->Speech(), nullptr);
  EXPECT_EQ(speech.State.Agent, nullptr);  // the controls are gone with the wrapper
}

TEST_F(NoSpeechOptionsTest, VoiceGroupsGreyTheCharacterGroupUsable) {
  TfrmSetOp& d = OpenDialog();
  for (QGroupBox* group : {Group(d, "GroupBox6"), Group(d, "GroupBox7")}) {
    EXPECT_FALSE(group->isEnabled());
    EXPECT_EQ(CaptionColor(group), QColor(128, 128, 128));
  }
  // This group has to stay usable, since choosing a character is how speech can be brought back
  // from inside the dialog.
  EXPECT_TRUE(Group(d, "GroupBox8")->isEnabled());
  EXPECT_TRUE(Button(d, "SpeedButton1")->isEnabled());
  // The speech values are not loaded: the controls keep their first positions.
  EXPECT_TRUE(Edit(d, "Edit2")->text().isEmpty());
  EXPECT_EQ(UpDown(d, "UpDown2")->Position(), 120);
  // The stored pitch is 130 by default, so 170 shows that nothing was loaded, as does 100 for the
  // English speed against a stored 120. The Japanese speed and the rewind amount cannot show this,
  // because their first positions equal the stored defaults.
  EXPECT_EQ(UpDown(d, "UpDown3")->Position(), 170);
  EXPECT_EQ(UpDown(d, "UpDown4")->Position(), 100);
  EXPECT_EQ(UpDown(d, "UpDown5")->Position(), 170);
  EXPECT_EQ(UpDown(d, "UpDown6")->Position(), 2);
  // The names come from the engine's voices, so without an engine there is nothing to list.
  EXPECT_EQ(Combo(d, "ComboBox1")->count(), 0);
  EXPECT_TRUE(Edit(d, "Edit7")->text().isEmpty());
  // The basic page is loaded as ever.
  EXPECT_EQ(UpDown(d, "UpDown1")->Position(), 12);
  EXPECT_EQ(Radio(d, "RadioGroup2")->ItemIndex(), 1);
}

TEST_F(NoSpeechOptionsTest, ChoosingACharacterCreatesTheEngineAndOpensTheVoiceGroups) {
  const QString robot = CharacterPath(QStringLiteral("robot.svg"));
  // These values are stored after the window started without speech. They can reach the controls
  // only when the engine is created and the voice page is loaded.
  settings.SetJpSpeed(140);
  settings.SetEnPitch(200);
  settings.SetJpVoiceName("Kenji");
  TfrmSetOp& d = OpenDialog();
  // The failure was needed for the start of the window. It has to be lifted before the click, or
  // creating the engine would fail again.
  speech.State.FailAgent = false;  // the sound output is back
  testServices.fileDialogs.openAnswers = {robot};
  Button(d, "SpeedButton1")->click();
  ASSERT_NE(w->Speech(), nullptr);
  EXPECT_TRUE(messenger.texts.isEmpty());
  ASSERT_NE(Character(), nullptr);
  EXPECT_EQ(Character()->File, robot);
  for (QGroupBox* group : {Group(d, "GroupBox6"), Group(d, "GroupBox7")}) {
    EXPECT_TRUE(group->isEnabled());
    EXPECT_EQ(CaptionColor(group), QColor(0, 0, 0));
  }
  // Filling the lists keeps the stored names.
  EXPECT_EQ(Combo(d, "ComboBox1")->count(), 2);
  // A combo box selects its first item when an empty list is filled, which here is Naoko. If that
  // counted as a choice, it would overwrite the stored Kenji.
  EXPECT_EQ(Combo(d, "ComboBox1")->currentText(), QStringLiteral("Kenji"));
  EXPECT_EQ(settings.JpVoiceName().Get(), "Kenji");
  EXPECT_EQ(Combo(d, "ComboBox2")->currentText(), QStringLiteral("Peter"));
  // Before the click the control stood at its first position of 120, and UpDown5 at 170, so 140
  // and 200 prove that both were loaded now.
  EXPECT_EQ(UpDown(d, "UpDown2")->Position(), 140);
  EXPECT_EQ(UpDown(d, "UpDown5")->Position(), 200);
  EXPECT_EQ(Edit(d, "Edit7")->text(), QStringLiteral("これはペンです。"));
  EXPECT_EQ(Edit(d, "Edit8")->text(), QStringLiteral("This is a pen."));
  // The new engine must receive the stored values on creation, since no speech control has been
  // moved in this test.
  EXPECT_EQ(w->Speech()->JapaneseSpeed, 140);
  // The test button speaks now.
  Button(d, "SpeedButton2")->click();
  EXPECT_FALSE(speech.State.Spoken.isEmpty());
}

TEST_F(NoSpeechOptionsTest, FailingCharacterShowsTheBoxOnceAndTheMainWindowGoesOnWithoutSpeech) {
  const QString broken = CharacterPath(QStringLiteral("broken.svg"));
  // The Agent control can be created again but the character cannot be loaded. The failure thus
  // comes when a new engine already exists and has to be taken down.
  speech.State.FailAgent = false;
  speech.State.FailCalls = {"Load"};
  testServices.fileDialogs.openAnswers = {broken};
  // Goes through the tool button and the modal dialog rather than OpenDialog, so the steps the
  // main window takes after closing run as well, and run without an engine.
  RunShowOptions([](TfrmSetOp& d) {
    Button(d, "SpeedButton1")->click();
    EXPECT_FALSE(Group(d, "GroupBox6")->isEnabled());
  });
  // Comparing the whole list makes a second box fail the test, for example one raised by the steps
  // after closing.
  EXPECT_EQ(messenger.texts, QStringList{kSpeechSetupError});
  EXPECT_EQ(w->Speech(), nullptr);
  EXPECT_EQ(settings.CharacterFile().Get(), std::string(32, ' '));
  // Speech buttons stay as they were: disabled.
  EXPECT_FALSE(Button(*w, "ToolButton5")->isEnabled());
  EXPECT_FALSE(Button(*w, "ToolButton33")->isEnabled());
  // The drill works without speech.
  messenger.Clear();
  OpenLesson();
  // The lesson's English line is "Go home.", so G is the right first key and has to be taken.
  Type("G");
  EXPECT_EQ(w->Drill().FTyped, "G");
  Press(Qt::Key_F3);  // the disabled button's key asks all the same
  // The key gets past the disabled button, so its action has to cope with a missing engine itself
  // and end without a box.
  EXPECT_TRUE(messenger.texts.isEmpty());
}

}  // namespace
