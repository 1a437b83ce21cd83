/*
 * Runs one typing exercise at a time: it loads a lesson, shows a problem, judges each typed byte
 * and keeps the problem's figures. SetProblem is the hub that navigation, loading and restarts go
 * through; it fills the sentence, the drawn row and the figures from three consecutive lesson
 * lines. Typed keys and hints both end in JudgeKey, which advances FCharPos, uncovers letters and,
 * at the sentence's end, writes the record and reports the attempt. Callers move FProblemIndex
 * before calling SetProblem, and a delayed reading has to be flushed or stopped before the
 * sentence changes.
 */
#include "drill/drill.h"

#include <QThread>
#include <array>
#include <chrono>

#include "shared/codepage.h"
#include "drill/waveplayer.h"
#include "shared/settings.h"
#include "shared/fsname.h"

using namespace drilltexts;

namespace {

// Figures wrap around like 32-bit registers do.
std::int32_t Wrapped(std::int32_t value, std::int32_t step) {
  // The sum is made unsigned because signed overflow is undefined: 2147483647 plus 1 becomes
  // -2147483648.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(value) + static_cast<std::uint32_t>(step));
}

// Folds ASCII letters only, whatever the locale; bytes from 0x80 up pass unchanged.
char FoldCase(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Every single byte of code page 932 as one UTF-16 character, built once.
const std::array<QChar, 256>& ByteTable() {
  static const std::array<QChar, 256> table = [] {
    std::array<QChar, 256> t{};
    for (int b = 0; b < 256; ++b) {
      if (b < 0x80) {
        t[static_cast<std::size_t>(b)] = QChar(static_cast<char16_t>(b));
        continue;
      }
      const char byte = static_cast<char>(b);
      const QString s = codepage::ToUnicode(std::string_view(&byte, 1));
      // A byte that does not convert to exactly one character, such as the lead byte of a two-byte
      // one, gets the replacement character. Display text thus keeps one character per byte, and
      // FCharPos - 1 indexes both FEnglish and FDisplayText.
      t[static_cast<std::size_t>(b)] = s.size() == 1 ? s[0] : QChar(QChar::ReplacementCharacter);
    }
    return t;
  }();
  return table;
}

QString BytesToDisplay(const std::string& bytes) {
  QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
  QChar* out = text.data();
  for (char c : bytes) *out++ = DisplayChar(c);
  return text;
}

}  // namespace

QChar DisplayChar(char byte) { return ByteTable()[static_cast<unsigned char>(byte)]; }

std::optional<char> KeyPressByte(int key, Qt::KeyboardModifiers modifiers, const QString& text) {
  // Delete can arrive with the text 0x7F, which the ASCII test below would accept as a typed byte.
  if (key == Qt::Key_Delete) return std::nullopt;
  // Ctrl and Alt together are let through, because AltGr is reported that way on Windows and types
  // ordinary characters.
  if ((modifiers & Qt::AltModifier) && !(modifiers & Qt::ControlModifier)) return std::nullopt;
  // Shift+Tab arrives as a key of its own without text; it types a Tab all the same.
  if (key == Qt::Key_Backtab) return '\t';
  if (text.size() != 1) return std::nullopt;
  const char16_t u = text[0].unicode();
  if (u < 0x80) return static_cast<char>(u);
  // Half-width katakana take one byte in code page 932 and pass; kanji take two and are turned
  // away.
  const std::optional<std::string> bytes = codepage::FromUnicode(text);
  if (bytes && bytes->size() == 1) return (*bytes)[0];
  return std::nullopt;
}

TDrill::TDrill(IDrillHost& host, IMessenger& messenger, IWavePlayer& player, const TSettings& settings)
    : FHost(host), FMessenger(messenger), FPlayer(player), FSettings(settings) {
  FMaskFollow = QObject::connect(&FSettings, &TSettings::MaskCharChanged, [this](char16_t mask) { FollowMask(mask); });
  FReadAfterTimer.setSingleShot(true);
  FReadAfterTimer.setTimerType(Qt::PreciseTimer);  // never fires early
  FReadAfterTimer.callOnTimeout([this] { FHost.SpeakCurrent(); });
  // A steady clock does not jump when the system time is set, so the difference between two key
  // times stays meaningful.
  FClock = [] {
    return static_cast<std::int64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                         std::chrono::steady_clock::now().time_since_epoch())
                                         .count());
  };
}

