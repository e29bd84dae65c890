/*
 * Draws the pictures shared by all screens and writes them. These are a scroll-bar sheet of
 * 18-pixel cells, eight slider thumbs made from one upward pointer by mirroring and rotation, and
 * two icons holding several sizes each. The scroll bar is passed through ClearKeyWhite, and the
 * thumbs are drawn on a key colour with antialiasing off; the icons keep an alpha channel instead.
 * Each Write function stops at the first file that fails.
 */
#include "shared_pictures.h"

#include <QPainter>
#include <QPolygon>
#include <QTransform>

#include "image_files.h"
#include "screen_renderer.h"
#include "symbols.h"
#include "theme.h"

namespace skingen {

namespace {

constexpr int CELL = 18;
// The skin engine draws a long thumb in three slices: 4 pixels, a stretched middle, 4 pixels.
constexpr int THUMB_CAP = 4;

const QColor TRACK(0x24, 0x24, 0x24);

struct RowLook {
  QColor Button;
  QColor Arrow;
  QColor Thumb;
};

// Row 1 is hot and row 2 is pressed; row 0 and any other number give the normal look.
RowLook ScrollRow(int row) {
  switch (row) {
    case 1:  // hot
      return {QColor(0x3C, 0x3C, 0x3C), theme::TEXT_BRIGHT, QColor(0x80, 0x80, 0x80)};
    case 2:  // pressed
      return {QColor(0x1C, 0x1C, 0x1C), theme::RED_LIGHT, theme::RED};
    default:
      return {QColor(0x2C, 0x2C, 0x2C), theme::TEXT_DIM, QColor(0x5A, 0x5A, 0x5A)};
  }
}

void ArrowCell(QPainter& p, const QRect& cell, Direction direction, const RowLook& look) {
  p.fillRect(cell, look.Button);
  const bool vertical = direction == Direction::Up || direction == Direction::Down;
  // An 8 x 5 box (5 x 8 for sideways arrows), offset by 5 and 6.5 pixels, is centred in the
  // 18-pixel cell: 5 + 8 / 2 = 9 and 6.5 + 5 / 2 = 9.
  const QRectF arrow =
      vertical ? QRectF(cell.left() + 5, cell.top() + 6.5, 8, 5) : QRectF(cell.left() + 6.5, cell.top() + 5, 5, 8);
  FillTriangle(p, arrow, direction, look.Arrow);
}

// The thumb's rounded ends lie within the caps, so stretching the middle keeps them round.
void ThumbCell(QPainter& p, const QRect& cell, bool vertical, const RowLook& look) {
  p.fillRect(cell, TRACK);
  // The body is inset 4 pixels across the bar and 1 along it, so a vertical thumb is 10 x 16. With
  // radius THUMB_CAP - 1 = 3, each rounded end finishes 1 + 3 = 4 pixels in, inside the cap.
  const QRect body = vertical ? cell.adjusted(4, 1, -4, -1) : cell.adjusted(1, 4, -1, -4);
  FillRounded(p, body, THUMB_CAP - 1, look.Thumb, QColor());
}

void TrackCell(QPainter& p, const QRect& cell, bool vertical) {
  p.fillRect(cell, TRACK);
  // One darker line along the bar, the same all along so that stretching changes nothing.
  if (vertical)
    p.fillRect(QRect(cell.left(), cell.top(), 1, cell.height()), QColor(0x1A, 0x1A, 0x1A));
  else
    p.fillRect(QRect(cell.left(), cell.top(), cell.width(), 1), QColor(0x1A, 0x1A, 0x1A));
}

// The upward thumb: a pointer on a one-pixel key-coloured margin, drawn without
// antialiasing so that no edge pixel mixes with the key colour.
QImage UpArrow(bool disabled) {
  // The pointer's points lie between x 1 and 10 and between y 1 and 16 of the 12 x 18 picture.
  QImage image = NewPicture(QSize(12, 18), theme::ARROW_KEY);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, false);
  const QPolygon pointer{QPoint(5, 1), QPoint(6, 1), QPoint(10, 5), QPoint(10, 16), QPoint(1, 16), QPoint(1, 5)};
  p.setPen(disabled ? QColor(0x40, 0x40, 0x40) : QColor(0x60, 0x60, 0x60));
  p.setBrush(disabled ? QColor(0x58, 0x58, 0x58) : QColor(0xB8, 0xB8, 0xB8));
  p.drawPolygon(pointer);
  // Enabled thumbs get a 6 x 1 red grip line at y 8; disabled ones are drawn in darker greys and
  // have no grip.
  if (!disabled) p.fillRect(QRect(3, 8, 6, 1), theme::RED);
  return image;
}

}  // namespace

