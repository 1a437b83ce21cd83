/*
 * Builds and runs the options dialog. The constructor creates both pages, then FormCreate copies
 * the settings into the controls; after that, a changed control calls a handler that writes the
 * matching settings field, and voice, speed and pitch changes also go to the host. While filling_
 * is above zero these handlers return at once, so loading the controls writes nothing back. The
 * voice groups depend on the host's engine: without one they are disabled, and choosing a
 * character file can create it or, on failure, free it.
 */
#include "options/ufsetoption.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPalette>
#include <QScreen>
#include <QStyledItemDelegate>
#include <algorithm>
#include <functional>
#include <cstring>
#include <exception>
#include <optional>

#include "options/optionshost.h"
#include "options/optionsrules.h"
#include "shared/appdir.h"
#include "shared/codepage.h"
#include "shared/dialogs.h"
#include "shared/messages.h"
#include "shared/settings.h"
#include "speech/uuagentclass.h"

namespace {

// Where a voice item keeps what the learner reads about it.
constexpr int kVoiceDescriptionRole = Qt::UserRole + 1;

// The drop-down list shows each voice name with its description beside it; the
// item's text stays the bare name, which is what the combo box's edit shows and stores.
class VoiceItemDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

 protected:
  // The base version runs first because it fills option->text from the item; the description is
  // then appended to that copy, for painting alone.
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    const QString description = index.data(kVoiceDescriptionRole).toString();
    if (!description.isEmpty()) option->text += QStringLiteral("　") + description;
  }
};

const QString kCaption = QStringLiteral("Vantolo  設定オプション");
const QString kJapaneseSample = QStringLiteral("これはペンです。");
const QString kEnglishSample = QStringLiteral("This is a pen.");
const QString kSpeechSetupError = QStringLiteral("読み上げの設定中にエラーが発生しました。");
const QColor kGreyCaption(128, 128, 128);
const QColor kBlackCaption(0, 0, 0);
// The longest path the settings field holds: a ShortString<255> is 256 bytes, one of them the
// length.
constexpr std::size_t kCharacterFileBytes = 255;

QLabel* MakeLabel(const QString& caption, const QRect& place, QWidget* parent, const char* name) {
  auto* label = new QLabel(caption, parent);
  label->setObjectName(QLatin1String(name));
  label->setGeometry(place);
  return label;
}

QLineEdit* MakeReadOnlyEdit(const QRect& place, QWidget* parent, const char* name) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(QLatin1String(name));
  edit->setGeometry(place);
  edit->setReadOnly(true);
  PreventEditMenu(edit);
  return edit;
}

// The spin box owns its edit; the edit parameter hands it back so that the dialog can keep a
// pointer to it. With editable false just the line edit is read-only, so the arrows still step the
// value.
TUpDown* MakeUpDown(int min, int max, int step, int initial, bool editable, const QRect& place, QWidget* parent,
                    const char* upDownName, const char* editName, QLineEdit*& edit) {
  auto* upDown = new TUpDown(min, max, step, initial, editable, parent);
  upDown->setObjectName(QLatin1String(upDownName));
  upDown->setGeometry(place);
  edit = upDown->Edit();
  edit->setObjectName(QLatin1String(editName));
  if (!editable) {
    PreventEditMenu(upDown);
    PreventEditMenu(edit);
  }
  return upDown;
}

QPushButton* MakeButton(const QString& caption, const QRect& place, QWidget* parent, const char* name) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(QLatin1String(name));
  button->setGeometry(place);
  // Push buttons in a QDialog are auto-default unless told otherwise, and Enter would press the
  // focused one. Switched off here, Enter stays with the button made default.
  button->setAutoDefault(false);
  return button;
}

// The group's caption, and the labels inside it, in colour.
void SetCaptionColor(QGroupBox* group, const QColor& color) {
  QPalette palette = group->palette();
  // The disabled colours are set too, because the voice groups are greyed while disabled and Qt
  // would otherwise paint them with the old entry.
  for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
    palette.setColor(g, QPalette::WindowText, color);
  group->setPalette(palette);
}

}  // namespace

