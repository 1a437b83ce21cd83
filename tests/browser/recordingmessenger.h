#pragma once
#include <QString>
#include <utility>
#include <vector>

#include "shared/messages.h"

// Records every message instead of showing it.
class RecordingMessenger : public IMessenger {
 public:
  void ShowMessage(MsgIcon icon, const QString& text) override { shown.emplace_back(icon, text); }
  std::vector<std::pair<MsgIcon, QString>> shown;
};