// The mask connection captures this without a context object, so Qt would not drop it by itself;
// the settings outlive the drill and could still call into it.
TDrill::~TDrill() { QObject::disconnect(FMaskFollow); }

// A hidden sentence under way shows its untyped rest in the new mask at once. The row is
// looked at first: the settings are loaded before the window has its buttons.
void TDrill::FollowMask(char16_t mask) {
  if (FDisplayText.isEmpty() || FHost.EnglishShown()) return;
  RefillUntypedPart(FDisplayText, FCharPos, mask);
}

bool RefillUntypedPart(QString& displayText, int charPos, char16_t mask) {
  // Position 3 gives index 2, so two typed letters stay. In a finished sentence the position is
  // one past the last letter, the index equals the size, and nothing is refilled.
  const qsizetype from = charPos < 1 ? 0 : charPos - 1;
  if (from >= displayText.size()) return false;
  for (qsizetype i = from; i < displayText.size(); ++i) displayText[i] = QChar(mask);
  return true;
}

// Puts FirstKeyMs back to -1, which stands for "no key judged yet" in JudgeKey and ReportFinished.
void TDrill::StartAttempt() { FAttempt = TAttempt{}; }

void TDrill::ReportFinished() {
  if (!FPracticeLog || FProblemIndex < 0 || static_cast<std::size_t>(FProblemIndex) >= FLesson.FOrder.size()) return;
  TFinishedProblem problem;
  const std::int32_t lineIndex = FLesson.FOrder[static_cast<std::size_t>(FProblemIndex)].LineIndex;
  problem.LessonFile = FLesson.FLessonFileName;
  // Each problem takes three lines, so LineIndex 6 is problem 3. It counts by place in the file,
  // not by place in a shuffled order.
  problem.ProblemNumber = lineIndex / 3 + 1;
  // A gathered problem is its own lesson's problem to the history.
  if (FLesson.Gathered() && lineIndex >= 0 && static_cast<std::size_t>(lineIndex / 3) < FLesson.FSources.size()) {
    const TProblemSource& source = FLesson.FSources[static_cast<std::size_t>(lineIndex / 3)];
    problem.LessonFile = source.Path;
    problem.ProblemNumber = source.LineIndex / 3 + 1;
  }
  problem.English = FEnglish;
  problem.KeysTyped = FAttempt.Keys;
  problem.WrongKeys = FAttempt.Wrong;
  problem.Hints = FAttempt.Hints;
  // Measured from the first judged key to the last: 1000 and 3500 ms give 2.5 seconds. Time spent
  // before the first key does not count.
  problem.Seconds = FAttempt.FirstKeyMs < 0 ? 0.0 : static_cast<double>(FAttempt.LastKeyMs - FAttempt.FirstKeyMs) / 1000.0;
  problem.ReadFirst = FHost.ReadFirst();
  FPracticeLog->ProblemFinished(problem);
}

QString TDrill::TypedText() const { return BytesToDisplay(FTyped); }

QString TDrill::NextPromptText() const { return FAwaitingNext && !FLastProblem ? kNextPrompt : QString(); }

QString TDrill::LastPromptText() const { return FAwaitingNext && FLastProblem ? kLastPrompt : QString(); }

QString TDrill::EdgeMessageText(bool AtEnd) const {
  if (!HasLesson()) return kNoLesson;
  return AtEnd ? kLastProblem : kFirstProblem;
}