TfrmSetOp::TfrmSetOp(IOptionsHost& host, IMessenger& messenger, IFileDialogs& fileDialogs, TSettings& settings,
                     QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      host_(host),
      messenger_(messenger),
      fileDialogs_(fileDialogs),
      settings_(settings) {
  setObjectName(QStringLiteral("frmSetOp"));
  setWindowTitle(kCaption);
  QFont font(QStringLiteral("ＭＳ Ｐゴシック"));
  font.setPixelSize(12);
  setFont(font);
  setFixedSize(418, 384);
  setSizeGripEnabled(false);
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    // Centres the dialog in the area left free by task bars: 1920 x 1040 at the origin gives x =
    // (1920 - 418) / 2 = 751 and y = (1040 - 384) / 2 = 328.
    move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
  }

  PageControl1 = new QTabWidget(this);
  PageControl1->setObjectName(QStringLiteral("PageControl1"));
  PageControl1->setGeometry(0, 0, 418, 345);
  // Created without a parent; addTab below hands both sheets to the tab widget, which then deletes
  // them.
  TabSheet1 = new QWidget;
  TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
  TabSheet2 = new QWidget;
  TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
  PageControl1->addTab(TabSheet1, QStringLiteral("基本設定"));
  PageControl1->addTab(TabSheet2, QStringLiteral("読み上げオプション"));
  CreateBasicPage();
  CreateSpeechPage();

  Button1 = MakeButton(QStringLiteral("O K"), QRect(172, 353, 75, 25), this, "Button1");
  Button1->setDefault(true);
  connect(Button1, &QPushButton::clicked, this, &QDialog::accept);

  // Has to come last, as it sets controls that the two page methods create.
  FormCreate();
}

void TfrmSetOp::CreateBasicPage() {
  QWidget* page = TabSheet1;
  RadioGroup16 = new TRadioGroup(QStringLiteral("フォント名"),
                                 {QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("ＭＳ Ｐ明朝")}, 1, page);
  RadioGroup16->setObjectName(QStringLiteral("RadioGroup16"));
  RadioGroup16->setGeometry(8, 8, 190, 68);
  Label1 = MakeLabel(QStringLiteral("フォントサイズ"), QRect(214, 12, 120, 16), page, "Label1");
  UpDown1 = MakeUpDown(TSettings::kFontSizeRange.Min, TSettings::kFontSizeRange.Max, 1, 12, false, QRect(214, 30, 64, 22), page, "UpDown1", "Edit1", Edit1);
  CheckBox1 = new QCheckBox(QStringLiteral("大文字小文字を区別する"), page);
  CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
  CheckBox1->setGeometry(214, 58, 190, 20);
  RadioGroup1 = new TRadioGroup(QStringLiteral("マスクの設定"),
                                {QStringLiteral("・・・・・・"), QStringLiteral("無印")}, 1, page);
  RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
  RadioGroup1->setGeometry(8, 86, 190, 68);
  RadioGroup3 = new TRadioGroup(QStringLiteral("音の設定"), {QStringLiteral("無音"), QStringLiteral("音を出す")}, 1, page);
  RadioGroup3->setObjectName(QStringLiteral("RadioGroup3"));
  RadioGroup3->setGeometry(210, 86, 192, 68);
  RadioGroup2 = new TRadioGroup(QStringLiteral("ファイルリストの表示"),
                                {QStringLiteral("大きいアイコン"), QStringLiteral("小さいアイコン"),
                                 QStringLiteral("一覧"), QStringLiteral("詳細")},
                                2, page);
  RadioGroup2->setObjectName(QStringLiteral("RadioGroup2"));
  RadioGroup2->setGeometry(8, 164, 394, 68);

  // Attached after the controls have their starting values, so building the page does not write
  // those values to the settings.
  RadioGroup16->OnClick = [this] { RadioGroup16Click(); };
  UpDown1->OnChange = [this] { Edit1Change(); };
  connect(CheckBox1, &QCheckBox::toggled, this, [this] { CheckBox1Click(); });
  RadioGroup1->OnClick = [this] { RadioGroup1Click(); };
  RadioGroup2->OnClick = [this] { RadioGroup2Click(); };
  RadioGroup3->OnClick = [this] { RadioGroup3Click(); };
}

