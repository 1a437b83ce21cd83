#include "drill/drillview.h"

#include <QAccessible>
#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>

#include "drill/changedarea.h"
#include "drill/drillaccessible.h"
#include "drill/drill.h"
#include "shared/accessibletext.h"
#include "shared/settings.h"

namespace {

const QColor kWhite(255, 255, 255);
const QColor kBlack(0, 0, 0);
const QColor kSilver(192, 192, 192);
const QColor kGrey(128, 128, 128);
const QColor kBlue(0, 0, 255);
const QColor kYellow(255, 255, 0);
const QColor kRed(255, 0, 0);
const QColor kSpoken(255, 236, 140);

// The start of text that reaches past room pixels (or all of it), cut between
// characters. Measuring and drawing only that much keeps a key's cost independent of
// the sentence's length: what lies beyond the right edge is never seen.
QString VisiblePart(const QString& text, const QFontMetrics& metrics, int room) {
  // A guess of twice the characters of average width that fill the room; doubled
  // while it falls short.
  qsizetype count = 16 + 2 * room / std::max(metrics.averageCharWidth(), 1);
  while (count < text.size()) {
    qsizetype cut = count;
    if (text.at(cut - 1).isHighSurrogate()) ++cut;
    const QString part = text.left(cut);
    if (metrics.horizontalAdvance(part) > room) return part;
    count *= 2;
  }
  return text;
}

// Single-line text with its top-left corner at (x, y) on an opaque box of its own
// size; text past the device's right edge is left out.
QRect DrawTextAt(QPainter& p, int x, int y, const QString& fullText, const QColor& fore, const QColor& back) {
  if (fullText.isEmpty()) return {};
  const QFontMetrics metrics(p.font());
  const int room = std::max(p.device()->width() - x, 0) + metrics.maxWidth();
  const QString text = VisiblePart(fullText, metrics, room);
  const QRect box(x, y, metrics.horizontalAdvance(text), metrics.height());
  p.fillRect(box, back);
  p.setPen(fore);
  p.drawText(x, y + metrics.ascent(), text);
  return box;
}

// A lamp or prompt drawn over what the place held: the ink that reaches past the text's
// box (a last letter's edge) lies on fresh white as in a full repaint, and the area
// returned, the one to show, holds it too.
QRect DrawNoteAt(QPainter& p, const QPoint& place, const QString& text, const QColor& fore, const QColor& back) {
  if (text.isEmpty()) return {};
  const QFontMetrics metrics(p.font());
  const QRect ink = metrics.boundingRect(text).translated(place.x(), place.y() + metrics.ascent());
  const QRect box(place, QSize(metrics.horizontalAdvance(text), metrics.height()));
  const QRect whole = box.united(ink);
  if (whole != box) p.fillRect(whole, kWhite);
  return DrawTextAt(p, place.x(), place.y(), text, fore, back).united(whole);
}

}  // namespace

TDrillView::TDrillView(const TDrill& drill, QWidget* parent) : QWidget(parent), FDrill(drill) {
  setObjectName(QStringLiteral("PaintBox1"));
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_InputMethodEnabled, false);
  setFont(DrillFont());
  InstallDrillAccessible();
}

QFont TDrillView::DrillFont() {
  QFont font(DrillFontFamily());
  font.setPointSize(Settings.FontSize > 0 ? Settings.FontSize : 12);
  font.setBold(true);
  return font;
}

QFont TDrillView::LampFont() {
  QFont font(QStringLiteral("ＭＳ Ｐゴシック"));
  font.setPointSize(9);
  font.setBold(true);
  return font;
}

bool TDrillView::BeginCanvas() {
  const qreal ratio = devicePixelRatioF();
  const QSize pixels = (QSizeF(size()) * ratio).toSize();
  if (pixels.isEmpty()) return false;
  if (FCanvas.size() != pixels) {
    FCanvas = QImage(pixels, QImage::Format_RGB32);
    FCanvas.setDevicePixelRatio(ratio);
    FCanvas.fill(kWhite);
    FStale = true;
  }
  return true;
}

