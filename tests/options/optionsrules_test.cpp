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
  // Fourteen x, a and y make 17 bytes: a would cover bytes 15 and 16, so the cut falls back to 14.
  // With thirteen x the pair ends exactly at 15 and stays. In the row with two equals signs, byte
  // 15 is 0x81 as a trail byte, so the pairs must be counted from the start of the text; judged
  // alone, that byte looks like a lead byte and would be dropped.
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
  // Compared just in rows where storedChanged is set; the other rows leave it empty.
  std::string newStored;
};

TEST(FillVoiceList, ListsEveryVoiceShowsTheStoredNameAndFillsAnEmptyOne) {
  const std::string longName = "Abcdefghijklmnopqrst";  // 20 bytes
  // In these rows the stored name changes only when it is empty or blank and a voice is installed.
  // A name that is not installed is shown all the same, and blanks around a name are trimmed for
  // the text without touching the stored value. The 20-byte voice is listed in full, while text
  // and stored name hold its first 15 bytes. Without any voice even a stored Naoko shows no text.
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

// Names come in as code page 932 bytes, are shown as Unicode and go back to the same bytes, here
// three characters in six bytes.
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
  // U+30FB gives item 0 and U+3000 item 1; a field of 0 falls to item 1 as well, so an unset mask
  // still has a valid position.
  EXPECT_EQ(options::MaskItemIndex(u'\u30FB'), 0);
  EXPECT_EQ(options::MaskItemIndex(u'\u3000'), 1);
  EXPECT_EQ(options::MaskItemIndex(0), 1);
  EXPECT_EQ(options::MaskCharForItem(0), u'\u30FB');
  EXPECT_EQ(options::MaskCharForItem(1), u'\u3000');
  // The four styles map to themselves; the numbers tried outside 0 to 3, on either side, fall back
  // to item 1.
  for (int style : {0, 1, 2, 3}) EXPECT_EQ(options::FileListItemIndex(style), style);
  EXPECT_EQ(options::FileListItemIndex(4), 1);
  EXPECT_EQ(options::FileListItemIndex(255), 1);
  EXPECT_EQ(options::FileListItemIndex(-1), 1);
}

class AfterOptionsClosedTest : public ::testing::Test {
 protected:
  fakespeech::FakeSpeechControls controls;
  TRecordingMessenger messenger;
  TSettings settings;
  // Built from the three members above, so it has to come after them: members are initialised in
  // the order of their declaration.
  TAgentClass speech{controls, messenger, settings};
  TRecordingOptionsHost host;
};

TEST_F(AfterOptionsClosedTest, SpeechSettingsFirstThenTheRepaintThenTheSpeechButtons) {
  const struct {
    const char* name;
    bool withSpeech;
    QStringList calls;
  } rows[] = {
      {"with speech", true,
       {QStringLiteral("ApplySpeechSettings"), QStringLiteral("RepaintDrill"), QStringLiteral("EnableSpeechButtons")}},
      {"without speech no button is enabled", false,
       {QStringLiteral("ApplySpeechSettings"), QStringLiteral("RepaintDrill")}},
  };
  for (const auto& row : rows) {
    // The host is shared by the rows, so the calls of the previous row have to go first.
    host.calls.clear();
    // A null speech object stands for running without speech; the settings are then still applied
    // and the drill repainted.
    host.speech = row.withSpeech ? &speech : nullptr;
    options::AfterOptionsClosed(host);
    // Comparing whole lists fixes the order as well as the set of calls.
    EXPECT_EQ(host.calls, row.calls) << row.name;
  }
}

}  // namespace
