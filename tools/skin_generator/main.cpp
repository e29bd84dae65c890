// Draws the default skin of r36plus from its layout files.
//
//   r36_skin_generator --layouts DIR --out SKINS_DIR [--icons DIR] [--desktop-icons DIR] [--preview DIR]
//
// Every DIR/*.layout file describes one screen; the generator writes each screen's INI file
// and pictures into SKINS_DIR (replacing an earlier run's folder), the shared pictures
// beside them, the program's icons into --icons, its icon theme files into --desktop-icons
// and, for people, PNG previews into --preview.

#include <QGuiApplication>
#include <QStringList>
#include <cstdio>

#include "generator.h"

namespace {

// Qt's own notes (no runtime folder, font cache) are noise in a build log; only real
// failures are shown.
void QuietMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtCriticalMsg || type == QtFatalMsg) std::fprintf(stderr, "%s\n", qPrintable(message));
}

bool ReadArguments(const QStringList& args, skingen::GeneratorRun& run) {
  for (int i = 1; i + 1 < args.size(); i += 2) {
    const QString& option = args[i];
    const QString& value = args[i + 1];
    if (option == "--layouts")
      run.LayoutsFolder = value;
    else if (option == "--out")
      run.SkinsFolder = value;
    else if (option == "--icons")
      run.IconsFolder = value;
    else if (option == "--desktop-icons")
      run.DesktopIconsFolder = value;
    else if (option == "--preview")
      run.PreviewFolder = value;
    else
      return false;
  }
  return args.size() % 2 == 1 && !run.LayoutsFolder.isEmpty() && !run.SkinsFolder.isEmpty();
}

}  // namespace

int main(int argc, char** argv) {
  // Drawing text needs a platform, but no display: the generator runs in builds.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qInstallMessageHandler(QuietMessages);
  QGuiApplication app(argc, argv);
  skingen::GeneratorRun run;
  if (!ReadArguments(app.arguments(), run)) {
    std::fprintf(stderr,
                 "usage: r36_skin_generator --layouts DIR --out SKINS_DIR [--icons DIR] [--desktop-icons DIR] "
                 "[--preview DIR]\n");
    return 2;
  }
  QString error;
  if (!skingen::Generate(run, error)) {
    std::fprintf(stderr, "r36_skin_generator: %s\n", qPrintable(error));
    return 1;
  }
  return 0;
}