QImage ScrollBarPicture() {
  // 8 x 3 cells of 18 pixels make 144 x 54. Each row puts the vertical bar's cells in columns 0 to
  // 3 and the horizontal bar's cells in columns 4 to 7.
  QImage image = NewPicture(QSize(8 * CELL, 3 * CELL), TRACK);
  QPainter p(&image);
  for (int row = 0; row < 3; ++row) {
    const RowLook look = ScrollRow(row);
    const auto cell = [row](int column) { return QRect(column * CELL, row * CELL, CELL, CELL); };
    ArrowCell(p, cell(0), Direction::Up, look);
    ArrowCell(p, cell(1), Direction::Down, look);
    ThumbCell(p, cell(2), true, look);
    TrackCell(p, cell(3), true);
    ArrowCell(p, cell(4), Direction::Left, look);
    ArrowCell(p, cell(5), Direction::Right, look);
    ThumbCell(p, cell(6), false, look);
    TrackCell(p, cell(7), false);
  }
  p.end();
  // Cleared after the painter ends, so no pure white is left in the BMP.
  ClearKeyWhite(image);
  return image;
}

QImage ArrowPicture(Direction direction, bool disabled) {
  const QImage up = UpArrow(disabled);
  switch (direction) {
    case Direction::Up:
      return up;
    case Direction::Down:
      // Down is a vertical mirror and stays 12 x 18; left and right are quarter turns and become
      // 18 x 12.
      return up.mirrored(false, true);
    case Direction::Left:
      return up.transformed(QTransform().rotate(-90));
    case Direction::Right:
      return up.transformed(QTransform().rotate(90));
  }
  // Reached only for a value outside the four directions.
  return up;
}

QString ArrowFileName(Direction direction, bool disabled) {
  // Indexed by the enum's value, so NAMES must stay in Direction's order; Left with disabled set
  // gives "scroll_arrow_left_dis.bmp".
  static const char* const NAMES[] = {"up", "down", "left", "right"};
  return QStringLiteral("scroll_arrow_%1%2.bmp")
      .arg(QLatin1String(NAMES[static_cast<int>(direction)]), disabled ? QStringLiteral("_dis") : QString());
}

void DrawAppIcon(QPainter& p, qreal size, bool plugged) {
  p.setRenderHint(QPainter::Antialiasing, true);
  // The edge is a sixteenth of the size but at least 1, so 16 gives 1 and 48 gives 3. Insetting
  // the plate by half the edge keeps the whole stroke inside the square. The corners round by a
  // fifth of the size, and the symbol is inset by a tenth on each side.
  const qreal edge = std::max(1.0, size / 16.0);
  const QRectF plate = QRectF(0, 0, size, size).adjusted(edge / 2, edge / 2, -edge / 2, -edge / 2);
  p.setPen(QPen(plugged ? theme::RED : theme::TEXT_DIM, edge));
  p.setBrush(theme::HEADER);
  p.drawRoundedRect(plate, size / 5.0, size / 5.0);
  DrawSymbol(p, "keyboard", plate.adjusted(size / 10.0, size / 10.0, -size / 10.0, -size / 10.0),
             plugged ? theme::RED_LIGHT : theme::TEXT_DIM);
}

QImage AppIconImage(int size, bool plugged) {
  // A transparent ARGB ground keeps the corners outside the rounded plate see-through, so no
  // key-white clearing is needed.
  QImage image(size, size, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter p(&image);
  DrawAppIcon(p, size, plugged);
  return image;
}

bool WriteSharedPictures(const QString& skinsFolder, QString& error) {
  if (!WriteFileBytes(skinsFolder + "/ScrollBar.bmp", EncodeBmp24(ScrollBarPicture()), error)) return false;
  for (Direction direction : {Direction::Up, Direction::Down, Direction::Left, Direction::Right})
    for (bool disabled : {false, true})
      if (!WriteFileBytes(skinsFolder + "/" + ArrowFileName(direction, disabled),
                          EncodeBmp24(ArrowPicture(direction, disabled)), error))
        return false;
  return true;
}

bool WriteAppIcons(const QString& folder, QString& error) {
  for (bool plugged : {true, false}) {
    std::vector<QImage> images;
    // Each icon file holds five sizes, from 16 to 64 pixels; Icon.ico has the plugged look and
    // IconUnplug.ico the unplugged one.
    for (int size : {16, 24, 32, 48, 64}) images.push_back(AppIconImage(size, plugged));
    const QString name = plugged ? QStringLiteral("Icon.ico") : QStringLiteral("IconUnplug.ico");
    if (!WriteFileBytes(folder + "/" + name, EncodeIco(images), error)) return false;
  }
  return true;
}

}  // namespace skingen
