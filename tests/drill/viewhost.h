#pragma once
// A recording host that draws on a real display widget, and a drill shown on one.

#include <gtest/gtest.h>

#include <QTest>
#include <cstring>
#include <string_view>
#include <vector>

#include "drill/drillview.h"
#include "drillfixture.h"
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

// A drill with its display of 640 x 160 shown, on recording fakes.
class ShownDrillTest : public ::testing::Test {
 protected:
  // A zeroed record with a 12-point font and this mask, then the display shown.
  void ShowView(char16_t mask, std::string_view fontName = {}) {
    settings.SetRecord(TSettingsRecord{});
    settings.SetMaskChar(mask);
    settings.SetFontSize(12);
    if (!fontName.empty()) settings.SetFontName(fontName);
    host.drill = &drill;
    host.view = &view;
    view.resize(640, 160);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
  }
  void Load(const std::vector<TProblemText>& problems) {
    std::string bytes;
    for (const auto& p : problems) bytes += Sjis(p.japanese) + "\r\n" + p.english + "\r\n" + p.record + "\r\n";
    drill.LoadLesson(folder.write(QStringLiteral("lesson.txt"), bytes));
    ASSERT_TRUE(drill.HasLesson());
  }
  void Type(std::string_view keys) {
    for (char c : keys) drill.TypeCharacter(c);
  }

  TempDataFolder folder;
  QStringList log;
  TViewHost host{log};
  TRecordingWavePlayer player{log};
  TRecordingMessenger messenger;
  TSettings settings;
  TDrill drill{host, messenger, player, settings};
  TDrillView view{drill};
};
