// A window with one text field that writes what it holds to a file after every change, so
// that a test can see what reached the focused window of another program.
//   text_sink OUT_FILE [TITLE]

#include <QApplication>
#include <QFile>
#include <QLineEdit>

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  if (argc < 2) return 2;
  const QString path = QString::fromLocal8Bit(argv[1]);
  QLineEdit field;
  field.setWindowTitle(argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("text sink"));
  field.setMinimumWidth(400);
  QObject::connect(&field, &QLineEdit::textChanged, [&path](const QString& text) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(text.toUtf8());
  });
  field.show();
  field.activateWindow();
  return application.exec();
}