// Builds one voice group and returns its controls through the reference parameters, which are the
// dialog's own members. Both languages share this layout and these handlers; they differ in
// captions, object names, speed range and the edits assigned.
QGroupBox* TfrmSetOp::CreateVoiceGroup(const QString& caption, int top, QLabel*& voiceLabel, QComboBox*& combo,
                                       QLabel*& speedLabel, const QString& speedCaption, TUpDown*& speed,
                                       int speedMin, int speedMax, int speedInitial, QLabel*& pitchLabel,
                                       TUpDown*& pitch, QPushButton*& test, QLineEdit*& sample) {
  // The position decides the language: CreateSpeechPage passes 88 for Japanese and 194 for
  // English. Moving either group across 150 would give it the other one's object names and edit
  // members.
  const bool japanese = top < 150;
  auto* group = new QGroupBox(caption, TabSheet2);
  group->setObjectName(japanese ? QStringLiteral("GroupBox6") : QStringLiteral("GroupBox7"));
  group->setGeometry(8, top, 394, 100);
  voiceLabel = MakeLabel(QStringLiteral("読み人"), QRect(12, 24, 50, 16), group, japanese ? "Label25" : "Label26");
  combo = new QComboBox(group);
  combo->setObjectName(japanese ? QStringLiteral("ComboBox1") : QStringLiteral("ComboBox2"));
  combo->setGeometry(64, 20, 170, 22);
  combo->setEditable(true);
  // Without this, pressing Enter in the edit would add the typed text to the list of installed
  // voices.
  combo->setInsertPolicy(QComboBox::NoInsert);
  combo->setItemDelegate(new VoiceItemDelegate(combo));
  PreventEditMenu(combo);
  PreventEditMenu(combo->lineEdit());
  // Voice names are typed as plain letters, never composed.
  combo->lineEdit()->setAttribute(Qt::WA_InputMethodEnabled, false);
  combo->lineEdit()->setInputMethodHints(Qt::ImhPreferLatin | Qt::ImhNoPredictiveText);
  QLineEdit* speedEdit = nullptr;
  QLineEdit* pitchEdit = nullptr;
  speedLabel = MakeLabel(speedCaption, QRect(12, 50, 116, 16), group, japanese ? "Label2" : "Label4");
  speed = MakeUpDown(speedMin, speedMax, 5, speedInitial, false, QRect(130, 46, 60, 22), group,
                     japanese ? "UpDown2" : "UpDown4", japanese ? "Edit3" : "Edit5", speedEdit);
  pitchLabel = MakeLabel(QStringLiteral("声の高さ（ピッチ）"), QRect(200, 50, 112, 16), group,
                         japanese ? "Label27" : "Label28");
  // The two pitches share one range.
  static_assert(TSettings::kJpPitchRange.Min == TSettings::kEnPitchRange.Min &&
                TSettings::kJpPitchRange.Max == TSettings::kEnPitchRange.Max);
  pitch = MakeUpDown(TSettings::kJpPitchRange.Min, TSettings::kJpPitchRange.Max, 10, 170, false, QRect(316, 46, 62, 22), group, japanese ? "UpDown3" : "UpDown5",
                     japanese ? "Edit4" : "Edit6", pitchEdit);
  if (japanese) {
    Edit3 = speedEdit;
    Edit4 = pitchEdit;
  } else {
    Edit5 = speedEdit;
    Edit6 = pitchEdit;
  }
  test = MakeButton(QStringLiteral("読み上げテスト"), QRect(12, 72, 104, 24), group,
                    japanese ? "SpeedButton2" : "SpeedButton3");
  sample = MakeReadOnlyEdit(QRect(124, 73, 254, 22), group, japanese ? "Edit7" : "Edit8");

  // The captured control tells the shared handler which settings field to write. The two
  // connections are separate because the tool tip must also follow the text while filling_ keeps
  // ComboBox1Change silent.
  connect(combo, &QComboBox::currentTextChanged, this, [this, combo] { ComboBox1Change(combo); });
  connect(combo, &QComboBox::currentTextChanged, this, [this, combo] { ShowVoiceDescription(combo); });
  TUpDown* speedUpDown = speed;
  TUpDown* pitchUpDown = pitch;
  speed->OnChange = [this, speedUpDown] { Edit3Change(speedUpDown); };
  pitch->OnChange = [this, pitchUpDown] { Edit3Change(pitchUpDown); };
  QPushButton* testButton = test;
  connect(test, &QPushButton::clicked, this, [this, testButton] { SpeedButton2Click(testButton); });
  return group;
}

