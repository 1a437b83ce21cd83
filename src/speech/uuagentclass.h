#pragma once
// TAgentClass: the one object through which the program reads text aloud. It owns
// the Agent control and the text-to-speech control, keeps the character loaded as
// "MyChara", knows the installed voices by language, holds the speech parameters
// copied from the settings, and keeps the text being spoken together with the progress
// the character reports through its bookmarks.
//
// Texts are byte strings of code page 932; they become UTF-16 only on the way into
// the Agent control. Every call runs on the GUI thread, the two control events too.

#include <QString>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "shared/messages.h"
#include "speech/controls.h"

class QObject;
class TSettings;

// The id under which the wrapper keeps its character in the Agent control.
inline const QString kCharacterId = QStringLiteral("MyChara");

// Language identifiers of the voice lists.
constexpr int kJapaneseLanguageId = 1041;
constexpr int kEnglishLanguageId = 1033;

// Bookmark numbers with a meaning of their own: the start and the end of every
// marked text, and the number the bookmark handler never records.
constexpr int kStartBookmark = 0;
constexpr int kEndBookmark = 10000;
constexpr int kIgnoredBookmark = 5001;

// Told how speech goes, for showing the word being heard; every call comes on the GUI
// thread from inside the wrapper's operations and its bookmark event.
class ISpeechProgress {
 public:
  virtual ~ISpeechProgress() = default;
  // Speak has queued a text: its pieces joined as they were marked up, in code page 932.
  virtual void TextQueued(bool english, const std::string& joined) = 0;
  virtual void BookmarkReached(int bookmarkId) = 0;
  // PauseSpeaking (paused) or StopSpeaking.
  virtual void SpeechStopped(bool paused) = 0;
  // ResumeSpeaking goes on from this bookmark.
  virtual void SpeechResumed(int bookmarkId) = 0;
};

class TAgentClass {
 public:
  // controls: creates the two controls in AgentClassCreate.
  // messenger: the modal message boxes the wrapper shows.
  // settings: where the character's place is read and kept, and the speech values come from.
  // All must outlive the wrapper.
  TAgentClass(ISpeechControlFactory& controls, IMessenger& messenger, TSettings& settings);
  // Releases the character and the controls if AgentClassFree has not; errors of the
  // controls are swallowed here.
  ~TAgentClass();
  TAgentClass(const TAgentClass&) = delete;
  TAgentClass& operator=(const TAgentClass&) = delete;

  // --- Fields (all zero, empty or null on creation) ---
  std::vector<std::string> Pieces;                    // the pieces of the text to speak
  std::string CharacterFile;                          // full path of the character file
  std::unique_ptr<IAgentControl> Agent;               // owned Agent control
  bool IsEnglish = false;                             // language of the current text
  std::int32_t Speed = 0;                             // speed tag of the current text
  std::int32_t Pitch = 0;                             // pitch tag of the current text
  std::int32_t JapaneseSpeed = 0;
  std::int32_t EnglishSpeed = 0;
  std::int32_t JapanesePitch = 0;
  std::int32_t EnglishPitch = 0;
  std::int32_t LeadPause = 0;                         // ms of pause ahead of a spoken text
  std::string JapaneseVoice;                          // mode name of the Japanese voice
  std::string EnglishVoice;                           // mode name of the English voice
  std::int32_t LastBookmark = 0;                      // last bookmark the character reached
  std::string MarkedText;                             // the text with bookmark tags last spoken
  std::shared_ptr<IAgentCharacter> Character;         // the loaded character; null if none
  std::unique_ptr<ITextToSpeechControl> TextToSpeech; // owned control, lists the voices
  std::int32_t RewindAmount = 0;                      // bookmarks to go back when resuming English
  std::vector<std::string> JapaneseVoices;            // mode names with language 1041, mode order
  std::vector<std::string> EnglishVoices;             // mode names with language 1033, mode order
  std::map<std::string, QString> VoiceDescriptions;   // of the listed mode names, where told
  ISpeechProgress* Progress = nullptr;                // told how speech goes; may be null

