#pragma once
// Pictures that belong to no single screen: the scroll-bar picture of list boxes, the
// eight slider thumbs ("scroll_arrow_*.bmp") and the program's two icons.

#include <QImage>
#include <QString>

#include "painter_kit.h"

namespace skingen {

// 8 columns and 3 rows of 18 x 18 cells: up, down, thumb, track of the vertical bar, then
// left, right, thumb, track of the horizontal one; rows normal, hot, pressed.
QImage ScrollBarPicture();

// A slider thumb on a key-coloured ground; the skin engine samples the key from the middle
// of the border away from the point.
QImage ArrowPicture(Direction direction, bool disabled);
QString ArrowFileName(Direction direction, bool disabled);

// The program's icon, plugged (red) or unplugged (grey), with a transparent ground, drawn
// into the square (0, 0, size, size) of any paint device.
void DrawAppIcon(QPainter& p, qreal size, bool plugged);
QImage AppIconImage(int size, bool plugged);

// Writes ScrollBar.bmp and the arrow pictures into `skinsFolder`.
bool WriteSharedPictures(const QString& skinsFolder, QString& error);
// Writes Icon.ico and IconUnplug.ico into `folder`.
bool WriteAppIcons(const QString& folder, QString& error);

}  // namespace skingen
