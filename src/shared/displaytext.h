#pragma once
// A learner's text shown in a widget is cut to a few hundred characters. Qt lays
// out the whole of a string to size a row, a caption or a box, so a lesson line of
// many megabytes would freeze the program and take gigabytes; nobody reads that far
// on one row anyway.

#include <QString>
#include <QStringView>
#include <string_view>

namespace displaytext {

// The most characters (UTF-16 units) a shown text keeps, the ellipsis included.
constexpr qsizetype kMaxShown = 300;

// Where the cut text loses its middle part: at its end (sentences), or in its middle
// (paths, whose file name at the end matters as much as the folder at the start).
enum class TCut { End, Middle };

inline constexpr QChar kEllipsis = QChar(0x2026);

// The text as it stands when it has at most max units; else its start (and, cut in
// the middle, its end) joined by "…", max units in all. A surrogate pair is never split.
QString Elide(QStringView text, TCut cut = TCut::End, qsizetype max = kMaxShown);

// Code page 932 bytes shown as text, cut at the end. Only the bytes that can be
// shown are converted, so a huge line costs no more than a short one.
QString ElideCp932(std::string_view bytes, qsizetype max = kMaxShown);

// A message of "\r\n"-separated lines with every line cut in its middle: the
// program's own words are short lines and stay whole, a quoted path or lesson line
// keeps its start and end.
QString ElideLines(const QString& message, qsizetype max = kMaxShown);

}  // namespace displaytext
