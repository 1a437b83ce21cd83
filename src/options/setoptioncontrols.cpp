/*
 * Implements a radio group addressed by item index and a spin box that does not wrap, both
 * reporting changes through a plain callback that may be left empty.
 */
#include "options/setoptioncontrols.h"

#include <QGridLayout>

TRadioGroup::TRadioGroup(const QString& caption, const QStringList& items, int columns, QWidget* parent)
    : QGroupBox(caption, parent) {
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(10, 4, 6, 4);
  grid->setVerticalSpacing(2);
  // Rounds up and fills column by column: 4 items in 2 columns give (4 + 1) / 2 = 2 rows, with
  // items 0 and 1 on the left, 2 and 3 on the right.
  const int rows = static_cast<int>((items.size() + columns - 1) / columns);
  for (int i = 0; i < items.size(); ++i) {
    auto* button = new QRadioButton(items[i], this);
    buttons_.addButton(button, i);
    items_.push_back(button);
    grid->addWidget(button, i % rows, i / rows);
  }
  // Moving the check toggles two buttons; testing checked leaves one OnClick per move.
  connect(&buttons_, &QButtonGroup::idToggled, this, [this](int, bool checked) {
    if (checked && OnClick) OnClick();
  });
}

void TRadioGroup::SetItemIndex(int index) {
  if (index >= 0 && index < Count()) {
    Item(index)->setChecked(true);
    return;
  }
  // An exclusive group never lets go of its checked button by itself.
  if (QAbstractButton* checked = buttons_.checkedButton()) {
    buttons_.setExclusive(false);
    checked->setChecked(false);
    buttons_.setExclusive(true);
  }
}

TUpDown::TUpDown(int min, int max, int step, int initial, bool editable, QWidget* parent) : QSpinBox(parent) {
  setRange(min, max);
  setSingleStep(step);
  setWrapping(false);
  setValue(initial);
  setAlignment(Qt::AlignRight);
  lineEdit()->setReadOnly(!editable);
  connect(this, &QSpinBox::valueChanged, this, [this] {
    if (OnChange) OnChange();
  });
}

void PreventEditMenu(QWidget* widget) { widget->setContextMenuPolicy(Qt::PreventContextMenu); }
