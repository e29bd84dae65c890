// The baseline of the whole-program benchmark (process_bench.sh): the least a Qt Widgets
// tray program does. One frameless window of the given size and a tray icon, nothing
// else: no skin, no keyboard, no configuration, no timers of its own.
//
//   minimal_qt_window WIDTH HEIGHT [--hidden]
//
// With --hidden the window is created but not shown, and the program idles in the tray as
// r36plus does when started with the word "Hide".

#include <QApplication>
#include <QIcon>
#include <QPixmap>
#include <QSystemTrayIcon>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int ICON_SIZE = 16;

int ReadSize(const char* text) {
  const long value = std::strtol(text, nullptr, 10);
  return value > 0 && value <= 10000 ? static_cast<int>(value) : 0;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  application.setQuitOnLastWindowClosed(false);
  const int width = argc > 2 ? ReadSize(argv[1]) : 0;
  const int height = argc > 2 ? ReadSize(argv[2]) : 0;
  if (width == 0 || height == 0) {
    std::fprintf(stderr, "usage: minimal_qt_window WIDTH HEIGHT [--hidden]\n");
    return 2;
  }
  const bool hidden = argc > 3 && QString::fromLocal8Bit(argv[3]) == QStringLiteral("--hidden");

  QWidget window(nullptr, Qt::FramelessWindowHint);
  window.setWindowTitle(QStringLiteral("minimal"));
  window.setFixedSize(width, height);

  QPixmap iconPicture(ICON_SIZE, ICON_SIZE);
  iconPicture.fill(Qt::darkBlue);
  QSystemTrayIcon tray{QIcon(iconPicture)};
  tray.setToolTip(QStringLiteral("minimal"));
  tray.show();

  if (!hidden) window.show();
  return application.exec();
}