  // --- Creation, destruction, character ---

  // Creates both controls (form: their owner), binds the two events and lists the
  // voices. On any error shows "AgentClassCreate" with the error's own text on a second
  // line and returns false; the caller then frees the wrapper.
  bool AgentClassCreate(QObject* form);
  // Unloads the character, then frees the controls and empties the lists.
  void AgentClassFree();
  // Unloads any character, loads "MyChara" from CharacterFile, places it at
  // the settings' CharacterTop/CharacterLeft, hides the balloon and shows or hides it.
  // Returns true; errors of the control (ControlError) are passed on.
  bool LoadCharacter(bool show);
  // Stops, hides and unloads the character; Character becomes null. Errors are passed on.
  void UnloadCharacter();
  // Shows (true) or hides (false) the character, animated; nothing without a character.
  void ShowCharacter(bool show);
  // Balloon style 0: spoken text never appears in a balloon.
  void HideBalloon();
  // Fills JapaneseVoices and EnglishVoices from the text-to-speech control's modes.
  void ListVoices();
  // The Agent control's move event: stores the position in the settings.
  void AgentMove(const QString& characterId, std::int16_t x, std::int16_t y, std::int16_t cause);

  // --- Utterance preparation ---

  // Replaces Pieces with the pieces of text, cut after "、", "。" and line breaks.
  void SplitText(const QString& text);
  // Adds to positions the decimal string of k + skip for every 1-based position k of
  // text that holds delim. On an error shows "CheckDelimiter"; what was found stays.
  void CheckDelimiter(const QString& text, QChar delim, std::vector<std::string>& positions, int skip);
  // Sort order of the position list: -1, 0 or 1 by the integer values.
  static int ComparePositions(const std::string& first, const std::string& second);
  // Replaces MarkedText with text marked up with bookmarks: after every character
  // (Japanese) or every word (English), between "\Mrk=0\" and "\Mrk=10000\". A
  // backslash of the text itself becomes a blank, so that it never forms a tag.
  void BuildMarkedText(bool english, std::string_view text);
  // The pieces joined for the language of IsEnglish: English pieces each followed by
  // CR LF, the whole trimmed; Japanese pieces back to back.
  std::string JoinPieces() const;

  // The three utterances, as code page 932 bytes.
  std::string SettingsUtterance() const;  // speed and pitch tags
  std::string FullTextUtterance() const;  // pause, speed and pitch tags, then MarkedText
  std::string RestOfTextUtterance() const;  // speed and pitch tags, then MarkedText

  // --- Playback ---

  // Speaks Pieces from the beginning in the language of IsEnglish; queues behind
  // speech under way. Reports a missing text, a missing character or an unknown
  // voice with a message box and sends nothing.
  void Speak();
  // Ends all speech and forgets the text.
  void StopSpeaking();
  // Ends all speech, keeping the text and the progress.
  void PauseSpeaking();
  // Speaks what is left of MarkedText from the last bookmark reached (English: going
  // back RewindAmount bookmarks).
  void ResumeSpeaking();
  // The Agent control's bookmark event.
  void AgentBookmark(int bookmarkId);

 private:
  void SendToCharacter(const std::string& utterance);

  ISpeechControlFactory& FControls;
  IMessenger& FMessenger;
  TSettings& FSettings;
  friend void ApplySpeechSettings(TAgentClass* speech);
};

// The main window's set-up of speech: creates the wrapper, its controls and the
// character (shown unless the read mode is 2) and hands it the settings. Any
// failure frees what was made and returns null; no message is shown here (the
// wrapper has already reported a control that could not be created).
std::unique_ptr<TAgentClass> CreateSpeechEngine(QObject* form, ISpeechControlFactory& controls,
                                                IMessenger& messenger, TSettings& settings);

// Copies the speech fields of the wrapper's settings into it (voice names trimmed of
// blanks and control characters). Nothing when speech is null. A new CharacterFile
// takes effect at the next LoadCharacter.
void ApplySpeechSettings(TAgentClass* speech);
