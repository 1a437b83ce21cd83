// The options dialog's decisions without the dialog: the voice-name cut, the voice
// lists, the control positions and what the main window does after the dialog.

#include <gtest/gtest.h>

#include <cstring>

#include "options/optionsrules.h"
#include "recordingoptionshost.h"
#include "shared/codepage.h"
#include "shared/settings.h"
#include "speech/uuagentclass.h"
#include "support/fake_speech_controls.h"
#include "support/recordingmessenger.h"

namespace {

std::string Cp932(const QString& text) { return codepage::FromUnicode(text).value(); }

struct CutCase {
  const char* name;
  std::string bytes;
  std::string expected;
};

TEST(VoiceNameCut, NeverSplitsADoubleByteCharacter) {
  const std::string equals = "\x81\x81";  // "＝": its trail byte is a lead byte too
  const std::string a = "\x82\x60";       // "Ａ"
  const CutCase cases[] = {
      {"short name kept", "Peter", "Peter"},
      {"exactly fifteen", std::string(15, 'x'), std::string(15, 'x')},
      {"longer ASCII cut at fifteen", std::string(20, 'x'), std::string(15, 'x')},
      {"double-byte character across the limit left out", std::string(14, 'x') + a + "y",
       std::string(14, 'x')},
      {"double-byte character ending at the limit kept", std::string(13, 'x') + a + "y",
       std::string(13, 'x') + a},
      {"trail byte in lead range at the limit", std::string(13, 'x') + equals + equals,
       std::string(13, 'x') + equals},
      {"all double-byte", a + a + a + a + a + a + a + a, a + a + a + a + a + a + a},
      {"half-width katakana are single bytes", std::string(16, '\xB1'), std::string(15, '\xB1')},
      {"lone lead byte at the end counts as one", std::string(14, 'x') + "\x82", std::string(14, 'x') + "\x82"},
      {"empty", "", ""},
  };
  for (const CutCase& c : cases) {
    const std::string cut = options::CutAtCharBoundary(c.bytes, options::kVoiceNameBytes);
    EXPECT_EQ(cut, c.expected) << c.name;
    EXPECT_LE(cut.size(), options::kVoiceNameBytes) << c.name;
  }
}

TEST(VoiceNameCut, ComboTextIsStoredAsCodePage932) {
  EXPECT_EQ(options::StoredVoiceName(QStringLiteral("Naoko")), "Naoko");
  // Nine double-byte characters: the seven that fit in fifteen bytes.
  EXPECT_EQ(options::StoredVoiceName(QStringLiteral("ななこのこえですよ")), Cp932(QStringLiteral("ななこのこえで")));
}

struct FillCase {
  const char* name;
  std::vector<std::string> installed;
  std::string stored;
  QStringList items;
  QString text;
  bool storedChanged;
  std::string newStored;
};

TEST(FillVoiceList, ListsEveryVoiceShowsTheStoredNameAndFillsAnEmptyOne) {
  const std::string longName = "Abcdefghijklmnopqrst";  // 20 bytes
  const FillCase cases[] = {
      {"stored voice installed", {"Naoko", "Kenji"}, "Kenji", {"Naoko", "Kenji"}, "Kenji", false, ""},
      {"stored voice not installed still shows", {"Naoko"}, "Oldvoice", {"Naoko"}, "Oldvoice", false, ""},
      {"blanks around the stored name trimmed for the text", {"Naoko"}, "  Kenji ", {"Naoko"}, "Kenji", false, ""},
      {"empty stored name becomes the first voice", {"Naoko", "Kenji"}, "", {"Naoko", "Kenji"}, "Naoko", true,
       "Naoko"},
      {"blank stored name becomes the first voice", {"Kenji", "Naoko"}, "   ", {"Kenji", "Naoko"}, "Kenji", true,
       "Kenji"},
      {"first voice stored in fifteen bytes", {longName, "Naoko"}, "", {QString::fromStdString(longName), "Naoko"},
       QString::fromStdString(longName.substr(0, 15)), true, longName.substr(0, 15)},
      {"no voice installed: empty list and text", {}, "Naoko", {}, "", false, ""},
      {"no voice installed and no stored name", {}, "", {}, "", false, ""},
  };
  for (const FillCase& c : cases) {
    const options::TVoiceListFill fill = options::FillVoiceList(c.installed, c.stored);
    EXPECT_EQ(fill.Items, c.items) << c.name;
    EXPECT_EQ(fill.Text, c.text) << c.name;
    EXPECT_EQ(fill.StoredChanged, c.storedChanged) << c.name;
    if (c.storedChanged) {
      EXPECT_EQ(fill.Stored, c.newStored) << c.name;
    }
  }
}

TEST(FillVoiceList, JapaneseNamesConvertBothWays) {
  const std::string jiro = Cp932(QStringLiteral("じろう"));
  const options::TVoiceListFill fill = options::FillVoiceList({jiro}, "");
  EXPECT_EQ(fill.Items, QStringList{QStringLiteral("じろう")});
  EXPECT_EQ(fill.Text, QStringLiteral("じろう"));
  EXPECT_EQ(fill.Stored, jiro);
}

TEST(ControlPositions, FromAndToSettingsFields) {
  EXPECT_EQ(options::FontItemIndex(0), 0);
  EXPECT_EQ(options::FontItemIndex(1), 1);
  EXPECT_EQ(options::FontItemIndex(7), 1);  // any other value is the mincho font
  EXPECT_EQ(options::MaskItemIndex(u'\u30FB'), 0);
  EXPECT_EQ(options::MaskItemIndex(u'\u3000'), 1);
  EXPECT_EQ(options::MaskItemIndex(0), 1);
  EXPECT_EQ(options::MaskCharForItem(0), u'\u30FB');
  EXPECT_EQ(options::MaskCharForItem(1), u'\u3000');
  for (int style : {0, 1, 2, 3}) EXPECT_EQ(options::FileListItemIndex(style), style);
  EXPECT_EQ(options::FileListItemIndex(4), 1);
  EXPECT_EQ(options::FileListItemIndex(255), 1);
  EXPECT_EQ(options::FileListItemIndex(-1), 1);
}

struct RefillCase {
  const char* name;
  QString before;
  int charPos;
  QString after;
  bool refilled;
};

TEST(RefillUntypedPart, ReplacesFromTheNextLetterToTheEnd) {
  const RefillCase cases[] = {
      {"typed letters keep their place", QStringLiteral("Go・・"), 3, QStringLiteral("Go　　"), true},
      {"nothing typed yet", QStringLiteral("・・・"), 1, QStringLiteral("　　　"), true},
      {"only the last letter left", QStringLiteral("Go・"), 3, QStringLiteral("Go　"), true},
      {"sentence finished", QStringLiteral("Go."), 4, QStringLiteral("Go."), false},
  };
  for (const RefillCase& c : cases) {
    QString text = c.before;
    EXPECT_EQ(options::RefillUntypedPart(text, c.charPos, u'\u3000'), c.refilled) << c.name;
    EXPECT_EQ(text, c.after) << c.name;
  }
}

class AfterOptionsClosedTest : public ::testing::Test {
 protected:
  void SetUp() override {
    settings.SetRecord(TSettingsRecord{});
    settings.SetMaskChar(options::kBlankMask);
  }
  fakespeech::FakeSpeechControls controls;
  TRecordingMessenger messenger;
  TSettings settings;
  TAgentClass speech{controls, messenger, settings};
  TRecordingOptionsHost host;
};

struct MaskCase {
  const char* name;
  char16_t remembered;
  bool englishShown;
  QString display;
  QString after;
};

TEST_F(AfterOptionsClosedTest, NewMaskRefillsOnlyAHiddenSentenceUnderWay) {
  const MaskCase cases[] = {
      {"mask changed, English hidden", options::kDottedMask, false, QStringLiteral("Th・・"),
       QStringLiteral("Th　　")},
      {"mask changed, English shown", options::kDottedMask, true, QStringLiteral("This"), QStringLiteral("This")},
      {"mask unchanged", options::kBlankMask, false, QStringLiteral("Th・・"), QStringLiteral("Th・・")},
      {"no problem shown", options::kDottedMask, false, QString(), QString()},
  };
  for (const MaskCase& c : cases) {
    host.calls.clear();
    host.englishShown = c.englishShown;
    host.displayText = c.display;
    host.charPos = 3;
    options::AfterOptionsClosed(host, settings, c.remembered);
    EXPECT_EQ(host.displayText, c.after) << c.name;
    // The speech settings first; the repaint draws the refilled row.
    EXPECT_EQ(host.calls, (QStringList{QStringLiteral("ApplySpeechSettings"), QStringLiteral("RepaintDrill:") + c.after}))
        << c.name;
  }
}

TEST_F(AfterOptionsClosedTest, WithSpeechEnablesTheDisabledSpeechButtonsInOrder) {
  host.speech = &speech;
  host.disabled = {QStringLiteral("ToolButton40"), QStringLiteral("ToolButton5"), QStringLiteral("ToolButton21"),
                   QStringLiteral("ToolButton16")};
  options::AfterOptionsClosed(host, settings, settings.MaskChar());
  EXPECT_EQ(host.calls.mid(2), (QStringList{QStringLiteral("Enable:ToolButton5"), QStringLiteral("Enable:ToolButton21"),
                                            QStringLiteral("Enable:ToolButton40")}));
  // Only speech buttons are touched.
  EXPECT_EQ(host.disabled, std::set<QString>{QStringLiteral("ToolButton16")});
}

TEST_F(AfterOptionsClosedTest, WithoutSpeechNoButtonIsEnabled) {
  host.disabled = {QStringLiteral("ToolButton2"), QStringLiteral("ToolButton33")};
  options::AfterOptionsClosed(host, settings, settings.MaskChar());
  EXPECT_EQ(host.calls.size(), 2);
  EXPECT_EQ(host.disabled.size(), 2u);
}

}  // namespace
