#pragma once
// A messenger that records what would have been shown.

#include <QStringList>
#include <vector>

#include "shared/messages.h"

class TRecordingMessenger : public IMessenger {
 public:
  void ShowMessage(MsgIcon icon, const QString& text) override {
    icons.push_back(icon);
    texts.push_back(text);
  }
  void Clear() {
    icons.clear();
    texts.clear();
  }
  std::vector<MsgIcon> icons;
  QStringList texts;
};
