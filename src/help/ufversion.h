#pragma once
// The about box: the program's icon, its title picture and its version.

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;

class TfrmVersion : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmVersion(QWidget* parent = nullptr);

 private:
  // Controls, by their designer names (their object names too).
  QFrame* Bevel1 = nullptr;
  QLabel* Image1 = nullptr;
  QLabel* Image2 = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* Label3 = nullptr;
  QLabel* LicenceLabel = nullptr;
  QPushButton* Button1 = nullptr;
};

// The one-line description under the version; the help's first page uses the same words.
QString AboutTagline();

// Creates the about box with no owner and shows it modally; it is released when it closes.
// Returns the box while it is open.
TfrmVersion* ShowAbout();