void TfrmSetOp::CreateSpeechPage() {
  GroupBox8 = new QGroupBox(QStringLiteral("キャラクタの選択"), TabSheet2);
  GroupBox8->setObjectName(QStringLiteral("GroupBox8"));
  GroupBox8->setGeometry(8, 4, 394, 78);
  Edit2 = MakeReadOnlyEdit(QRect(12, 20, 300, 22), GroupBox8, "Edit2");
  SpeedButton1 = MakeButton(QStringLiteral("参照"), QRect(318, 19, 62, 24), GroupBox8, "SpeedButton1");
  Label5 = MakeLabel(QStringLiteral("レジューム時の巻き戻し量"), QRect(12, 52, 160, 16), GroupBox8, "Label5");
  // The one up-down here whose edit accepts typing; the others change by stepping.
  UpDown6 = MakeUpDown(TSettings::kRewindAmountRange.Min, TSettings::kRewindAmountRange.Max, 1, 2, true, QRect(176, 48, 56, 22), GroupBox8, "UpDown6", "Edit9", Edit9);
  connect(SpeedButton1, &QPushButton::clicked, this, [this] { SpeedButton1Click(); });
  UpDown6->OnChange = [this] { Edit9Change(); };

  GroupBox6 = CreateVoiceGroup(QStringLiteral("読み上げ（日本語）"), 88, Label25, ComboBox1, Label2,
                               QStringLiteral("読み上げ速度"), UpDown2, TSettings::kJpSpeedRange.Min, TSettings::kJpSpeedRange.Max, 120, Label27, UpDown3, SpeedButton2,
                               Edit7);
  GroupBox7 = CreateVoiceGroup(QStringLiteral("読み上げ（英語）"), 194, Label26, ComboBox2, Label4,
                               QStringLiteral("読み上げ速度(WPM)"), UpDown4, TSettings::kEnSpeedRange.Min, TSettings::kEnSpeedRange.Max, 100, Label28, UpDown5,
                               SpeedButton3, Edit8);
}

void TfrmSetOp::FormCreate() {
  // A counter rather than a flag, because the calls below raise it again: it goes 0, 1, 2 and back
  // to 1 inside LoadSpeechControls, and the handlers stay silent until the last decrement.
  ++filling_;
  RadioGroup16->SetItemIndex(options::FontItemIndex(settings_.FontIndex()));
  RadioGroup1->SetItemIndex(options::MaskItemIndex(settings_.MaskChar()));
  UpDown1->SetPosition(settings_.FontSize());
  CheckBox1->setChecked(settings_.CaseSensitive() != 0);
  RadioGroup3->SetItemIndex(settings_.SoundOn() != 0 ? 1 : 0);
  // A stored style outside 0..3 shows as item 1, but the field keeps its value until the user
  // picks an item.
  RadioGroup2->SetItemIndex(options::FileListItemIndex(settings_.FileListStyle()));
  setWindowTitle(kCaption);
  if (host_.Speech() == nullptr) {
    // The character group stays usable: "参照" can create the engine.
    SetVoiceGroupsEnabled(false);
  } else {
    Edit2->setText(codepage::ToUnicode(settings_.CharacterFile().Get()));
    LoadSpeechControls();
    FillVoiceLists();
  }
  --filling_;
}

// Also called by SpeedButton1Click once an engine has been created, outside FormCreate, so it
// raises filling_ itself.
void TfrmSetOp::LoadSpeechControls() {
  ++filling_;
  UpDown2->SetPosition(settings_.JpSpeed());
  UpDown4->SetPosition(settings_.EnSpeed());
  UpDown3->SetPosition(settings_.JpPitch());
  UpDown5->SetPosition(settings_.EnPitch());
  UpDown6->SetPosition(settings_.RewindAmount());
  Edit7->setText(kJapaneseSample);
  Edit8->setText(kEnglishSample);
  --filling_;
}