void TDrillView::Show(const QRect& area) {
  if (area.isEmpty() || !isVisible()) return;
  FBlitOnly = true;
  repaint(area);
  FBlitOnly = false;
}

void TDrillView::paintEvent(QPaintEvent* event) {
  // Only our own drawing asks for the picture as it is; every other paint is a full repaint.
  if (!FBlitOnly || FCanvas.size() != (QSizeF(size()) * devicePixelRatioF()).toSize()) DrawAll();
  if (FCanvas.isNull()) return;
  QPainter p(this);
  const QRect area = event->rect();
  const qreal ratio = FCanvas.devicePixelRatio();
  p.drawImage(area.topLeft(), FCanvas,
              QRectF(area.x() * ratio, area.y() * ratio, area.width() * ratio, area.height() * ratio));
}

void TDrillView::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  QWindow* handle = window()->windowHandle();
  if (handle == FWatchedWindow) return;
  if (FWatchedWindow) FWatchedWindow->removeEventFilter(this);
  FWatchedWindow = handle;
  if (handle) handle->installEventFilter(this);
}

bool TDrillView::eventFilter(QObject* watched, QEvent* event) {
  if (watched == FWatchedWindow && event->type() == QEvent::Expose && FWatchedWindow->isExposed() && isVisible())
    update();
  return QWidget::eventFilter(watched, event);
}

void TDrillView::PaintDrill() {
  if (QAccessible::isActive()) {
    const TDrillText shown = DrillAccessibleText(FDrill);
    NotifyTextChanged(this, FToldText, shown.Text);
    if (shown.Caret != FToldCaret) NotifyCaretMoved(this, shown.Caret);
    FToldText = shown.Text;
    FToldCaret = shown.Caret;
  }
  if (!BeginCanvas()) return;
  if (FStale || FShown.size() != FCanvas.size() || FShown.format() != FCanvas.format()) {
    DrawAll();
    Show(rect());
    FShown = QImage(FCanvas.size(), FCanvas.format());
    FShown.setDevicePixelRatio(FCanvas.devicePixelRatio());
    return;
  }
  // The whole picture is drawn afresh into the spare one; only what differs from the
  // picture on the screen goes there (a key changes a character and the bar).
  std::swap(FCanvas, FShown);
  DrawAll();
  Show(ChangedArea(FShown, FCanvas, FCanvas.devicePixelRatio()));
}

void TDrillView::DrawAll() {
  if (!BeginCanvas()) return;
  FStale = false;
  FDrawingAll = true;
  {
    QPainter p(&FCanvas);
    // 1. The drill font; all white.
    const QFont font = DrillFont();
    p.setFont(font);
    p.fillRect(QRect(QPoint(0, 0), size()), kWhite);
    const QFontMetrics metrics(font);

    // 2. Without a lesson and without speech, the two notes.
    if (!FDrill.HasLesson() && !FDrill.Host().SpeechAvailable()) {
      const QRect first = DrawTextAt(p, 10, 30, drilltexts::kSpeechUnavailable, kBlack, kWhite);
      DrawTextAt(p, 10, 32 + first.height(), drilltexts::kSpeechNeedsInstall, kBlack, kWhite);
    }

    // 3. The Japanese sentence, when "和文表示" is down.
    if (FDrill.Host().JapaneseShown())
      DrawTextAt(p, kJapanesePlace.x(), kJapanesePlace.y(), FDrill.FJapanese, kBlack, kWhite);

    // 4. The English row, then the typed part over its start in silver.
    DrawTextAt(p, kEnglishPlace.x(), kEnglishPlace.y(), FDrill.FDisplayText, kBlack, kWhite);
    const QRect typedBox = DrawTextAt(p, kEnglishPlace.x(), kEnglishPlace.y(), FDrill.TypedText(), kSilver, kWhite);
    DrawSpokenWord(p);

    // 5. The bar under the next character.
    if (!FDrill.FDisplayText.isEmpty()) {
      const int w = typedBox.width();
      const int h = metrics.height();
      QPen pen(kGrey, 3);
      pen.setCapStyle(Qt::FlatCap);
      p.setPen(pen);
      p.drawLine(15 + w, 60 + h, 23 + w, 60 + h);
    }
  }
  // 6. Lamps and prompts.
  DrawLamp(kChecked, FDrill.Figures[2] != 0);
  DrawLamp(kKeyError, FDrill.FKeyError);
  DrawPrompt(FDrill.NextPromptText());
  DrawPrompt(FDrill.LastPromptText());
  FDrawingAll = false;
}

