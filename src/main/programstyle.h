#pragma once
// The program's style: the desktop's own, with the tool bars' extension arrows read
// as the PNG files they are. Left to itself, Qt reads them through a reader that
// loads every image-format plugin to ask which one knows the file, and every tool
// bar asks for its arrow when it is made, before the first paint.

#include <QProxyStyle>
#include <array>
#include <optional>

class TProgramStyle : public QProxyStyle {
 public:
  TProgramStyle() = default;

  QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                     const QWidget* widget = nullptr) const override;

 private:
  // Read once: every tool bar asks when it is made. Left to right, right to left, vertical.
  mutable std::array<std::optional<QIcon>, 3> arrows_;
};
