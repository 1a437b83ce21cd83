#pragma once
// Helpers for driving the library browser in widget tests.

#include <QApplication>
#include <QTest>
#include <QTreeWidget>

#include "browser/librarybrowser.h"

inline QStringList ListCaptions(const TLibraryBrowser& b) {
  QStringList out;
  for (const auto& row : b.ListModel()->Rows()) out.push_back(row.Caption);
  return out;
}

inline QStringList FolderNodeCaptions(const TLibraryBrowser& b) {
  QStringList out;
  QTreeWidgetItem* root = b.TreeView1()->topLevelItem(0);
  for (int i = 0; root && i < root->childCount(); ++i) out.push_back(root->child(i)->text(0));
  return out;
}

inline QTreeWidgetItem* FolderNode(const TLibraryBrowser& b, const QString& caption) {
  QTreeWidgetItem* root = b.TreeView1()->topLevelItem(0);
  for (int i = 0; root && i < root->childCount(); ++i)
    if (root->child(i)->text(0) == caption) return root->child(i);
  return nullptr;
}

inline int RowOf(const TLibraryBrowser& b, const QString& caption) {
  return static_cast<int>(ListCaptions(b).indexOf(caption));
}

inline void LayOut(QAbstractItemView* view) {
  QApplication::processEvents();
  view->doItemsLayout();
  QApplication::processEvents();
}

// A press and release on the item of the list at row, with the given button.
inline void ClickRow(TLibraryBrowser& b, int row, Qt::MouseButton button = Qt::LeftButton,
                     Qt::KeyboardModifiers modifiers = {}) {
  QAbstractItemView* view = b.ActiveListView();
  LayOut(view);
  const QRect r = view->visualRect(b.ListModel()->index(row, 0));
  // On the caption: in the one-column list only the caption takes a click.
  const QPoint p = view == b.DetailsView() ? QPoint(r.left() + std::min(r.width() / 2, 24), r.center().y()) : r.center();
  QTest::mouseClick(view->viewport(), button, modifiers, p);
}

// A press and release below the last item of the list.
inline void ClickListSpace(TLibraryBrowser& b, Qt::MouseButton button = Qt::LeftButton) {
  QAbstractItemView* view = b.ActiveListView();
  LayOut(view);
  const QPoint p(view->viewport()->width() - 3, view->viewport()->height() - 3);
  ASSERT_FALSE(view->indexAt(p).isValid());
  QTest::mouseClick(view->viewport(), button, {}, p);
}

inline void ClickNode(TLibraryBrowser& b, QTreeWidgetItem* node, Qt::MouseButton button = Qt::LeftButton) {
  QTreeWidget* tree = b.TreeView1();
  QApplication::processEvents();
  tree->doItemsLayout();
  QTest::mouseClick(tree->viewport(), button, {}, tree->visualItemRect(node).center());
}

#include <ostream>
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