void TfrmSetOp::FillVoiceLists() {
  TAgentClass* speech = host_.Speech();
  if (speech == nullptr) return;
  ++filling_;
  // Clearing a combo box changes its text. With filling_ raised, the handler does not store the
  // empty text over the voice name, which is still needed below.
  ComboBox1->clear();
  ComboBox2->clear();
  const auto fill = [this, speech](QComboBox* combo, const std::vector<std::string>& voices, const ShortString<15>& stored,
                                   const std::function<void(std::string_view)>& store) {
    const options::TVoiceListFill result = options::FillVoiceList(voices, stored.Get());
    combo->addItems(result.Items);
    int widest = 0;
    for (int i = 0; i < combo->count(); ++i) {
      // VoiceDescriptions is keyed by the name in code page 932, so the item text is converted
      // back for the lookup. A voice without an entry keeps its bare name.
      const auto found = speech->VoiceDescriptions.find(codepage::FromUnicodeLossy(combo->itemText(i)));
      if (found == speech->VoiceDescriptions.end()) continue;
      combo->setItemData(i, found->second, kVoiceDescriptionRole);
      combo->setItemData(i, found->second, Qt::ToolTipRole);
      widest = std::max(widest, combo->fontMetrics().horizontalAdvance(combo->itemText(i) + QStringLiteral("　") +
                                                                       found->second));
    }
    // The list may be wider than the box, so that every description shows whole.
    combo->view()->setMinimumWidth(widest + 2 * combo->fontMetrics().averageCharWidth() + 16);
    // Comes after addItems, because adding to an empty combo box selects the first item and would
    // leave that name in the edit.
    combo->setEditText(result.Text);
    // The text change does not store this name, since ComboBox1Change is silent here, so it is
    // written directly.
    if (result.StoredChanged) store(result.Stored);
    // When the stored name equals the first item, setEditText changes nothing and sends no signal,
    // and the signal from addItems came before the descriptions were set. This call sets the tool
    // tip in that case too.
    ShowVoiceDescription(combo);
  };
  fill(ComboBox1, speech->JapaneseVoices, settings_.JpVoiceName(),
       [this](std::string_view name) { settings_.SetJpVoiceName(name); });
  fill(ComboBox2, speech->EnglishVoices, settings_.EnVoiceName(),
       [this](std::string_view name) { settings_.SetEnVoiceName(name); });
  --filling_;
}

void TfrmSetOp::RadioGroup16Click() {
  if (filling_ > 0) return;
  settings_.SetFontIndex(RadioGroup16->ItemIndex());
  // Runs after the new index is in place, as it is handed nothing but the settings.
  RewriteFontName(settings_);
}

void TfrmSetOp::Edit1Change() {
  if (filling_ > 0) return;
  settings_.SetFontSize(UpDown1->Position());
}

void TfrmSetOp::CheckBox1Click() {
  if (filling_ > 0) return;
  settings_.SetCaseSensitive(CheckBox1->isChecked() ? 1 : 0);
}

void TfrmSetOp::RadioGroup1Click() {
  if (filling_ > 0) return;
  settings_.SetMaskChar(options::MaskCharForItem(RadioGroup1->ItemIndex()));
}

void TfrmSetOp::RadioGroup2Click() {
  if (filling_ > 0) return;
  // The index is 0..3 here: OnClick fires for a checked item, so -1 cannot occur. The field is
  // written before the host is told to apply it.
  settings_.SetFileListStyle(static_cast<TListStyle>(RadioGroup2->ItemIndex()));
  host_.ApplyFileListStyle();
}

void TfrmSetOp::RadioGroup3Click() {
  if (filling_ > 0) return;
  settings_.SetSoundOn(RadioGroup3->ItemIndex() != 0 ? 1 : 0);
}

void TfrmSetOp::Edit9Change() {
  if (filling_ > 0) return;
  // Reaches the speech engine when the dialog closes.
  settings_.SetRewindAmount(UpDown6->Position());
}

void TfrmSetOp::ShowVoiceDescription(QComboBox* combo) {
  // The match is exact and case-sensitive, so a half-typed name gives -1 and clears the tool tip.
  const int index = combo->findText(combo->currentText());
  combo->setToolTip(index >= 0 ? combo->itemData(index, kVoiceDescriptionRole).toString() : QString());
}

// Runs for every change of the text, typed or chosen, so unfinished names are stored and applied
// as well. A name of 18 single-byte letters is stored as its first 15, while the edit goes on
// showing all 18.
void TfrmSetOp::ComboBox1Change(QComboBox* sender) {
  if (filling_ > 0) return;
  const std::string name = options::StoredVoiceName(sender->currentText());
  if (sender == ComboBox1) settings_.SetJpVoiceName(name);
  else settings_.SetEnVoiceName(name);
  host_.ApplySpeechSettings();
}

