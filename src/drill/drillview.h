#pragma once
// The drill display: lamps, prompt place, Japanese sentence, English row and the
// typing bar, drawn from the drill's fields. Drawing goes into a picture of the
// whole display that the paint event puts on the screen; a paint event the
// window system or anyone else asks for redraws everything (PaintDrill), so a
// note drawn into the prompt place outside a full repaint lasts until the next one.

#include <QFont>
#include <QImage>
#include <QPointer>
#include <QWidget>
#include <QWindow>

class TDrill;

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

  // The drill font (FontName, FontSize, bold) and the font of lamps and prompts.
  static QFont DrillFont();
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

  const TDrill& FDrill;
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
};
