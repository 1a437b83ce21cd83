#pragma once
// The options dialog: display, typing, sound and file-list settings on one page, the
// character, voices, speeds, pitches and the rewind amount on the other. It has no
// state of its own: every control writes its settings field the moment it changes,
// and speech changes reach the speech engine at once. There is no Cancel.

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include "options/setoptioncontrols.h"

class IFileDialogs;
class IMessenger;
class IOptionsHost;
class TSettings;

class TfrmSetOp : public QDialog {
  Q_OBJECT

 public:
  // host, messenger, fileDialogs and settings must outlive the dialog.
  TfrmSetOp(IOptionsHost& host, IMessenger& messenger, IFileDialogs& fileDialogs, TSettings& settings,
            QWidget* parent = nullptr);

 private:
  // Controls, by their designer names (their object names too).
  QTabWidget* PageControl1 = nullptr;
  QWidget* TabSheet1 = nullptr;  // 基本設定
  QWidget* TabSheet2 = nullptr;  // 読み上げオプション
  QPushButton* Button1 = nullptr;

  TRadioGroup* RadioGroup16 = nullptr;  // フォント名
  QLabel* Label1 = nullptr;
  QLineEdit* Edit1 = nullptr;
  TUpDown* UpDown1 = nullptr;           // フォントサイズ
  QCheckBox* CheckBox1 = nullptr;       // 大文字小文字を区別する
  TRadioGroup* RadioGroup1 = nullptr;   // マスクの設定
  TRadioGroup* RadioGroup2 = nullptr;   // ファイルリストの表示
  TRadioGroup* RadioGroup3 = nullptr;   // 音の設定

  QGroupBox* GroupBox8 = nullptr;       // キャラクタの選択
  QLineEdit* Edit2 = nullptr;
  QPushButton* SpeedButton1 = nullptr;  // 参照
  QLabel* Label5 = nullptr;
  QLineEdit* Edit9 = nullptr;
  TUpDown* UpDown6 = nullptr;           // レジューム時の巻き戻し量

  QGroupBox* GroupBox6 = nullptr;       // 読み上げ（日本語）
  QLabel* Label25 = nullptr;
  QComboBox* ComboBox1 = nullptr;
  QLabel* Label2 = nullptr;
  QLineEdit* Edit3 = nullptr;
  TUpDown* UpDown2 = nullptr;           // 読み上げ速度
  QLabel* Label27 = nullptr;
  QLineEdit* Edit4 = nullptr;
  TUpDown* UpDown3 = nullptr;           // 声の高さ（ピッチ）
  QPushButton* SpeedButton2 = nullptr;  // 読み上げテスト
  QLineEdit* Edit7 = nullptr;

  QGroupBox* GroupBox7 = nullptr;       // 読み上げ（英語）
  QLabel* Label26 = nullptr;
  QComboBox* ComboBox2 = nullptr;
  QLabel* Label4 = nullptr;
  QLineEdit* Edit5 = nullptr;
  TUpDown* UpDown4 = nullptr;           // 読み上げ速度(WPM)
  QLabel* Label28 = nullptr;
  QLineEdit* Edit6 = nullptr;
  TUpDown* UpDown5 = nullptr;           // 声の高さ（ピッチ）
  QPushButton* SpeedButton3 = nullptr;  // 読み上げテスト
  QLineEdit* Edit8 = nullptr;

  // Handlers.
  void FormCreate();
  void RadioGroup16Click();
  void Edit1Change();
  void CheckBox1Click();
  void RadioGroup1Click();
  void RadioGroup2Click();
  void RadioGroup3Click();
  void SpeedButton1Click();
  void Edit9Change();
  void ComboBox1Change(QComboBox* sender);
  void Edit3Change(TUpDown* sender);
  void SpeedButton2Click(QPushButton* sender);

  // Fills the two voice combo boxes from the speech engine's voice lists.
  void FillVoiceLists();
  // The combo box's tool tip: the description of the voice its text names, if listed.
  void ShowVoiceDescription(QComboBox* combo);

  void CreateBasicPage();
  void CreateSpeechPage();
  QGroupBox* CreateVoiceGroup(const QString& caption, int top, QLabel*& voiceLabel, QComboBox*& combo,
                              QLabel*& speedLabel, const QString& speedCaption, TUpDown*& speed, int speedMin,
                              int speedMax, int speedInitial, QLabel*& pitchLabel, TUpDown*& pitch,
                              QPushButton*& test, QLineEdit*& sample);
  void SetVoiceGroupsEnabled(bool enabled);
  void LoadSpeechControls();
  void CharacterFailed();

  IOptionsHost& host_;
  IMessenger& messenger_;
  IFileDialogs& fileDialogs_;
  TSettings& settings_;
  // Above zero while the dialog sets its controls itself: their handlers stay silent.
  int filling_ = 0;
};

// The main window's ShowOptions: runs the dialog modally, then applies what it changed.
void ShowOptions(IOptionsHost& host, IMessenger& messenger, IFileDialogs& fileDialogs, TSettings& settings);