// Serves the speed and pitch controls of both languages; the sender matches exactly one of the
// four tests, so one field is written before the host applies the settings.
void TfrmSetOp::Edit3Change(TUpDown* sender) {
  if (filling_ > 0) return;
  const int position = sender->Position();
  if (sender == UpDown2) settings_.SetJpSpeed(position);
  if (sender == UpDown4) settings_.SetEnSpeed(position);
  if (sender == UpDown3) settings_.SetJpPitch(position);
  if (sender == UpDown5) settings_.SetEnPitch(position);
  host_.ApplySpeechSettings();
}

// The argument is true for the button in the English group and false for the Japanese one.
void TfrmSetOp::SpeedButton2Click(QPushButton* sender) { host_.SpeakSample(sender == SpeedButton3); }

// Takes a new character file. With an engine present the character is loaded into it; without one
// the engine is created and the speech page, which FormCreate left unfilled, is filled now.
// Cancelling the file dialog changes nothing.
void TfrmSetOp::SpeedButton1Click() {
  TFileDialogRequest request;
  const QString shipped = appdir::File(QStringLiteral("Msagent/Chars"));
  if (QFileInfo(shipped).isDir()) request.Folder = shipped;
  const std::optional<QString> chosen = fileDialogs_.OpenFile(request);
  if (!chosen) return;

  // A path the settings field cannot hold whole would name another file.
  const std::optional<std::string> bytes = codepage::FromUnicode(*chosen);
  // The limit counts bytes, not characters: 127 double-byte characters make 254 and fit, 128 make
  // 256 and are refused. A path that has no code page 932 form is refused as well.
  if (!bytes || bytes->size() > kCharacterFileBytes) {
    CharacterFailed();
    return;
  }
  // Stored before the engine is touched, because CreateSpeechEngine gets no path as an argument.
  settings_.SetCharacterFile(*bytes);
  Edit2->setText(*chosen);
  try {
    if (TAgentClass* speech = host_.Speech()) {
      speech->CharacterFile = *bytes;
      speech->LoadCharacter(true);
      return;
    }
    if (!host_.CreateSpeechEngine()) {
      CharacterFailed();
      return;
    }
    // Goes before ApplySpeechSettings, since filling the lists may replace an empty stored voice
    // name with the first installed one, and the engine should receive that name.
    FillVoiceLists();
    host_.ApplySpeechSettings();
    SetVoiceGroupsEnabled(true);
    LoadSpeechControls();
  } catch (const std::exception&) {
    // An exception from loading the character or setting up the engine ends in the same state as a
    // creation that returns false.
    CharacterFailed();
  }
}

// The common end of every failed choice: clears the shown path, reports the error, overwrites the
// stored path, disables the voice groups and frees the engine if there is one. The character group
// is left enabled, so another file can be chosen.
void TfrmSetOp::CharacterFailed() {
  Edit2->clear();
  messenger_.ShowMessage(MsgIcon::Error, kSpeechSetupError);
  // Every byte blank, the length byte too: the stored path reads as 32 blanks.
  ShortString<255> blank;
  static_assert(sizeof blank == 256);
  std::memset(&blank, 0x20, sizeof blank);
  settings_.SetCharacterFile(blank);
  SetVoiceGroupsEnabled(false);
  // Tested because a failed creation may leave no engine to free.
  if (host_.Speech() != nullptr) host_.FreeSpeechEngine();
}

void TfrmSetOp::SetVoiceGroupsEnabled(bool enabled) {
  // The palette is set on the group and passes down to its labels, so the captions inside change
  // colour along with the title.
  for (QGroupBox* group : {GroupBox6, GroupBox7}) {
    group->setEnabled(enabled);
    SetCaptionColor(group, enabled ? kBlackCaption : kGreyCaption);
  }
}

void ShowOptions(IOptionsHost& host, IMessenger& messenger, IFileDialogs& fileDialogs, TSettings& settings) {
  {
    // The inner block destroys the dialog before the closing steps run. The result of exec is not
    // used: OK and the close box both keep what the handlers have already written.
    TfrmSetOp dialog(host, messenger, fileDialogs, settings);
    dialog.exec();
  }
  options::AfterOptionsClosed(host);
}
