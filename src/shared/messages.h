#pragma once
// Modal message boxes, behind an interface so that logic can report to the learner
// and a test can record what was reported.

#include <QString>

enum class MsgIcon { None, Error, Warning, Information };

class IMessenger {
 public:
  virtual ~IMessenger() = default;
  // A modal box with the icon and one OK button.
  virtual void ShowMessage(MsgIcon icon, const QString& text) = 0;
};
