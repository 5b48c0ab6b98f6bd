// The baseline of the start-up time: a bare Qt window with a Japanese label, built as quorvane is
// (same compiler, same Qt, same program folder). bench/windows-startup.sh starts each under Wine
// and times until its window is on the screen.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QMainWindow window;
  window.setWindowTitle(QStringLiteral("bare-qt-window"));
  auto* label = new QLabel(QStringLiteral("穴埋め問題"), &window);
  label->setFont(QFont(QStringLiteral("ＭＳ Ｐゴシック"), 12));
  window.setCentralWidget(label);
  window.resize(640, 480);
  window.show();
  return app.exec();
}