// ---------------------------------------------------------------------------
// Loading and leaving

void TDrill::LoadLesson(const QString& path) {
  // Stopped rather than flushed: the sentence waiting to be read belongs to the lesson being left.
  FReadAfterTimer.stop();
  std::string errorText;
  QString failure;
  if (!ReadLesson(FLesson, path, FHost.ShuffleOrder(), errorText, &failure)) {
    // A file too large or a backup that could not be written says which file and why.
    const QString why = failure.isEmpty() ? QString() : QStringLiteral("\r\n") + failure;
    FMessenger.ShowMessage(MsgIcon::Error, kLoadError + codepage::ToUnicode(errorText) + why);
    // ReadLesson was given FLesson itself, so whatever a failed read left there is cleared, and
    // the lesson open before is gone too.
    ResetDrill();
    return;
  }
  FProblemIndex = 0;
  SetProblem(0);
  FHost.SetCaption(kCaption + fsname::Display(path));
}

void TDrill::LoadGathered(TLesson lesson, const QString& caption) {
  FReadAfterTimer.stop();
  FLesson = std::move(lesson);
  // The problems come from several files, so no single file name applies; ReportFinished and the
  // save error take the gathered path instead.
  FLesson.FLessonFileName.clear();
  BuildOrder(FLesson, false);
  FProblemIndex = 0;
  SetProblem(0);
  FHost.SetCaption(kCaption + caption);
}

std::optional<QString> TDrill::WriteBack() {
  QString error;
  // The leading :: is needed: inside the class the plain name means the member SaveLesson, which
  // itself calls WriteBack.
  if (::SaveLesson(FLesson, &error)) return std::nullopt;
  // A gathered drill's error names each file itself.
  if (FLesson.Gathered()) return kSaveError + error;
  return kSaveError + FLesson.FLessonFileName + QStringLiteral("\r\n") + error;
}

bool TDrill::SaveLesson() {
  const std::optional<QString> failure = WriteBack();
  if (failure) FMessenger.ShowMessage(MsgIcon::Error, *failure);
  return !failure;
}

// Emptying FLines makes HasLesson false, which turns HandleKey and TypeCharacter away; the empty
// FEnglish does the same for JudgeKey and GiveHint.
void TDrill::ResetDrill() {
  FReadAfterTimer.stop();
  FHost.ClearReading();
  FLesson.FLessonFileName.clear();
  FLesson.FLines.clear();
  FLesson.FSources.clear();
  FreeOrder(FLesson);
  FCharPos = 1;
  FProblemIndex = 0;
  FEnglish.clear();
  FJapanese.clear();
  FDisplayText.clear();
  FTyped.clear();
  FHost.SetStatusText(0, QString());
  FHost.SetStatusText(1, QString());
  Figures[0] = Figures[1] = Figures[2] = 0;
  FHost.SetCaption(kCaption);
  FKeyError = FLastProblem = FAwaitingNext = FCompleted = false;
  StartAttempt();
  FHost.RequestRepaint();
}

// ---------------------------------------------------------------------------
// Navigation

