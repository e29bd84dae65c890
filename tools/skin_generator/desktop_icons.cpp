/*
 * Writes the program's icon as a PNG for each of eight sizes, each under
 * hicolor/<size>x<size>/apps. It then writes a 64×64 SVG under hicolor/scalable/apps, creating
 * folders as needed. It stops at the first failure with the failing path in the error, and files
 * already written stay in place.
 */
#include "desktop_icons.h"

#include <QDir>
#include <QPainter>
#include <QSvgGenerator>

#include "shared_pictures.h"

namespace skingen {

namespace {

constexpr int SCALABLE_SIZE = 64;
const QString ICON_NAME = QStringLiteral("r36plus");

// mkpath also succeeds when the folder already exists.
bool MakeFolder(const QString& folder, QString& error) {
  if (QDir().mkpath(folder)) return true;
  error = QStringLiteral("%1: cannot be created").arg(folder);
  return false;
}

bool WriteScalable(const QString& folder, QString& error) {
  if (!MakeFolder(folder, error)) return false;
  const QString path = folder + "/" + ICON_NAME + ".svg";
  QSvgGenerator svg;
  svg.setFileName(path);
  svg.setSize(QSize(SCALABLE_SIZE, SCALABLE_SIZE));
  svg.setViewBox(QRect(0, 0, SCALABLE_SIZE, SCALABLE_SIZE));
  svg.setTitle(QStringLiteral("R36 Plus"));
  QPainter painter;
  if (!painter.begin(&svg)) {
    error = QStringLiteral("%1: cannot be written").arg(path);
    return false;
  }
  DrawAppIcon(painter, SCALABLE_SIZE, true);
  return painter.end();
}

}  // namespace

bool WriteDesktopIcons(const QString& iconsFolder, QString& error) {
  // For 48 this gives "<iconsFolder>/hicolor/48x48/apps"; the single size fills both %2.
  for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
    const QString folder = QStringLiteral("%1/hicolor/%2x%2/apps").arg(iconsFolder).arg(size);
    if (!MakeFolder(folder, error)) return false;
    const QString path = folder + "/" + ICON_NAME + ".png";
    if (!AppIconImage(size, true).save(path, "PNG")) {
      error = QStringLiteral("%1: cannot be written").arg(path);
      return false;
    }
  }
  return WriteScalable(iconsFolder + "/hicolor/scalable/apps", error);
}

}  // namespace skingen
