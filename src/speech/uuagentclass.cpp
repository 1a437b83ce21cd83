/*
 * Turns a text into speech of an animated character and keeps enough state to pause and resume it.
 * SplitText fills Pieces; Speak joins them, puts numbered bookmark tags between the words or
 * characters and sends the result. The character reports the tags back as events, which update
 * LastBookmark, and ResumeSpeaking cuts MarkedText at that number to send the rest. The language
 * flag and the pieces must be set before Speak. Set-up runs in a fixed order: create the controls,
 * apply the settings, then load the character, whose file path comes from those settings.
 */
#include "speech/uuagentclass.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <optional>

#include "shared/codepage.h"
#include "shared/settings.h"
#include "shared/textrules.h"

namespace {

const QString kNothingToReadMessage =
    QStringLiteral("読み上げ用の文章が読みこまれていないか、\r\nまたは、読み上げが終了しています。");
const QString kNoCharacterMessage = QStringLiteral("キャラクタがロードされていません。");
const QString kNoVoiceModeMessage = QStringLiteral("TTSModeID をセットできませんでした。");
const QString kSpeakRequests = QStringLiteral("Speak");

constexpr char16_t kIdeographicComma = u'\u3001';
constexpr char16_t kIdeographicFullStop = u'\u3002';
constexpr char16_t kIdeographicSpace = u'\u3000';

// "\<name>=<value>\"
std::string Tag(const char* name, long long value) {
  std::string tag = "\\";
  tag += name;
  tag += '=';
  tag += std::to_string(value);
  tag += '\\';
  return tag;
}

// A backslash of the learner's text followed by a letter could begin a tag, alone or
// with the backslash of the tag after it; only the program's own tags may be tags.
// It is spoken as the full-width backslash "＼" instead.
constexpr std::string_view kFullWidthBackslash = "\x81\x5F";

bool BeginsTag(std::string_view text, std::size_t pos) {
  if (text[pos] != '\\' || pos + 1 >= text.size()) return false;
  const char next = text[pos + 1];
  return (next >= 'A' && next <= 'Z') || (next >= 'a' && next <= 'z');
}

// The learner's text as it may go between the program's tags: every single-byte
// backslash that could begin a tag replaced.
std::string UntaggedText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size();) {
    // In code page 932 a backslash byte can also be the second half of a character, as in 表 (0x95
    // 0x5C). Stepping by whole characters keeps such a character intact.
    const std::size_t len = codepage::CharLength(text, pos);
    if (len == 1 && BeginsTag(text, pos))
      out += kFullWidthBackslash;
    else
      out.append(text.substr(pos, len));
    pos += len;
  }
  return out;
}

// Removes leading and trailing characters of code 32 or less.
QString TrimControls(const QString& text) {
  qsizetype begin = 0;
  qsizetype end = text.size();
  while (begin < end && text[begin].unicode() <= 32) ++begin;
  while (end > begin && text[end - 1].unicode() <= 32) --end;
  return text.mid(begin, end - begin);
}

// Cleans a candidate piece; nullopt when it is dropped. trimAgain: trim once more
// after the leading ideographic space has gone (the last candidate only).
std::optional<QString> CleanCandidate(const QString& candidate, bool trimAgain) {
  QString piece = TrimControls(candidate);
  if (piece.isEmpty()) return std::nullopt;
  // One leading ideographic space goes and further ones stay. The test for emptiness came earlier,
  // so a candidate of just that space gives an empty piece, not nullopt.
  if (piece.front() == QChar(kIdeographicSpace)) piece.remove(0, 1);
  if (trimAgain) piece = TrimControls(piece);
  return piece;
}

// An entry that is not a number counts as 0, which SplitText's range checks refuse because
// positions start at 1.
long long PositionValue(const std::string& entry) { return textrules::ParseInt(entry).value_or(0); }

// The low 16 bits of a stored screen coordinate.
std::int16_t Low16(std::int32_t value) {
  // Masking as unsigned lets a value outside 16 bits wrap instead of being clamped: 70000 becomes
  // 4464 and 65535 becomes -1.
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::uint32_t>(value) & 0xFFFFu));
}

}  // namespace

