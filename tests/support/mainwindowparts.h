/*
 * Looks up typed pointers through one template, which searches the window's whole object tree on
 * each call. The wrappers fix the type, and some also fix the object name. The pointers stay owned
 * by that tree, so they must not be deleted or used after the window is gone.
 */
#pragma once
// The main window's controls, found as a test finds them on screen: by their designer
// names. A name that is missing fails the test at once.

#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>

#include "browser/librarybrowser.h"
#include "drill/drillview.h"
#include "reading/readingmemo.h"

template <typename T>
T* Control(const QObject& window, const char* name) {
  T* control = window.findChild<T*>(QString::fromLatin1(name));
  // A control of that name but another type ends up here too. ADD_FAILURE does not stop the test,
  // so the caller still receives the null.
  if (!control) ADD_FAILURE() << "the window has no " << name;
  return control;
}

inline QAction* Button(const QObject& w, const char* name) { return Control<QAction>(w, name); }
inline TDrillView* View(const QObject& w) { return Control<TDrillView>(w, "PaintBox1"); }
inline TReadingMemo* Memo(const QObject& w) { return Control<TReadingMemo>(w, "Memo1"); }
inline QTabWidget* Pages(const QObject& w) { return Control<QTabWidget>(w, "PageControl1"); }
// QWidget as the type lets a page of any widget class match by name alone.
inline QWidget* Page(const QObject& w, const char* name) { return Control<QWidget>(w, name); }
inline TLibraryBrowser* Library(const QObject& w) { return Control<TLibraryBrowser>(w, "Splitter1"); }
inline QTreeWidget* Tree(const QObject& w) { return Control<QTreeWidget>(w, "TreeView1"); }
inline QStackedWidget* FileList(const QObject& w) { return Control<QStackedWidget>(w, "ListView1"); }
inline QLabel* Panel(const QObject& w, const char* name) { return Control<QLabel>(w, name); }
inline QToolBar* Bar(const QObject& w, const char* name) { return Control<QToolBar>(w, name); }
