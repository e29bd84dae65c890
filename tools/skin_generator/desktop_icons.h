#pragma once
// The program's icon for the desktop's menus and the tray, in the freedesktop icon theme
// layout: hicolor/<N>x<N>/apps/r36plus.png for the usual sizes and
// hicolor/scalable/apps/r36plus.svg.

#include <QString>

namespace skingen {

bool WriteDesktopIcons(const QString& iconsFolder, QString& error);

}  // namespace skingen
