#pragma once
// The drill area as a screen reader reads it: the lines the learner sees (the Japanese
// sentence when it is shown, the English row as drawn, masked or not, the prompt),
// the caret before the next character to type; the lamps that are lit as its
// description.

#include <QString>

class QWidget;
class TDrill;

struct TDrillText {
  QString Text;
  int Caret = 0;
  QString Lamps;  // "Checked", "Key Error", joined by a blank; empty when none is lit
};

TDrillText DrillAccessibleText(const TDrill& drill);

// Registers the accessible drill area with Qt (once per process).
void InstallDrillAccessible();
