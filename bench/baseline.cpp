// The baseline of the start-up bench: a bare Qt Widgets window of the program's size with the
// same kinds of controls, and no logic at all. Whatever the program takes beyond this is its own.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QWidget window;
  window.setWindowTitle(QStringLiteral("Baseline"));
  window.setGeometry(175, 113, 220, 264);
  window.setFixedSize(220, 264);
  window.setStyleSheet(QStringLiteral("background: black; color: white"));
  for (int i = 0; i < 8; ++i) {
    auto* swatch = new QWidget(&window);
    swatch->setGeometry(8, 8 + 32 * i, 25, 25);
    swatch->setStyleSheet(QStringLiteral("background: #b6c3f9"));
  }
  auto* briefing = new QRadioButton(QStringLiteral("Mission Briefing Colors"), &window);
  briefing->setGeometry(56, 16, 145, 25);
  briefing->setChecked(true);
  (new QRadioButton(QStringLiteral("Trigger Text Colors"), &window))->setGeometry(56, 40, 145, 25);
  (new QLabel(QStringLiteral("Invisible"), &window))->setGeometry(40, 240, 81, 17);
  auto* copy = new QPushButton(QStringLiteral("Copy into Clipboard"), &window);
  copy->setGeometry(48, 64, 137, 41);
  copy->setStyleSheet(QStringLiteral("background: #c0c0c0; color: black"));
  window.show();
  return QApplication::exec();
}