void TDrill::SetProblem(std::int32_t Index) {
  // Has to come before the texts change, since the waiting reading is meant for the sentence still
  // held here.
  FlushReadAfter();
  FCharPos = 1;
  FTyped.clear();
  StartAttempt();

  const auto& lines = FLesson.FLines;
  const auto& order = FLesson.FOrder;
  if (Index < 0 || static_cast<std::size_t>(Index) >= order.size() || order[static_cast<std::size_t>(Index)].LineIndex < 0 ||
      static_cast<std::size_t>(order[static_cast<std::size_t>(Index)].LineIndex) + 2 >= lines.size()) {
    FMessenger.ShowMessage(MsgIcon::Error, kSetProblemError);
    return;
  }
  const auto lineIndex = static_cast<std::size_t>(order[static_cast<std::size_t>(Index)].LineIndex);
  FJapanese = codepage::ToUnicode(lines[lineIndex]);
  FEnglish = lines[lineIndex + 1];
  FCompleted = FKeyError = FAwaitingNext = false;
  Figures = ReadFigures(lines[lineIndex + 2]);
  // Either way the row gets one character per byte of FEnglish, so JudgeKey can replace a single
  // position.
  if (FHost.EnglishShown())
    FDisplayText = BytesToDisplay(FEnglish);
  else
    FDisplayText = QString(static_cast<qsizetype>(FEnglish.size()), QChar(FSettings.MaskChar()));
  FHost.PaintDrill();
  // The number shown and the last-problem flag come from FProblemIndex, not Index, so both must
  // agree when this is called.
  FHost.SetStatusText(0, QStringLiteral(" %1 / %2 問").arg(FProblemIndex + 1).arg(ProblemCount()));
  FLastProblem = ProblemCount() == FProblemIndex + 1;
  UpdateCounters();
  if (FHost.ReadFirst()) FHost.SpeakCurrent();
}

void TDrill::NextProblem() {
  // Adding 1 on the left avoids size() - 1, which would wrap to a huge value for an empty order.
  // Without a lesson this falls to the edge message, which then says that none is loaded.
  if (static_cast<std::size_t>(FProblemIndex) + 1 < FLesson.FOrder.size()) {
    ++FProblemIndex;
    SetProblem(FProblemIndex);
  } else {
    FLastProblem = true;
    FHost.DrawEdgeMessage(EdgeMessageText(true));
  }
}

void TDrill::PreviousProblem() {
  FLastProblem = false;
  if (FProblemIndex - 1 >= 0) {
    --FProblemIndex;
    SetProblem(FProblemIndex);
  } else {
    FHost.DrawEdgeMessage(EdgeMessageText(false));
  }
}

void TDrill::UpdateCounters() {
  FHost.SetStatusText(1, QStringLiteral("練習回数 : %1  ヒント回数 : %2").arg(Figures[0]).arg(Figures[1]));
}

void TDrill::ShownChanged(bool englishButton) {
  if (englishButton) FHost.SetHintButtonEnabled(!FHost.EnglishShown());
  // Restarting rebuilds FDisplayText as letters or mask, and the part already typed is dropped.
  if (HasLesson()) SetProblem(FProblemIndex);
}

// ---------------------------------------------------------------------------
// The judge

void TDrill::JudgeKey(char Ch) {
  if (FEnglish.empty()) return;
  const auto length = static_cast<std::int32_t>(FEnglish.size());

  bool right = false;
  if (FCharPos <= length) {
    const char expected = FEnglish[static_cast<std::size_t>(FCharPos - 1)];
    right = FSettings.CaseSensitive() ? Ch == expected : FoldCase(Ch) == FoldCase(expected);
    const std::int64_t now = FClock();
    if (FAttempt.FirstKeyMs < 0) FAttempt.FirstKeyMs = now;
    FAttempt.LastKeyMs = now;
    // Supplied characters move the attempt's clock but are not counted as keys.
    if (!FSupplying) {
      ++FAttempt.Keys;
      if (!right) ++FAttempt.Wrong;
    }
  }
  if (right) {
    const char expected = FEnglish[static_cast<std::size_t>(FCharPos - 1)];
    FKeyError = false;
    // The expected byte is stored, not Ch: with case ignored, typing h for H still records and
    // shows H.
    FTyped += expected;
    if (FCharPos - 1 < FDisplayText.size()) FDisplayText[FCharPos - 1] = DisplayChar(expected);
    FHost.PaintDrill();
    ++FCharPos;
  } else {
    FKeyError = true;
  }

  // FCharPos stays one past the end while further keys arrive; FCompleted keeps them from counting
  // the same run again.
  if (!FCompleted && FCharPos == length + 1) {
    FCompleted = true;
    Figures[0] = Wrapped(Figures[0], 1);
    WriteBackRecord(FLesson, FProblemIndex, Figures);
    UpdateCounters();
    // Set before drawing, because NextPromptText is empty until it is true.
    FAwaitingNext = true;
    FHost.DrawNextPrompt();
    // Comes before the branch below, where NextProblem or SetProblem would start a new attempt and
    // wipe the counts being reported.
    ReportFinished();
  }

  if (FCharPos > length) {
    if (Ch == '\r') {
      NextProblem();
    } else if (Ch == ' ') {
      // SetProblem reads the figures back from the lesson lines, so the count just raised survives
      // only because it was written back first.
      SetProblem(FProblemIndex);
    } else if (right) {
      PlayNext();
      if (FHost.ReadAfter()) StartReadAfter();
    }
    FKeyError = false;
  } else {
    PlayKeySound(FKeyError);
  }

  FHost.DrawKeyError();
  // If SetProblem ran in this call, FAwaitingNext is false again and there is no prompt to draw.
  FHost.DrawLastPrompt();
}

