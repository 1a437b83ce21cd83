/*
 * Shows the review settings in a modal dialog and hands back the edited values. The constructor
 * fills the controls, Result reads them, and RunReviewOptions copies them to the caller's settings
 * after OK; Cancel leaves those settings untouched. Storing them in a file is up to the caller.
 */
#include "review/reviewoptions.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace reviewoptionstexts;

TfrmReviewOptions::TfrmReviewOptions(const TReviewSettings& settings, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmReviewOptions"));
  setWindowTitle(kCaption);
  CheckBox1 = new QCheckBox(kEnabled, this);
  CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
  CheckBox1->setChecked(settings.Enabled);
  SpinEdit1 = new QSpinBox(this);
  SpinEdit1->setObjectName(QStringLiteral("SpinEdit1"));
  // The range must come before the value: a spin box starts with 0 to 99 and clamps what it is
  // given, so 300 set first would become 99.
  SpinEdit1->setRange(1, kMaxDailyDue);
  SpinEdit1->setValue(settings.DailyDue);
  SpinEdit2 = new QSpinBox(this);
  SpinEdit2->setObjectName(QStringLiteral("SpinEdit2"));
  SpinEdit2->setRange(0, kMaxDailyNew);
  SpinEdit2->setValue(settings.DailyNew);
  auto* form = new QFormLayout;
  form->addRow(kDailyDue, SpinEdit1);
  form->addRow(kDailyNew, SpinEdit2);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(CheckBox1);
  layout->addLayout(form);
  layout->addWidget(buttons);
  // The numbers mean nothing while the review is off.
  const auto follow = [this] {
    SpinEdit1->setEnabled(CheckBox1->isChecked());
    SpinEdit2->setEnabled(CheckBox1->isChecked());
  };
  connect(CheckBox1, &QCheckBox::toggled, this, follow);
  // The signal comes with a change of the box, so the state it opens with has to be applied by
  // hand.
  follow();
}

// A disabled spin box keeps its value, so the numbers survive switching the review off and on.
TReviewSettings TfrmReviewOptions::Result() const {
  return {CheckBox1->isChecked(), SpinEdit1->value(), SpinEdit2->value()};
}

bool RunReviewOptions(QWidget* parent, TReviewSettings& settings) {
  TfrmReviewOptions dialog(settings, parent);
  if (dialog.exec() != QDialog::Accepted) return false;
  settings = dialog.Result();
  return true;
}