TAgentClass::TAgentClass(ISpeechControlFactory& controls, IMessenger& messenger, TSettings& settings)
    : FControls(controls), FMessenger(messenger), FSettings(settings) {}

TAgentClass::~TAgentClass() {
  try {
    // An exception leaving a destructor would end the program, hence the catch. A second run after
    // an explicit AgentClassFree does no harm, since the character is already null and the resets
    // and clears can be repeated.
    AgentClassFree();
  } catch (const std::exception&) {
    // The controls go with the members; a control that fails to unload cannot be helped here.
  }
}

// ---------------------------------------------------------------------------
// Creation, destruction, character

bool TAgentClass::AgentClassCreate(QObject* form) {
  try {
    Agent = FControls.CreateAgent(form);
    if (!Agent) throw ControlError("the Agent control could not be created");
    // Both handlers hold a bare this, so the control must not outlive the wrapper; Agent is owned
    // by it, and copying the class is disabled.
    Agent->OnBookmark = [this](int bookmarkId) { AgentBookmark(bookmarkId); };
    Agent->OnMove = [this](const QString& characterId, std::int16_t x, std::int16_t y, std::int16_t cause) {
      AgentMove(characterId, x, y, cause);
    };
    TextToSpeech = FControls.CreateTextToSpeech(form);
    if (!TextToSpeech) throw ControlError("the text-to-speech control could not be created");
    // ListVoices appends, so the lists are emptied first; otherwise creating twice would list each
    // voice twice.
    Pieces.clear();
    JapaneseVoices.clear();
    EnglishVoices.clear();
    ListVoices();
    return true;
  } catch (const std::exception& error) {
    // The second line names the cause, in the words of the control.
    FMessenger.ShowMessage(MsgIcon::Error, QStringLiteral("AgentClassCreate\r\n") + QString::fromUtf8(error.what()));
    return false;
  }
}

void TAgentClass::ListVoices() {
  if (!TextToSpeech) return;
  const int count = TextToSpeech->ModeCount();
  // Modes are numbered from 1, which lets Speak use 0 for a voice that was not found.
  for (int mode = 1; mode <= count; ++mode) {
    const int language = TextToSpeech->LanguageId(mode);
    if (language != kJapaneseLanguageId && language != kEnglishLanguageId) continue;
    std::string name = codepage::FromUnicodeLossy(TextToSpeech->ModeName(mode));
    if (QString description = TextToSpeech->ModeDescription(mode); !description.isEmpty()) {
      // When two modes share a name, the later one's description replaces the earlier one's,
      // unless it is empty.
      VoiceDescriptions[name] = std::move(description);
    }
    (language == kJapaneseLanguageId ? JapaneseVoices : EnglishVoices).push_back(std::move(name));
  }
}

void TAgentClass::AgentClassFree() {
  // The character has to go first, because unloading it needs the Agent control that the next line
  // destroys.
  UnloadCharacter();
  Agent.reset();
  TextToSpeech.reset();
  Pieces.clear();
  JapaneseVoices.clear();
  EnglishVoices.clear();
  VoiceDescriptions.clear();
}

// CharacterFile must be set before this call. If loading fails, the previous character is already
// gone and Character stays null.
bool TAgentClass::LoadCharacter(bool show) {
  UnloadCharacter();
  if (!Agent) throw ControlError("no Agent control");
  Agent->LoadCharacter(kCharacterId, codepage::ToUnicode(CharacterFile));
  Character = Agent->Character(kCharacterId);
  if (!Character) throw ControlError("the character could not be fetched");
  // Position and balloon style are set before the character is shown, so that it appears in its
  // place.
  Character->SetTop(Low16(FSettings.CharacterTop()));
  Character->SetLeft(Low16(FSettings.CharacterLeft()));
  HideBalloon();
  ShowCharacter(show);
  return true;
}

void TAgentClass::UnloadCharacter() {
  if (!Character) return;
  Character->StopAll(QString());
  Character->Hide(false);
  // The control unloads by id while the wrapper still holds its pointer. If one of these calls
  // throws, Character stays set and a later call tries again.
  if (Agent) Agent->UnloadCharacter(kCharacterId);
  Character.reset();
}

