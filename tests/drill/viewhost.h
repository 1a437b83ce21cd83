#pragma once
// A recording host that draws on a real display widget.

#include "drill/drillview.h"
#include "recordinghost.h"

class TViewHost : public TRecordingHost {
 public:
  using TRecordingHost::TRecordingHost;
  TDrillView* view = nullptr;
  void PaintDrill() override {
    TRecordingHost::PaintDrill();
    view->PaintDrill();
  }
  void DrawCheckedMark() override { view->DrawCheckedMark(); }
  void DrawKeyError() override { view->DrawKeyError(); }
  void DrawNextPrompt() override { view->DrawNextPrompt(); }
  void DrawLastPrompt() override { view->DrawLastPrompt(); }
  void DrawEdgeMessage(const QString& text) override { view->DrawEdgeMessage(text); }
  void RequestRepaint() override { view->update(); }
};
