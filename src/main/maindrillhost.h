#pragma once
// What the drill asks of the main window: its drill area, status bar, caption, tool
// buttons and speech.

#include <QLabel>
#include <QPlainTextEdit>

#include "drill/drill.h"
#include "drill/drillview.h"
#include "main/ufmain.h"

class TMainDrillHost : public IDrillHost {
 public:
  explicit TMainDrillHost(TfrmMain& w) : w_(w) {}
  void PaintDrill() override { w_.PaintBox1->PaintDrill(); }
  void DrawCheckedMark() override { w_.PaintBox1->DrawCheckedMark(); }
  void DrawKeyError() override { w_.PaintBox1->DrawKeyError(); }
  void DrawNextPrompt() override { w_.PaintBox1->DrawNextPrompt(); }
  void DrawLastPrompt() override { w_.PaintBox1->DrawLastPrompt(); }
  void DrawEdgeMessage(const QString& text) override { w_.PaintBox1->DrawEdgeMessage(text); }
  void RequestRepaint() override { w_.PaintBox1->update(); }
  void SetStatusText(int panel, const QString& text) override {
    (panel == 0 ? w_.StatusPanel0 : w_.StatusPanel1)->setText(text);
  }
  void SetCaption(const QString& caption) override { w_.setWindowTitle(caption); }
  void ClearReading() override {
    if (w_.Memo1) w_.Memo1->clear();  // not made yet: nothing to clear
    w_.FReadText.clear();
  }
  bool EnglishShown() const override { return w_.ToolButton1->isChecked(); }
  bool JapaneseShown() const override { return w_.ToolButton10->isChecked(); }
  bool SpeechAvailable() const override { return w_.FSpeech != nullptr; }
  bool ShuffleOrder() const override { return w_.ToolButton3->isChecked(); }
  bool ReadFirst() const override { return w_.ToolButton21->isChecked(); }
  bool ReadAfter() const override { return w_.ToolButton22->isEnabled() && w_.ToolButton22->isChecked(); }
  bool HintButtonEnabled() const override { return w_.ToolButton4->isEnabled(); }
  void SetHintButtonEnabled(bool enabled) override { w_.ToolButton4->setEnabled(enabled); }
  void SpeakCurrent() override { w_.SpeakCurrent(); }
  void SpeakJapaneseLine() override { w_.ToolButton5Click(); }
  void SpeakEnglishLine() override { w_.ToolButton26Click(); }

 private:
  TfrmMain& w_;
};