void TAgentClass::ShowCharacter(bool show) {
  if (!Character) return;
  if (show) {
    Character->Show(false);
  } else {
    Character->Hide(false);
  }
}

void TAgentClass::HideBalloon() {
  if (Character) Character->SetBalloonStyle(0);
}

// LoadCharacter reads the same two settings, so a character that was moved comes back at its new
// place on the next load.
void TAgentClass::AgentMove(const QString& /*characterId*/, std::int16_t x, std::int16_t y,
                            std::int16_t /*cause*/) {
  FSettings.SetCharacterLeft(x);
  FSettings.SetCharacterTop(y);
}

// ---------------------------------------------------------------------------
// Utterance preparation

void TAgentClass::SplitText(const QString& text) {
  Pieces.clear();

  // Each position is the 1-based start of the next piece, so a delimiter stays with the piece it
  // ends; a CR is skipped by 2 to pass its LF too. For あ、い。う the list is 3 and 5, then 1 is put in
  // front, giving あ、 and い。 and う.
  std::vector<std::string> positions;
  CheckDelimiter(text, QChar(kIdeographicComma), positions, 1);
  CheckDelimiter(text, QChar(kIdeographicFullStop), positions, 1);
  CheckDelimiter(text, QChar(u'\r'), positions, 2);
  // Each of the three passes adds its own ascending run, so the runs must be merged by value.
  // Compared as strings, 10 would come before 9.
  std::stable_sort(positions.begin(), positions.end(),
                   [](const std::string& a, const std::string& b) { return ComparePositions(a, b) < 0; });

  auto add = [this](const std::optional<QString>& piece) {
    if (piece) Pieces.push_back(codepage::FromUnicodeLossy(*piece));
  };

  if (positions.empty()) {
    add(CleanCandidate(text, false));
    return;
  }
  // Without this the stretch before the first delimiter would be lost.
  if (positions.front() != "1") positions.insert(positions.begin(), "1");

  const long long length = text.size();
  for (std::size_t i = 0; i + 1 < positions.size(); ++i) {
    const long long a = PositionValue(positions[i]);
    const long long b = PositionValue(positions[i + 1]);
    QString candidate;
    // Two delimiters can give the same position, and then the candidate stays empty and is
    // dropped. After 。 at the end of a line, the piece holding just CR LF is trimmed to nothing
    // and dropped as well.
    if (a >= 1 && a <= length && b > a) {
      candidate = text.mid(static_cast<qsizetype>(a - 1), static_cast<qsizetype>(b - a));
    }
    add(CleanCandidate(candidate, false));
  }
  const long long last = PositionValue(positions.back());
  QString candidate;
  // A text that ends in a delimiter has its last position past the end, so no final piece is
  // added.
  if (last >= 1 && last <= length) candidate = text.mid(static_cast<qsizetype>(last - 1));
  add(CleanCandidate(candidate, true));
}

void TAgentClass::CheckDelimiter(const QString& text, QChar delim, std::vector<std::string>& positions,
                                 int skip) {
  try {
    const qsizetype length = text.size();
    for (qsizetype k = 1; k <= length; ++k) {
      if (text[k - 1] == delim) positions.push_back(std::to_string(static_cast<long long>(k) + skip));
    }
  } catch (const std::exception&) {
    FMessenger.ShowMessage(MsgIcon::Error, QStringLiteral("CheckDelimiter"));
  }
}

int TAgentClass::ComparePositions(const std::string& first, const std::string& second) {
  const long long a = PositionValue(first);
  const long long b = PositionValue(second);
  if (a < b) return -1;
  if (a > b) return 1;
  return 0;
}

