#pragma once
// The Write drill: the current problem, the typing judge, navigation, hints, the
// check mark and the sound cues. Everything the window shows or is asked goes
// through IDrillHost, so that the logic runs (and is tested) without a display.

#include <QString>
#include <QDeadlineTimer>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "drill/practicelog.h"
#include "lesson/lesson.h"
#include "shared/messages.h"

class IWavePlayer;
class TSettings;

// What the drill needs of the main window.
class IDrillHost {
 public:
  virtual ~IDrillHost() = default;

  // The display, drawn at once (outside the paint event).
  virtual void PaintDrill() = 0;                          // the whole display
  virtual void DrawCheckedMark() = 0;                     // the "Checked" lamp alone
  virtual void DrawKeyError() = 0;                        // the "Key Error" lamp alone
  virtual void DrawNextPrompt() = 0;                      // draws TDrill::NextPromptText() when not empty
  virtual void DrawLastPrompt() = 0;                      // draws TDrill::LastPromptText() when not empty
  virtual void DrawEdgeMessage(const QString& text) = 0;  // the prompt place; gone at the next full repaint
  virtual void RequestRepaint() = 0;                      // a full repaint, later

  // The window.
  virtual void SetStatusText(int panel, const QString& text) = 0;
  virtual void SetCaption(const QString& caption) = 0;
  virtual void ClearReading() = 0;  // Memo1 and the Listen & Read text

  // Tool buttons.
  virtual bool EnglishShown() const = 0;       // "英文表示" down
  virtual bool JapaneseShown() const = 0;      // "和文表示" down
  virtual bool ShuffleOrder() const = 0;       // "入れ替え" down
  virtual bool ReadFirst() const = 0;          // "先に読む" down
  virtual bool ReadAfter() const = 0;          // "後で読む" enabled and down
  virtual bool HintButtonEnabled() const = 0;  // "ヒント表示 F2"
  virtual void SetHintButtonEnabled(bool enabled) = 0;

  // Speech.
  virtual bool SpeechAvailable() const = 0;  // there is a speech engine
  virtual void SpeakCurrent() = 0;      // the current problem, by the read mode
  virtual void SpeakJapaneseLine() = 0; // "和文読み上げ F3"
  virtual void SpeakEnglishLine() = 0;  // "英文読み上げ F4"
};

class TDrill {
 public:
  // The pause between the next cue and reading a finished sentence aloud.
  static constexpr int kReadAfterDelayMs = 500;

  // settings: the mask, the case rule and the sound switch; it must outlive the drill.
  TDrill(IDrillHost& host, IMessenger& messenger, IWavePlayer& player, const TSettings& settings);
  ~TDrill();
  TDrill(const TDrill&) = delete;
  TDrill& operator=(const TDrill&) = delete;

  const IDrillHost& Host() const { return FHost; }
  const TSettings& Settings() const { return FSettings; }

  // The loaded lesson (FLines, FOrder, FLessonFileName) and the current problem's figures.
  TLesson FLesson;
  TFigures Figures{0, 0, 0, 0, 0};

  std::int32_t FProblemIndex = 0;  // position in FOrder
  std::int32_t FCharPos = 1;       // 1-based position in FEnglish of the next byte to type
  std::string FEnglish;            // code page 932
  QString FDisplayText;            // the English row as drawn, one character per byte of FEnglish
  QString FJapanese;
  std::string FTyped;              // the part of FEnglish typed so far
  bool FCompleted = false;
  bool FAwaitingNext = false;
  bool FLastProblem = false;
  bool FKeyError = false;

  bool HasLesson() const { return !FLesson.FLines.empty(); }
  std::int32_t ProblemCount() const { return static_cast<std::int32_t>(FLesson.FLines.size() / 3); }
  bool Finished() const { return FCharPos > static_cast<std::int32_t>(FEnglish.size()); }
  // FTyped as drawn.
  QString TypedText() const;

  // Texts of the prompt place; empty when that prompt is not drawn now.
  QString NextPromptText() const;
  QString LastPromptText() const;
  QString EdgeMessageText(bool AtEnd) const;

  // Loading and leaving a lesson.
  void LoadLesson(const QString& path);
  // Starts a drill gathered from several lesson files (lesson.FSources set), its
  // problems in the order given, under the caption's name.
  void LoadGathered(TLesson lesson, const QString& caption);
  // Writes FLines back to the lesson file; a failed write is reported. False then.
  bool SaveLesson();
  // Writes FLines back; the failure message, unshown, when the write fails.
  std::optional<QString> WriteBack();
  void ResetDrill();

  // Navigation.
  void SetProblem(std::int32_t Index);
  void NextProblem();
  void PreviousProblem();
  void UpdateCounters();
  // The English row (englishRow true) or the Japanese sentence was shown or hidden;
  // the host already answers the new state. Restarts the problem as drawn now.
  void ShownChanged(bool englishRow);

  // The judge.
  void JudgeKey(char Ch);

