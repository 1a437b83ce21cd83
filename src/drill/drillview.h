#pragma once
// The drill display: lamps, prompt place, Japanese sentence, English row and the
// typing bar, drawn from the drill's fields. Drawing goes into a picture of the
// whole display that the paint event puts on the screen; a paint event the
// window system or anyone else asks for redraws everything (PaintDrill), so a
// note drawn into the prompt place outside a full repaint lasts until the next one.
// The English row is laid out once per sentence, font and mask; a key that only
// types one more character redraws just that character's cell and the bar.

#include <QFont>
#include <QGlyphRun>
#include <QImage>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <array>
#include <string>
#include <vector>

class TDrill;
class TSettings;

class TDrillView : public QWidget {
 public:
  explicit TDrillView(const TDrill& drill, QWidget* parent = nullptr);

  // Draw at once and show on the screen.
  void PaintDrill();
  void DrawCheckedMark();
  void DrawKeyError();
  void DrawNextPrompt();
  void DrawLastPrompt();
  void DrawEdgeMessage(const QString& text);

  // The word being heard, lit up in the Japanese sentence or the English row until
  // it is cleared; start and length count UTF-16 characters of that text.
  enum class TSpokenRow { None, Japanese, English };
  struct TSpokenWord {
    TSpokenRow Row = TSpokenRow::None;
    int Start = 0;
    int Length = 0;
  };
  void SetSpokenWord(TSpokenRow row, int start, int length);
  void ClearSpokenWord() { SetSpokenWord(TSpokenRow::None, 0, 0); }
  const TSpokenWord& SpokenWord() const { return FSpokenWord; }
  static const QColor& SpokenWordColour();

  const TDrill& Drill() const { return FDrill; }

  // The picture as drawn so far, in device pixels.
  const QImage& Picture() const { return FCanvas; }
  // How many times the whole picture has been drawn: a typed key should not add to it.
  int FullPictures() const { return FFullPictures; }

  // The drill font (FontName, FontSize, bold) and the font of lamps and prompts.
  static QFont DrillFont(const TSettings& settings);
  static QFont LampFont();

  // Places of the display.
  static constexpr QPoint kCheckedPlace{5, 2};
  static constexpr QPoint kKeyErrorPlace{60, 2};
  static constexpr QPoint kPromptPlace{120, 2};
  static constexpr QPoint kJapanesePlace{15, 25};
  static constexpr QPoint kEnglishPlace{15, 55};

 protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;
  // The window shown again after it was covered or minimised: the window system
  // only puts the old picture back, so the display is drawn afresh.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool BeginCanvas();
  void DrawAll();
  void Show(const QRect& area);
  enum TLamp { kChecked = 0, kKeyError = 1 };
  QRect DrawLamp(TLamp lamp, bool lit);
  QRect DrawPrompt(const QString& text);

  void DrawSpokenWord(QPainter& p);

  // The English row laid out: the glyphs of each visible character, where each
  // character starts and the ink it can leave, in display coordinates.
  struct TRowLayout {
    bool Valid = false;
    std::string English;
    std::array<char, 24> FontKey{};
    int Width = 0;
    char16_t Mask = 0;
    bool Masked = false;
    QFont Font;
    int Height = 0;
    QPointF Origin;                    // where the runs are drawn
    std::vector<QGlyphRun> Runs;       // of all visible characters, in order
    std::vector<int> FirstRun;         // per visible character, index in Runs; one more at the end
    std::vector<int> X;                // per visible character and its end, from kEnglishPlace
    std::vector<QRect> Ink;            // per visible character
    QGlyphRun MaskRun;                 // one mask character at x 0
    qreal MaskAdvance = 0;
    bool MaskInked = false;            // the mask leaves pixels of its own
    QRect MaskInk;
    int Room = 0;                      // pixels from kEnglishPlace to past the right edge
  };
  // The row of the current sentence as drawn now (typed + masks or the English); false
  // when the row is of another kind and is drawn as plain text.
  bool LayOutRow();
  bool RowCacheMatches() const;
  int RowX(int chars) const;
  // The row, the typed part and the bar, drawn only where they touch the columns
  // left to right (display coordinates).
  void DrawEnglishRow(QPainter& p, int left, int right);
  void DrawBar(QPainter& p, int typedWidth, int height);
  bool DrawKeyFast();

  const TDrill& FDrill;
  const TSettings& FSettings;
  TSpokenWord FSpokenWord;
  QPointer<QWindow> FWatchedWindow;
  QImage FCanvas;
  QImage FShown;  // the picture on the screen before the last PaintDrill, drawn over by the next
  bool FBlitOnly = false;
  bool FStale = true;  // the picture was made anew and holds nothing yet
  // What the accessibility bus was last told (the text and the caret).
  QString FToldText;
  int FToldCaret = -1;
  // How each lamp stands in the picture (Checked, Key Error): a lamp asked for again
  // as it stands is neither drawn nor shown again.
  bool FLampLit[2] = {false, false};
  bool FDrawingAll = false;

  int FFullPictures = 0;
  TRowLayout FRow;
  bool FRowLaidOut = false;  // the last full picture drew the row from FRow
  // What the picture shows besides the row: the fast path runs only while these stand.
  int FPaintedTyped = -1;
  QString FPaintedJapanese;
  bool FPaintedJapaneseShown = false;
  TSpokenWord FPaintedSpoken;
  bool FPromptInPicture = false;
};
