/*
 * Turns the drill's current state into text, a caret offset and lamp names, and offers them to
 * assistive technology through Qt's accessibility classes. One function builds that snapshot.
 * PaintDrill in the view compares it with what it last announced, while the accessible object
 * builds it again when asked, so both use the same line order and offsets.
 */
#include "drill/drillaccessible.h"

#include <QFontMetrics>

#include "drill/drill.h"
#include "drill/drillview.h"
#include "shared/accessibletext.h"

TDrillText DrillAccessibleText(const TDrill& drill) {
  TDrillText shown;
  QStringList lines;
  if (!drill.HasLesson() && !drill.Host().SpeechAvailable())
    lines << drilltexts::kSpeechUnavailable << drilltexts::kSpeechNeedsInstall;
  if (drill.Host().JapaneseShown() && !drill.FJapanese.isEmpty()) lines << drill.FJapanese;
  // The typed part lies over the start of the row, as it is drawn.
  const QString typed = drill.TypedText();
  // When more is typed than the display text holds, mid() gives nothing and the row is the typed
  // part alone.
  const QString english = typed + drill.FDisplayText.mid(typed.size());
  int englishStart = 0;
  // Counts each line above plus its newline, so this must run before the English row is added.
  // With one 5-character Japanese line the row starts at 6, and 3 typed characters put the caret
  // at 9.
  for (const QString& line : lines) englishStart += static_cast<int>(line.size()) + 1;
  if (!english.isEmpty()) lines << english;
  for (const QString& prompt : {drill.NextPromptText(), drill.LastPromptText()})
    if (!prompt.isEmpty()) lines << prompt;
  shown.Text = lines.join(QLatin1Char('\n'));
  shown.Caret = english.isEmpty() ? 0 : englishStart + static_cast<int>(typed.size());
  QStringList lamps;
  if (drill.Figures[2] != 0) lamps << QStringLiteral("Checked");
  if (drill.FKeyError) lamps << QStringLiteral("Key Error");
  shown.Lamps = lamps.join(QLatin1Char(' '));
  return shown;
}

namespace {

class TDrillViewAccessible : public TAccessibleText {
 public:
  TDrillViewAccessible(TDrillView* view, const TDrill& drill)
      : TAccessibleText(view, QAccessible::EditableText, QStringLiteral("鍛錬 Write")), drill_(drill) {}

  QString text(QAccessible::Text which) const override {
    if (which == QAccessible::Description) return DrillAccessibleText(drill_).Lamps;
    return TAccessibleText::text(which);
  }

  QRect characterRect(int offset) const override {
    // Only the English row is laid out character by character here.
    const TDrillText shown = DrillAccessibleText(drill_);
    // Undoes the caret sum to find the row again: 9 - 3 gives 6.
    const int rowStart = shown.Caret - static_cast<int>(drill_.TypedText().size());
    const QString row = shown.Text.mid(rowStart).section(QLatin1Char('\n'), 0, 0);
    const int column = offset - rowStart;
    // Offsets before the row, its closing newline and the prompts after it get an empty rectangle.
    if (column < 0 || column >= row.size()) return QRect();
    const QFontMetrics metrics(TDrillView::DrillFont(drill_.Settings()));
    const QPoint topLeft = widget()->mapToGlobal(TDrillView::kEnglishPlace);
    return QRect(topLeft.x() + metrics.horizontalAdvance(row.left(column)), topLeft.y(),
                 metrics.horizontalAdvance(row.at(column)), metrics.height());
  }

 protected:
  QString WholeText() const override { return DrillAccessibleText(drill_).Text; }
  int Caret() const override { return DrillAccessibleText(drill_).Caret; }

 private:
  // Held by reference, so the drill must outlive this object.
  const TDrill& drill_;
};

QAccessibleInterface* DrillViewFactory(const QString& key, QObject* object) {
  (void)key;
  // Returning null leaves other objects to Qt's remaining factories.
  if (auto* view = dynamic_cast<TDrillView*>(object)) return new TDrillViewAccessible(view, view->Drill());
  return nullptr;
}

}  // namespace

void InstallDrillAccessible() {
  // The initializer runs once, however many views call this from their constructors.
  static const bool installed = [] {
    QAccessible::installFactory(DrillViewFactory);
    return true;
  }();
  (void)installed;
}