void TAgentClass::BuildMarkedText(bool english, std::string_view text) {
  MarkedText = Tag("Mrk", kStartBookmark);
  if (!english) {
    long long k = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
      const std::size_t len = codepage::CharLength(text, pos);
      // The count goes up for characters that get no bookmark too, so a number is still the
      // character's position in the text, which TSpokenWordMap relies on.
      ++k;
      if (len == 1 && BeginsTag(text, pos))
        MarkedText += kFullWidthBackslash;
      else
        MarkedText.append(text.substr(pos, len));
      // A two-byte character whose second byte is a backslash gets no bookmark.
      const bool backslashTrail = len == 2 && static_cast<unsigned char>(text[pos + 1]) == 0x5C;
      if (!backslashTrail) MarkedText += Tag("Mrk", k);
      pos += len;
    }
  } else {
    long long j = 0;
    for (const std::string& item : textrules::SplitCommaText(text)) {
      ++j;
      MarkedText += UntaggedText(item);
      MarkedText += Tag("Mrk", j);
    }
  }
  MarkedText += Tag("Mrk", kEndBookmark);
}

std::string TAgentClass::JoinPieces() const {
  std::string joined;
  for (const std::string& piece : Pieces) {
    joined += piece;
    // The line break keeps the last word of one piece apart from the first word of the next.
    // Japanese needs no separator, since its bookmarks count characters.
    if (IsEnglish) joined += "\r\n";
  }
  if (IsEnglish) return std::string(textrules::Trim(joined));
  return joined;
}

// Speed and Pitch are the values Speak copied for the current text. New settings go to the
// per-language fields, so a resumed text keeps its old speed and pitch until the next Speak.
std::string TAgentClass::SettingsUtterance() const { return Tag("Spd", Speed) + Tag("Pit", Pitch); }

std::string TAgentClass::FullTextUtterance() const {
  // The lead pause belongs to a fresh start; RestOfTextUtterance leaves it out so that a resume
  // begins at once.
  return Tag("Pau", LeadPause) + SettingsUtterance() + MarkedText;
}

std::string TAgentClass::RestOfTextUtterance() const { return SettingsUtterance() + MarkedText; }

// ---------------------------------------------------------------------------
// Playback

void TAgentClass::SendToCharacter(const std::string& utterance) {
  // Character is not tested here; Speak and ResumeSpeaking do that before they call.
  Character->Speak(codepage::ToUnicode(utterance));
}

void TAgentClass::Speak() {
  // The checks for text, character and voice come before anything is sent, so a refused call
  // leaves MarkedText and speech under way as they were.
  if (Pieces.empty()) {
    FMessenger.ShowMessage(MsgIcon::Error, kNothingToReadMessage);
    return;
  }
  if (!Character) {
    FMessenger.ShowMessage(MsgIcon::Error, kNoCharacterMessage);
    return;
  }
  if (!Character->Visible()) ShowCharacter(true);

  std::string voice;
  if (IsEnglish) {
    Speed = EnglishSpeed;
    Pitch = EnglishPitch;
    voice = EnglishVoice;
  } else {
    Speed = JapaneseSpeed;
    Pitch = JapanesePitch;
    voice = JapaneseVoice;
  }

  // Every mode is compared; the highest matching number wins.
  int found = 0;
  if (TextToSpeech) {
    const QString wanted = codepage::ToUnicode(voice);
    const int count = TextToSpeech->ModeCount();
    for (int mode = 1; mode <= count; ++mode) {
      if (TextToSpeech->ModeName(mode) == wanted) found = mode;
    }
  }
  if (found == 0) {
    FMessenger.ShowMessage(MsgIcon::Error, kNoVoiceModeMessage);
    return;
  }
  // found is above 0 just when TextToSpeech exists, so the pointer needs no second test. The voice
  // is set ahead of the utterances that are to use it.
  Character->SetTTSModeID(QStringLiteral("{") + TextToSpeech->ModeId(found) + QStringLiteral("}"));

  SendToCharacter(SettingsUtterance());
  const std::string joined = JoinPieces();
  // MarkedText holds a single text. A second Speak during the first replaces it, so a pause and
  // resume go on with the last text queued, the one the tracker keeps as well.
  BuildMarkedText(IsEnglish, joined);
  SendToCharacter(FullTextUtterance());
  // The listener gets the very string that was marked up, so the words it counts agree with the
  // bookmark numbers.
  if (Progress) Progress->TextQueued(IsEnglish, joined);
}

void TAgentClass::StopSpeaking() {
  if (Character) {
    Character->StopAll(kSpeakRequests);
    Character->StopAll(kSpeakRequests);
  }
  // With no pieces left, Speak reports that there is nothing to read until SplitText has run
  // again.
  Pieces.clear();
  MarkedText.clear();
  if (Progress) Progress->SpeechStopped(false);
}

