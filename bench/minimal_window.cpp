// The yardstick of the start-up benchmark: the smallest Qt Widgets program with a
// window of the main window's size.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.setWindowTitle(QStringLiteral("minimal"));
  window.resize(520, 336);
  window.show();
  return app.exec();
}
