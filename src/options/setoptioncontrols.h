#pragma once
// The two compound controls of the options dialog: a radio group (a captioned frame of
// radio buttons with one item index) and an up-down bound to its edit.

#include <QButtonGroup>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QStringList>
#include <functional>
#include <vector>

class TRadioGroup : public QGroupBox {
  Q_OBJECT

 public:
  TRadioGroup(const QString& caption, const QStringList& items, int columns, QWidget* parent);

  // The checked item, -1 when none is.
  int ItemIndex() const { return buttons_.checkedId(); }
  // Checks the item (-1 or an index past the items: none).
  void SetItemIndex(int index);
  QRadioButton* Item(int index) const { return items_.at(static_cast<std::size_t>(index)); }
  int Count() const { return static_cast<int>(items_.size()); }

  // Called whenever an item becomes checked, by a click or by SetItemIndex.
  std::function<void()> OnClick;

 private:
  QButtonGroup buttons_;
  std::vector<QRadioButton*> items_;
};

// An up-down with its edit: the edit shows the position as a number; the position
// stays within its range and does not wrap.
class TUpDown : public QSpinBox {
  Q_OBJECT

 public:
  TUpDown(int min, int max, int step, int initial, bool editable, QWidget* parent);

  QLineEdit* Edit() const { return lineEdit(); }
  int Position() const { return value(); }
  void SetPosition(int position) { setValue(position); }

  // Called whenever the position changes.
  std::function<void()> OnChange;
};

// A right click on the widget shows no menu.
void PreventEditMenu(QWidget* widget);