void TDrill::StartReadAfter() {
  // The timer starts the reading when nobody types; the deadline tells FlushReadAfter how much of
  // the pause is left.
  FReadAfterDue = QDeadlineTimer(kReadAfterDelayMs, Qt::PreciseTimer);
  FReadAfterTimer.start(kReadAfterDelayMs);
}

void TDrill::FlushReadAfter() {
  if (!FReadAfterTimer.isActive()) return;
  FReadAfterTimer.stop();
  // A key during the pause does not shorten it: the reading starts no sooner than the
  // pause after the cue, as if the thread had waited for it.
  if (const qint64 left = FReadAfterDue.remainingTime(); left > 0) QThread::msleep(static_cast<unsigned long>(left));
  FHost.SpeakCurrent();
}

// ---------------------------------------------------------------------------
// Hints and the check mark

void TDrill::SupplyCharacters(std::size_t count) {
  // Works on a copy, because JudgeKey can reach SetProblem, which assigns FEnglish anew. FCharPos
  // is at most one past the end, where substr gives an empty string instead of throwing.
  const std::string chars = FEnglish.substr(static_cast<std::size_t>(FCharPos - 1), count);
  FSupplying = true;
  for (char c : chars) JudgeKey(c);
  FSupplying = false;
}

// A sentence without blanks gives up one character per hint and leaves Figures[1] alone; one with
// blanks gives up a word at a time and counts it there.
void TDrill::GiveHint() {
  if (FEnglish.empty()) return;

  if (FEnglish.find(' ') == std::string::npos) {
    if (!Finished()) {
      ++FAttempt.Hints;
      SupplyCharacters(1);
    } else {
      FMessenger.ShowMessage(MsgIcon::None, kAllShown);
    }
    return;
  }

  // The new count lives in Figures until the sentence is finished or its check mark changes;
  // SetProblem before that reads the old record again.
  Figures[1] = Wrapped(Figures[1], 1);
  UpdateCounters();

  // With the word typed and its blank next, the blank is supplied first, so the hint still reveals
  // a whole new word.
  if (!Finished() && FEnglish[static_cast<std::size_t>(FCharPos - 1)] == ' ') SupplyCharacters(1);

  if (Finished()) {
    // Takes back the count added above, as nothing was left to reveal.
    Figures[1] = Wrapped(Figures[1], -1);
    if (Figures[1] < 0) Figures[1] = 0;
    UpdateCounters();
    FMessenger.ShowMessage(MsgIcon::None, kAllShown);
    return;
  }

  // From the next expected byte up to, not including, the sentence's last byte.
  const auto start = static_cast<std::size_t>(FCharPos - 1);
  const std::size_t partLength = FEnglish.size() - 1 - start;
  const std::size_t blank = FEnglish.substr(start, partLength).find(' ');
  ++FAttempt.Hints;
  if (blank != std::string::npos)
    SupplyCharacters(blank + 1);
  else
    SupplyCharacters(FEnglish.size() - start);
}

