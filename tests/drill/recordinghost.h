/*
 * Stands in for the window and the sound output, so that a drill runs without either and its calls
 * can be checked afterwards. The answers the drill asks for are public fields that a test sets
 * beforehand; what the drill draws, writes or plays ends up in the log, the prompt, the status
 * texts and the caption. The log belongs to the test and is held by reference, so it has to
 * outlive both fakes. The drill pointer has to be set before a call that draws from the drill.
 */
#pragma once
// Fakes for the drill: a host that records what the window would do, and a wave
// player that records the cues. Both write into one log so that tests see the order.

#include <QSet>
#include <QString>
#include <QStringList>

#include "drill/drill.h"
#include "drill/waveplayer.h"

class TRecordingWavePlayer : public IWavePlayer {
 public:
  explicit TRecordingWavePlayer(QStringList& log) : log_(log) {}
  // A file counts as present unless the test has put its name into missing; Play does not look
  // there.
  bool Exists(const QString& fileName) const override { return !missing.contains(fileName); }
  void Play(const QString& fileName) override {
    played << fileName;
    log_ << QStringLiteral("play ") + fileName;
  }
  QSet<QString> missing;
  QStringList played;

 private:
  QStringList& log_;
};

class TRecordingHost : public IDrillHost {
 public:
  explicit TRecordingHost(QStringList& log) : log_(log) {}
  const TDrill* drill = nullptr;

  // The prompt place as the display would show it: a text covers only its own width.
  QString prompt;
  // SetStatusText indexes this with the panel number as it comes, so 0 and 1 are the valid panels.
  QString status[2];
  QString caption;
  bool englishShown = true;
  bool japaneseShown = true;
  bool speechAvailable = false;
  bool shuffle = false;
  bool readFirst = false;
  bool readAfter = false;
  bool hintEnabled = false;
  int speakCount = 0;

  void PaintDrill() override {
    log_ << QStringLiteral("paint");
    prompt.clear();
    // The last prompt goes over the next one: it wins on its own width, and the next one shows
    // beyond its end.
    Overlay(drill->NextPromptText());
    Overlay(drill->LastPromptText());
  }
  void DrawCheckedMark() override { log_ << QStringLiteral("checked %1").arg(drill->Figures[2]); }
  void DrawKeyError() override {}
  void DrawNextPrompt() override { Overlay(drill->NextPromptText()); }
  void DrawLastPrompt() override { Overlay(drill->LastPromptText()); }
  void DrawEdgeMessage(const QString& text) override {
    log_ << QStringLiteral("edge ") + text;
    Overlay(text);
  }
  void RequestRepaint() override {
    log_ << QStringLiteral("repaint");
    // The request paints nothing itself, so the prompt stays empty until PaintDrill or another
    // draw fills it.
    prompt.clear();
  }
  void SetStatusText(int panel, const QString& text) override { status[panel] = text; }
  void SetCaption(const QString& text) override { caption = text; }
  void ClearReading() override { log_ << QStringLiteral("clear reading"); }
  bool EnglishShown() const override { return englishShown; }
  bool JapaneseShown() const override { return japaneseShown; }
  bool SpeechAvailable() const override { return speechAvailable; }
  bool ShuffleOrder() const override { return shuffle; }
  bool ReadFirst() const override { return readFirst; }
  bool ReadAfter() const override { return readAfter; }
  bool HintButtonEnabled() const override { return hintEnabled; }
  void SetHintButtonEnabled(bool enabled) override { hintEnabled = enabled; }
  void SpeakCurrent() override {
    ++speakCount;
    log_ << QStringLiteral("speak");
  }
  void SpeakJapaneseLine() override { log_ << QStringLiteral("speak japanese"); }
  void SpeakEnglishLine() override { log_ << QStringLiteral("speak english"); }

 private:
  void Overlay(const QString& text) {
    // With "abcdef" in place, the text "XY" leaves "XYcdef". A text longer than the prompt
    // replaces it whole, since mid past the end gives an empty string.
    if (!text.isEmpty()) prompt = text + prompt.mid(text.size());
  }
  QStringList& log_;
};