const QColor& TDrillView::SpokenWordColour() { return kSpoken; }

void TDrillView::SetSpokenWord(TSpokenRow row, int start, int length) {
  if (row == FSpokenWord.Row && start == FSpokenWord.Start && length == FSpokenWord.Length) return;
  const bool wasLit = FSpokenWord.Row != TSpokenRow::None;
  FSpokenWord = {row, start, length};
  if (wasLit || row != TSpokenRow::None) PaintDrill();
}

void TDrillView::DrawSpokenWord(QPainter& p) {
  const TSpokenWord& w = FSpokenWord;
  if (w.Row == TSpokenRow::None || w.Length <= 0 || w.Start < 0) return;
  const bool japanese = w.Row == TSpokenRow::Japanese;
  if (japanese && !FDrill.Host().JapaneseShown()) return;
  const QString& text = japanese ? FDrill.FJapanese : FDrill.FDisplayText;
  if (w.Start + w.Length > text.size()) return;
  const QPoint place = japanese ? kJapanesePlace : kEnglishPlace;
  const QFontMetrics metrics(p.font());
  const int x = place.x() + metrics.horizontalAdvance(text.left(w.Start));
  // The typed part of the English row keeps its grey.
  const int typed = japanese ? 0 : static_cast<int>(FDrill.FTyped.size());
  const int grey = std::clamp(typed - w.Start, 0, w.Length);
  const QRect box = DrawTextAt(p, x, place.y(), text.mid(w.Start, grey), kSilver, kSpoken);
  DrawTextAt(p, x + box.width(), place.y(), text.mid(w.Start + grey, w.Length - grey), kBlack, kSpoken);
}

QRect TDrillView::DrawLamp(TLamp lamp, bool lit) {
  if (!BeginCanvas()) return {};
  const bool full = FStale;
  if (full) DrawAll();
  // DrawAll has just drawn every lamp as it stands.
  if (full) return rect();
  // Called from DrawAll the lamp is drawn on fresh white; asked for alone, only when it changes.
  if (!FDrawingAll && FLampLit[lamp] == lit) return {};
  FLampLit[lamp] = lit;
  QPainter p(&FCanvas);
  p.setFont(LampFont());
  const bool checked = lamp == kChecked;
  return DrawNoteAt(p, checked ? kCheckedPlace : kKeyErrorPlace,
                    checked ? QStringLiteral("Checked") : QStringLiteral("Key Error"), lit ? kYellow : kSilver,
                    lit ? (checked ? kBlue : kRed) : kWhite);
}

QRect TDrillView::DrawPrompt(const QString& text) {
  if (text.isEmpty() || !BeginCanvas()) return {};
  const bool full = FStale;
  if (full) DrawAll();
  QPainter p(&FCanvas);
  p.setFont(LampFont());
  const QRect box = DrawNoteAt(p, kPromptPlace, text, kBlack, kWhite);
  return full ? rect() : box;
}

void TDrillView::DrawCheckedMark() { Show(DrawLamp(kChecked, FDrill.Figures[2] != 0)); }

void TDrillView::DrawKeyError() { Show(DrawLamp(kKeyError, FDrill.FKeyError)); }

void TDrillView::DrawNextPrompt() { Show(DrawPrompt(FDrill.NextPromptText())); }

void TDrillView::DrawLastPrompt() { Show(DrawPrompt(FDrill.LastPromptText())); }

void TDrillView::DrawEdgeMessage(const QString& text) { Show(DrawPrompt(text)); }