int TDrill::SetCheckMarks(const std::vector<std::int32_t>& problemNumbers) {
  int set = 0;
  // Compared by line and not by position, because in a shuffled order the two differ.
  const std::int32_t current =
      static_cast<std::size_t>(FProblemIndex) < FLesson.FOrder.size() ? FLesson.FOrder[static_cast<std::size_t>(FProblemIndex)].LineIndex : -1;
  for (const std::int32_t number : problemNumbers) {
    if (number < 1 || number > ProblemCount()) continue;
    const std::int32_t lineIndex = (number - 1) * 3;
    if (lineIndex == current) {
      // The current problem's figures may hold a hint not yet written back; they go
      // into the record together, as with F5.
      if (Figures[2] == 1) continue;
      Figures[2] = 1;
      WriteBackRecord(FLesson, FProblemIndex, Figures);
      FHost.DrawCheckedMark();
    } else {
      std::string& record = FLesson.FLines[static_cast<std::size_t>(lineIndex) + 2];
      TFigures figures = ReadFigures(record);
      // Marks already set are not counted, so a number listed twice adds one at most.
      if (figures[2] == 1) continue;
      figures[2] = 1;
      record = FormatFigures(figures);
    }
    ++set;
  }
  return set;
}

void TDrill::ToggleCheck() {
  if (!HasLesson()) return;
  // Writing back saves all the figures, including hints counted since the problem was set.
  Figures[2] = Figures[2] == 0 ? 1 : 0;
  WriteBackRecord(FLesson, FProblemIndex, Figures);
  FHost.DrawCheckedMark();
}

// ---------------------------------------------------------------------------
// Sound cues

void TDrill::PlayTouch() {
  if (FPlayer.Exists(kTouchWave) && FSettings.SoundOn()) FPlayer.Play(kTouchWave);
}

void TDrill::PlayError() {
  if (FPlayer.Exists(kErrorWave)) FPlayer.Play(kErrorWave);
}

void TDrill::PlayNext() {
  if (FSettings.SoundOn() && FPlayer.Exists(kNextWave)) FPlayer.Play(kNextWave);
}

// Used while the sentence is unfinished; the key that completes it gets PlayNext instead.
void TDrill::PlayKeySound(bool IsError) {
  if (!FSettings.SoundOn()) return;
  if (IsError)
    PlayError();
  else
    PlayTouch();
}

// ---------------------------------------------------------------------------
// Keys

bool TDrill::HandleKey(int key, Qt::KeyboardModifiers modifiers) {
  if (!HasLesson()) return false;
  // Drops flags such as the keypad's, so they cannot spoil the exact match below; Ctrl+Shift+C
  // still does not count as Ctrl+C.
  const Qt::KeyboardModifiers held = modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
  if (key == Qt::Key_C && held == Qt::ControlModifier) {
    GiveHint();
    return true;
  }
  switch (key) {
    case Qt::Key_F2:
      if (FHost.HintButtonEnabled()) GiveHint();
      break;
    case Qt::Key_F3:
      FHost.SpeakJapaneseLine();
      break;
    case Qt::Key_F4:
      FHost.SpeakEnglishLine();
      break;
    case Qt::Key_F5:
      ToggleCheck();
      break;
    case Qt::Key_F7:
      PreviousProblem();
      break;
    case Qt::Key_F8:
      NextProblem();
      break;
    default:
      break;
  }
  // Function keys are acted on yet reported as not consumed, so the caller may pass them on.
  return false;
}

bool TDrill::TypeCharacter(char Ch) {
  if (!HasLesson()) return false;
  JudgeKey(Ch);
  // Depends on the character alone, so a wrong key is swallowed too.
  return Ch != '\r';
}
