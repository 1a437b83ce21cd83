#include "drill/drillview.h"

#include <QAccessible>
#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <cstring>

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

// What the row's layout depends on in the settings: the font's size and name.
std::array<char, 24> FontKey(const TSettings& settings) {
  std::array<char, 24> key{};
  const int size = settings.FontSize() > 0 ? settings.FontSize() : 12;
  std::memcpy(key.data(), &size, sizeof size);
  const std::size_t length = std::min<std::size_t>(settings.FontName().Length, sizeof settings.FontName().Data);
  key[sizeof size] = static_cast<char>(length);
  std::memcpy(key.data() + sizeof size + 1, settings.FontName().Data, length);
  return key;
}

QRect InkOf(const QGlyphRun& run, const QPointF& origin) {
  const QRectF ink = run.boundingRect();
  if (ink.isEmpty()) return {};
  // A pixel more on every side for the antialiased edge.
  return ink.translated(origin).toAlignedRect().adjusted(-1, -1, 1, 1);
}

}  // namespace

TDrillView::TDrillView(const TDrill& drill, QWidget* parent)
    : QWidget(parent), FDrill(drill), FSettings(drill.Settings()) {
  setObjectName(QStringLiteral("PaintBox1"));
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_InputMethodEnabled, false);
  setFont(DrillFont(FSettings));
  InstallDrillAccessible();
}

QFont TDrillView::DrillFont(const TSettings& settings) {
  QFont font(DrillFontFamily(settings));
  font.setPointSize(settings.FontSize() > 0 ? settings.FontSize() : 12);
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
  if (DrawKeyFast()) return;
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
  ++FFullPictures;
  {
    QPainter p(&FCanvas);
    // All white, in the drill font.
    const QFont font = DrillFont(FSettings);
    p.setFont(font);
    p.fillRect(QRect(QPoint(0, 0), size()), kWhite);
    const QFontMetrics metrics(font);

    // Without a lesson and without speech, the two notes.
    if (!FDrill.HasLesson() && !FDrill.Host().SpeechAvailable()) {
      const QRect first = DrawTextAt(p, 10, 30, drilltexts::kSpeechUnavailable, kBlack, kWhite);
      DrawTextAt(p, 10, 32 + first.height(), drilltexts::kSpeechNeedsInstall, kBlack, kWhite);
    }

    // The Japanese sentence, when "和文表示" is down.
    if (FDrill.Host().JapaneseShown())
      DrawTextAt(p, kJapanesePlace.x(), kJapanesePlace.y(), FDrill.FJapanese, kBlack, kWhite);

    // The English row, then the typed part over its start in silver.
    FRowLaidOut = LayOutRow();
    int typedWidth = 0;
    if (FRowLaidOut) {
      DrawEnglishRow(p, 0, width());
      typedWidth = RowX(static_cast<int>(FDrill.FTyped.size()));
    } else {
      DrawTextAt(p, kEnglishPlace.x(), kEnglishPlace.y(), FDrill.FDisplayText, kBlack, kWhite);
      typedWidth = DrawTextAt(p, kEnglishPlace.x(), kEnglishPlace.y(), FDrill.TypedText(), kSilver, kWhite).width();
    }
    DrawSpokenWord(p);

    // The bar under the next character.
    DrawBar(p, typedWidth, metrics.height());
  }
  FPaintedTyped = static_cast<int>(FDrill.FTyped.size());
  FPaintedJapanese = FDrill.FJapanese;
  FPaintedJapaneseShown = FDrill.Host().JapaneseShown();
  FPaintedSpoken = FSpokenWord;
  FPromptInPicture = false;
  // Lamps and prompts last, over everything.
  DrawLamp(kChecked, FDrill.Figures[2] != 0);
  DrawLamp(kKeyError, FDrill.FKeyError);
  DrawPrompt(FDrill.NextPromptText());
  DrawPrompt(FDrill.LastPromptText());
  FDrawingAll = false;
}

void TDrillView::DrawBar(QPainter& p, int typedWidth, int height) {
  if (FDrill.FDisplayText.isEmpty()) return;
  QPen pen(kGrey, 3);
  pen.setCapStyle(Qt::FlatCap);
  p.setPen(pen);
  p.drawLine(15 + typedWidth, 60 + height, 23 + typedWidth, 60 + height);
}

bool TDrillView::RowCacheMatches() const {
  return FRow.Valid && FRow.Width == width() && FRow.Mask == FSettings.MaskChar() && FRow.FontKey == FontKey(FSettings) &&
         FRow.English == FDrill.FEnglish;
}

