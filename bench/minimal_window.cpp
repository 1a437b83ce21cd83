// The yardstick of the start-up benchmark: the smallest Qt Widgets program with a
// window of the main window's size that takes typing, a line edit (so its first
// paint draws text as the program's does, and its keys can be timed).
#include <QApplication>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.setWindowTitle(QStringLiteral("minimal"));
  auto* layout = new QVBoxLayout(&window);
  auto* edit = new QLineEdit(&window);
  layout->addWidget(edit);
  layout->addStretch();
  window.resize(520, 336);
  window.show();
  edit->setFocus();
  return app.exec();
}