void TAgentClass::PauseSpeaking() {
  if (!Character) return;
  // Pieces, MarkedText and LastBookmark are left alone, because ResumeSpeaking works from the last
  // two.
  Character->StopAll(kSpeakRequests);
  if (Progress) Progress->SpeechStopped(true);
}

void TAgentClass::ResumeSpeaking() {
  if (!Character) return;
  SendToCharacter(SettingsUtterance());

  // Wide arithmetic: a stored rewind amount can be any 32-bit value.
  long long target = LastBookmark;
  // With LastBookmark 7 and RewindAmount 3 the target is 4, so speech goes on with the fifth word.
  // Japanese resumes at the character reached.
  if (IsEnglish) target -= RewindAmount;
  if (target < 0) target = 0;
  // A negative rewind amount moves the target forward and could pass the 32-bit range, so it is
  // capped before the cast.
  if (target > std::numeric_limits<std::int32_t>::max()) target = std::numeric_limits<std::int32_t>::max();
  LastBookmark = static_cast<std::int32_t>(target);

  // The closing backslash in the tag keeps a search for 1 from stopping at 12. The tag itself
  // stays in the text, so its bookmark is raised again. If it is not found, nothing is cut.
  const std::size_t at = MarkedText.find(Tag("Mrk", LastBookmark));
  if (at != std::string::npos) MarkedText.erase(0, at);

  SendToCharacter(RestOfTextUtterance());
  if (Progress) Progress->SpeechResumed(LastBookmark);
}

void TAgentClass::AgentBookmark(int bookmarkId) {
  // The ignored number leaves LastBookmark alone but is still passed on to the listener.
  if (bookmarkId != kIgnoredBookmark) LastBookmark = bookmarkId;
  // Once a text has ended, a resume has no words left to send, just the speed and pitch tags.
  if (bookmarkId == kEndBookmark) MarkedText.clear();
  if (Progress) Progress->BookmarkReached(bookmarkId);
}

// ---------------------------------------------------------------------------
// The main window's set-up

std::unique_ptr<TAgentClass> CreateSpeechEngine(QObject* form, ISpeechControlFactory& controls,
                                                IMessenger& messenger, TSettings& settings) {
  // Declared outside the try block so that the clean-up below can still reach a half-built
  // wrapper.
  std::unique_ptr<TAgentClass> speech;
  try {
    speech = std::make_unique<TAgentClass>(controls, messenger, settings);
    if (speech->AgentClassCreate(form)) {
      // Must come before LoadCharacter, which reads CharacterFile; on a new wrapper that path is
      // empty.
      ApplySpeechSettings(speech.get());
      speech->LoadCharacter(settings.ReadMode() != TReadMode::None);
      return speech;
    }
  } catch (const std::exception&) {
    // Falls through to the clean-up: speech is unavailable.
  }
  if (speech) {
    try {
      speech->AgentClassFree();
    } catch (const std::exception&) {
      // The wrapper goes in any case; its members release the controls.
    }
    speech.reset();
  }
  return nullptr;
}

// Touches neither the controls nor the text being spoken: new speeds, pitches and voices are
// picked up by the next Speak, and the rewind amount by the next resume.
void ApplySpeechSettings(TAgentClass* speech) {
  if (speech == nullptr) return;
  const TSettings& settings = speech->FSettings;
  speech->CharacterFile = settings.CharacterFile().Get();
  speech->JapaneseSpeed = settings.JpSpeed();
  speech->EnglishSpeed = settings.EnSpeed();
  speech->JapanesePitch = settings.JpPitch();
  speech->EnglishPitch = settings.EnPitch();
  speech->LeadPause = settings.LeadPause();
  speech->RewindAmount = settings.RewindAmount();
  // Speak compares voice names exactly, so a stray blank in the stored name would keep the voice
  // from being found.
  speech->JapaneseVoice = std::string(textrules::Trim(settings.JpVoiceName().Get()));
  speech->EnglishVoice = std::string(textrules::Trim(settings.EnVoiceName().Get()));
}