bool TDrillView::LayOutRow() {
  const QString& shown = FDrill.FDisplayText;
  const std::string& english = FDrill.FEnglish;
  const auto n = static_cast<qsizetype>(english.size());
  const auto typed = static_cast<qsizetype>(FDrill.FTyped.size());
  if (shown.size() != n || typed > n) return false;
  // The row shows the English, or its typed part and masks after it.
  bool plain = true;
  bool masked = true;
  for (qsizetype i = 0; i < n && (plain || masked); ++i) {
    const QChar c = DisplayChar(english[static_cast<std::size_t>(i)]);
    plain = plain && shown[i] == c;
    masked = masked && shown[i] == (i < typed ? c : QChar(FSettings.MaskChar()));
  }
  if (!plain && !masked) return false;
  masked = !plain;
  if (RowCacheMatches() && FRow.Masked == masked) return true;

  FRow = TRowLayout{};
  FRow.English = english;
  FRow.FontKey = FontKey(FSettings);
  FRow.Width = width();
  FRow.Mask = FSettings.MaskChar();
  FRow.Masked = masked;
  FRow.Font = DrillFont(FSettings);
  const QFontMetrics metrics(FRow.Font, &FCanvas);
  FRow.Height = metrics.height();
  FRow.Room = std::max(width() - kEnglishPlace.x(), 0) + metrics.maxWidth();
  QString text(n, Qt::Uninitialized);
  for (qsizetype i = 0; i < n; ++i) text[i] = DisplayChar(english[static_cast<std::size_t>(i)]);
  text = VisiblePart(text, metrics, FRow.Room);

  const auto layOut = [this](QTextLayout& layout) {
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setPosition(QPointF(0, 0));
    layout.endLayout();
    return line;
  };
  QTextLayout layout(text, FRow.Font, &FCanvas);
  const QTextLine line = layOut(layout);
  // The baseline where plain text drawn at the row's place has it.
  FRow.Origin = QPointF(kEnglishPlace.x(), kEnglishPlace.y() + metrics.ascent() - line.ascent());
  const auto visible = static_cast<int>(text.size());
  FRow.FirstRun.reserve(static_cast<std::size_t>(visible) + 1);
  FRow.X.reserve(static_cast<std::size_t>(visible) + 1);
  FRow.Ink.reserve(static_cast<std::size_t>(visible));
  for (int i = 0; i < visible; ++i) {
    FRow.FirstRun.push_back(static_cast<int>(FRow.Runs.size()));
    FRow.X.push_back(qRound(line.cursorToX(i)));
    QRect ink;
    for (const QGlyphRun& run : layout.glyphRuns(i, 1)) {
      // A glyph of several characters (a ligature) belongs to the first of them.
      const QGlyphRun* last = FRow.Runs.empty() ? nullptr : &FRow.Runs.back();
      if (last && last->glyphIndexes() == run.glyphIndexes() && last->positions() == run.positions()) continue;
      FRow.Runs.push_back(run);
      ink |= InkOf(run, FRow.Origin);
    }
    FRow.Ink.push_back(ink);
  }
  FRow.FirstRun.push_back(static_cast<int>(FRow.Runs.size()));
  FRow.X.push_back(qRound(line.cursorToX(visible)));

  if (masked) {
    QTextLayout mask(QString(QChar(FSettings.MaskChar())), FRow.Font, &FCanvas);
    const QTextLine maskLine = layOut(mask);
    FRow.MaskAdvance = maskLine.cursorToX(1);
    const QList<QGlyphRun> runs = mask.glyphRuns();
    if (!runs.isEmpty()) FRow.MaskRun = runs.front();
    FRow.MaskInk = InkOf(FRow.MaskRun, QPointF(0, FRow.Origin.y()));
    FRow.MaskInked = !FRow.MaskInk.isEmpty();
  }
  FRow.Valid = true;
  return true;
}

int TDrillView::RowX(int chars) const {
  const int visible = static_cast<int>(FRow.X.size()) - 1;
  return FRow.X[static_cast<std::size_t>(std::clamp(chars, 0, visible))];
}

void TDrillView::DrawEnglishRow(QPainter& p, int left, int right) {
  const int n = static_cast<int>(FRow.English.size());
  if (n == 0) return;
  const int visible = static_cast<int>(FRow.X.size()) - 1;
  const int typed = static_cast<int>(FDrill.FTyped.size());
  const int x0 = kEnglishPlace.x();
  const int y0 = kEnglishPlace.y();
  const int h = FRow.Height;
  const auto touches = [left, right](const QRect& r) { return !r.isEmpty() && r.right() >= left && r.left() <= right; };
  const auto drawChar = [&](int i) {
    if (!touches(FRow.Ink[static_cast<std::size_t>(i)])) return;
    for (int r = FRow.FirstRun[static_cast<std::size_t>(i)]; r < FRow.FirstRun[static_cast<std::size_t>(i) + 1]; ++r)
      p.drawGlyphRun(FRow.Origin, FRow.Runs[static_cast<std::size_t>(r)]);
  };
  // The whole row in black on white: the English, or the typed letters and the masks.
  const int typedWidth = RowX(typed);
  int rowWidth = FRow.X.back();
  if (FRow.Masked) {
    const qreal masks = std::min(static_cast<qreal>(n - typed) * FRow.MaskAdvance, static_cast<qreal>(FRow.Room) + 1);
    rowWidth = typed > visible ? typedWidth : typedWidth + qRound(masks);
  }
  p.fillRect(QRect(x0, y0, rowWidth, h), kWhite);
  p.setPen(kBlack);
  const int blackEnd = FRow.Masked ? std::min(typed, visible) : visible;
  for (int i = 0; i < blackEnd; ++i) drawChar(i);
  if (FRow.Masked && FRow.MaskInked && typed <= visible) {
    for (int j = 0; typed + j < n; ++j) {
      const qreal x = typedWidth + j * FRow.MaskAdvance;
      if (x > FRow.Room) break;
      const QRect ink = FRow.MaskInk.translated(x0 + static_cast<int>(std::floor(x)), 0).adjusted(-1, 0, 1, 0);
      if (touches(ink)) p.drawGlyphRun(QPointF(x0 + x, FRow.Origin.y()), FRow.MaskRun);
    }
  }
  // The typed part over its start in silver.
  if (typed == 0) return;
  p.fillRect(QRect(x0, y0, typedWidth, h), kWhite);
  p.setPen(kSilver);
  for (int i = 0, end = std::min(typed, visible); i < end; ++i) drawChar(i);
}