  // Hints and the check mark.
  void GiveHint();
  // Puts the check mark on the current problem or takes it off.
  void ToggleCheck();
  // Puts the check mark on the problems with these 1-based numbers in the file, as
  // "チェック F5" does on the current one; the records are rewritten in FLines and
  // reach the file with the next write-back. Returns how many marks were newly set.
  int SetCheckMarks(const std::vector<std::int32_t>& problemNumbers);

  // Sound cues.
  void PlayTouch();
  void PlayError();
  void PlayNext();
  void PlayKeySound(bool IsError);

  // The window's keys, before the focused control sees them. HandleKey: the drill's
  // function keys and Ctrl+C; true when the key is consumed (Ctrl+C). TypeCharacter:
  // a typed byte for the judge; true when it is swallowed (all but Enter).
  bool HandleKey(int key, Qt::KeyboardModifiers modifiers);
  bool TypeCharacter(char Ch);

  // True while the reading after a finished sentence waits for its pause.
  bool ReadAfterPending() const { return FReadAfterTimer.isActive(); }
  // A reading still waiting belongs to the problem shown now: it is asked for
  // before that problem is left, so that speech never reads the wrong sentence,
  // and before any other speech is asked for, which then queues behind it.
  void FlushReadAfter();

  // Told of every problem typed to its end; null for none.
  void SetPracticeLog(IPracticeLog* log) { FPracticeLog = log; }
  // Milliseconds of a steady clock, for the time a problem took (tests set their own).
  void SetClock(std::function<std::int64_t()> clock) { FClock = std::move(clock); }

 private:
  void SupplyCharacters(std::size_t count);
  void StartReadAfter();
  void StartAttempt();
  void ReportFinished();
  void FollowMask(char16_t mask);

  // The attempt at the current problem since it was last started.
  struct TAttempt {
    std::int32_t Keys = 0;
    std::int32_t Wrong = 0;
    std::int32_t Hints = 0;
    std::int64_t FirstKeyMs = -1;
    std::int64_t LastKeyMs = -1;
  };
  TAttempt FAttempt;
  bool FSupplying = false;  // the characters judged now come from a hint
  IPracticeLog* FPracticeLog = nullptr;
  std::function<std::int64_t()> FClock;

  IDrillHost& FHost;
  IMessenger& FMessenger;
  IWavePlayer& FPlayer;
  const TSettings& FSettings;
  QMetaObject::Connection FMaskFollow;
  QTimer FReadAfterTimer;
  QDeadlineTimer FReadAfterDue;
};

// Refills displayText from the 1-based position charPos to its end with mask; the
// letters before it (already typed) keep their place. False when nothing was there to refill.
bool RefillUntypedPart(QString& displayText, int charPos, char16_t mask);

// The byte a key-press text stands for: one character of code page 932 in a single
// byte, nothing for everything else (keys without text, Delete, Alt combinations).
std::optional<char> KeyPressByte(int key, Qt::KeyboardModifiers modifiers, const QString& text);

// One byte of code page 932 as the display shows it.
QChar DisplayChar(char byte);

namespace drilltexts {
inline const QString kNextPrompt = QStringLiteral("[Space]キーで繰り返し  [Enter]キーで次の問題");
inline const QString kLastPrompt = QStringLiteral("最後の問題です。　[Space]キーで繰り返し");
inline const QString kNoLesson = QStringLiteral("問題が読み込まれていません。");
inline const QString kLastProblem = QStringLiteral("最後の問題です。");
inline const QString kFirstProblem = QStringLiteral("最初の問題です。");
inline const QString kAllShown = QStringLiteral("最後まで表示されています。");
inline const QString kSetProblemError = QStringLiteral("問題セット時のエラー");
inline const QString kLoadError = QStringLiteral(
    "ファイルロード中のエラー\r\n指定されたファイルをロードできませんでした。\r\n付属のエディタで書式チェックを行ってください。");
inline const QString kSaveError = QStringLiteral("練習記録を保存できませんでした。\r\n");
inline const QString kCloseAnyway = QStringLiteral("\r\n\r\n練習記録を保存せずに終了しますか?");
inline const QString kCaption = QStringLiteral("Vantolo ");
inline const QString kTouchWave = QStringLiteral("Touch.wav");
inline const QString kErrorWave = QStringLiteral("Error.wav");
inline const QString kNextWave = QStringLiteral("Next.wav");
// The two notes shown while there is no speech (the drill area and the reading memo),
// and the message of a read request then: they name what speech needs here.
inline const QString kSpeechUnavailable = QStringLiteral("音声読み上げは使用できません。");
inline const QString kSpeechNeedsInstall =
    QStringLiteral("音声読み上げには、サウンド出力と音声合成エンジン（espeak-ng）が必要です。");
inline const QString kReadingNeedsInstall =
    QStringLiteral("読み上げには、サウンド出力と音声合成エンジン（espeak-ng）が必要です。");
}  // namespace drilltexts
