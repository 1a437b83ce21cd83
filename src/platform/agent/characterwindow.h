#pragma once
// The window that shows a character: small, frameless, always on top, showing a
// still picture or an animated GIF; the learner drags it with the mouse. On a
// desktop that composites, its background is transparent; on one that does not, a
// mask cut from the picture's alpha channel leaves only the character on screen.

#include <QPixmap>
#include <QPoint>
#include <QWidget>
#include <functional>
#include <memory>

class QMovie;
class QPropertyAnimation;

namespace agent {

class CharacterWindow : public QWidget {
  Q_OBJECT

 public:
  // Cause of a move as the move event reports it.
  enum MoveCause : std::int16_t { kUserMoved = 1, kProgramMoved = 2 };

  // Loads a PNG, GIF (animated ones play) or SVG file, or the built-in picture
  // when `file` is empty. Throws ControlError when the file cannot be shown.
  explicit CharacterWindow(const QString& file);
  ~CharacterWindow() override;

  // Called after every move with the new top-left screen position.
  std::function<void(QPoint position, std::int16_t cause)> onMoved;

  void MoveTo(QPoint position);
  // Fades in or out (fast: at once).
  void Appear(bool fast);
  void Disappear(bool fast);
  bool Animated() const { return movie_ != nullptr; }
  // Transparent background (true) or the mask of the picture's alpha (false). The
  // window starts as DesktopComposites() says.
  void SetComposited(bool composited);
  bool Composited() const { return composited_; }
  // Whether the desktop has a compositing manager (on X11: the owner of the
  // _NET_WM_CM_Sn selection); other window systems composite.
  static bool DesktopComposites();
  // The picture as it is drawn now.
  QPixmap CurrentFrame() const;

  static constexpr int kFadeMs = 250;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  // Without a compositor: the mask of the frame shown now.
  void UpdateMask();
  // Draws the picture that waits for its first showing.
  void DrawPending() const;

  mutable QPixmap still_;
  mutable QString pending_;  // the SVG picture not drawn yet; empty once drawn
  bool composited_ = true;
  std::unique_ptr<QMovie> movie_;
  QPropertyAnimation* fade_ = nullptr;
  bool dragging_ = false;
  QPoint grab_;  // where in the window the mouse took hold
};

}  // namespace agent