// The common key: the typed part grew by the one character and nothing else changed.
// Only the cells that change are drawn, with every step of the full picture that
// touches them, so the picture is the one a full repaint draws.
bool TDrillView::DrawKeyFast() {
  if (!FRowLaidOut || FStale || FPromptInPicture || FDrill.FAwaitingNext || !FDrill.HasLesson()) return false;
  const int k = static_cast<int>(FDrill.FTyped.size()) - 1;  // the character this key typed
  if (k < 0 || k != FPaintedTyped) return false;
  const qreal ratio = FCanvas.devicePixelRatio();
  if (ratio != std::floor(ratio)) return false;
  if (!RowCacheMatches()) return false;
  const std::string& english = FDrill.FEnglish;
  const QString& shown = FDrill.FDisplayText;
  const int n = static_cast<int>(english.size());
  if (shown.size() != n || shown[k] != DisplayChar(english[static_cast<std::size_t>(k)])) return false;
  if (FRow.Masked && k + 1 < n && shown[k + 1] != QChar(FRow.Mask)) return false;
  const bool japaneseShown = FDrill.Host().JapaneseShown();
  if (japaneseShown != FPaintedJapaneseShown || FSpokenWord.Row != FPaintedSpoken.Row ||
      FSpokenWord.Start != FPaintedSpoken.Start || FSpokenWord.Length != FPaintedSpoken.Length ||
      FDrill.FJapanese != FPaintedJapanese)
    return false;

  const int h = FRow.Height;
  const int before = RowX(k);
  const int after = RowX(k + 1);
  const int x0 = kEnglishPlace.x();
  const int y0 = kEnglishPlace.y();
  // The typed box grows, the letter turns silver, the bar moves.
  QRect area(x0 + before, y0, after - before, h);
  if (k < static_cast<int>(FRow.Ink.size())) area |= FRow.Ink[static_cast<std::size_t>(k)];
  area |= QRect(15 + before - 1, 60 + h - 2, 11, 5);
  area |= QRect(15 + after - 1, 60 + h - 2, 11, 5);
  // Masks that leave ink all move on by the letter's width.
  if (FRow.Masked && FRow.MaskInked)
    area |= QRect(QPoint(x0 + before - 1, std::min(y0, FRow.MaskInk.top())),
                  QPoint(width(), std::max(y0 + h, FRow.MaskInk.bottom())));
  area &= rect();
  if (!area.isEmpty()) {
    // Above the row lie the Japanese sentence and the notes, which the fast path leaves be.
    if (area.top() < kJapanesePlace.y() + (japaneseShown ? h + 3 : 0)) return false;
    QPainter p(&FCanvas);
    p.setClipRect(area);
    p.fillRect(area, kWhite);
    p.setFont(FRow.Font);
    DrawEnglishRow(p, area.left(), area.right());
    if (FSpokenWord.Row == TSpokenRow::English) DrawSpokenWord(p);
    DrawBar(p, after, h);
  }
  FPaintedTyped = k + 1;
  area |= DrawLamp(kChecked, FDrill.Figures[2] != 0);
  area |= DrawLamp(kKeyError, FDrill.FKeyError);
  Show(area);
  return true;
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
  const int x = !japanese && FRowLaidOut ? kEnglishPlace.x() + RowX(w.Start)
                                         : place.x() + metrics.horizontalAdvance(text.left(w.Start));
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
  FPromptInPicture = true;
  return full ? rect() : box;
}

void TDrillView::DrawCheckedMark() { Show(DrawLamp(kChecked, FDrill.Figures[2] != 0)); }

void TDrillView::DrawKeyError() { Show(DrawLamp(kKeyError, FDrill.FKeyError)); }

void TDrillView::DrawNextPrompt() { Show(DrawPrompt(FDrill.NextPromptText())); }

void TDrillView::DrawLastPrompt() { Show(DrawPrompt(FDrill.LastPromptText())); }

void TDrillView::DrawEdgeMessage(const QString& text) { Show(DrawPrompt(text)); }
