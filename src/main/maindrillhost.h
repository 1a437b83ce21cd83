/*
 * Passes each request of the drill straight on to the main window or its drill view, so the drill
 * depends on IDrillHost and not on the window class. Nothing is stored here: the questions read
 * the window's present state at every call, and a changed option therefore counts from the drill's
 * next question on.
 */
#pragma once
// What the drill asks of the main window: its drill area, status bar, caption, tool
// buttons and speech.

#include "drill/drill.h"
#include "drill/drillview.h"
#include "main/ufmain.h"

class TMainDrillHost : public IDrillHost {
 public:
  explicit TMainDrillHost(TfrmMain& w) : w_(w) {}
  void PaintDrill() override { w_.DrillView().PaintDrill(); }
  void DrawCheckedMark() override { w_.DrillView().DrawCheckedMark(); }
  void DrawKeyError() override { w_.DrillView().DrawKeyError(); }
  void DrawNextPrompt() override { w_.DrillView().DrawNextPrompt(); }
  void DrawLastPrompt() override { w_.DrillView().DrawLastPrompt(); }
  void DrawEdgeMessage(const QString& text) override { w_.DrillView().DrawEdgeMessage(text); }
  // Queues a repaint for the event loop, and several requests before it runs may merge into one.
  void RequestRepaint() override { w_.DrillView().update(); }
  void SetStatusText(int panel, const QString& text) override { w_.SetStatusText(panel, text); }
  void SetCaption(const QString& caption) override { w_.setWindowTitle(caption); }
  void ClearReading() override { w_.ClearReading(); }
  bool EnglishShown() const override { return w_.EnglishShown(); }
  bool JapaneseShown() const override { return w_.JapaneseShown(); }
  bool SpeechAvailable() const override { return w_.SpeechAvailable(); }
  bool ShuffleOrder() const override { return w_.ShuffleOrder(); }
  bool ReadFirst() const override { return w_.ReadBeforeTyping(); }
  bool ReadAfter() const override { return w_.ReadAfterTyping(); }
  // Reads the state that SetHintButtonEnabled changes; the window holds it.
  bool HintButtonEnabled() const override { return w_.HintOffered(); }
  void SetHintButtonEnabled(bool enabled) override { w_.OfferHint(enabled); }
  void SpeakCurrent() override { w_.SpeakCurrent(); }
  void SpeakJapaneseLine() override { w_.SpeakJapaneseLine(); }
  void SpeakEnglishLine() override { w_.SpeakEnglishLine(); }

 private:
  // Not owned; the window has to outlive this object.
  TfrmMain& w_;
};
