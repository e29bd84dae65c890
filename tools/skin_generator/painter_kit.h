#pragma once
// Small drawing helpers shared by the faces, the art and the shared pictures.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QString>

namespace skingen {

enum class Direction { Up, Down, Left, Right };

// The font of fixed texts: DejaVu Sans (present wherever fontconfig is), in pixels.
QFont SkinFont(int pixels, bool bold);

// A rounded rectangle with a one-pixel edge lying exactly on the pixels of `rect`.
void FillRounded(QPainter& painter, const QRect& rect, qreal radius, const QColor& fill, const QColor& edge);

// A filled triangle pointing in `direction`, centred in `box`.
void FillTriangle(QPainter& painter, const QRectF& box, Direction direction, const QColor& colour);

void DrawText(QPainter& painter, const QRect& rect, const QString& text, int pixels, bool bold, const QColor& colour,
              Qt::Alignment align);

// A new image of the given size, filled with `colour`, in the format every picture uses.
QImage NewPicture(QSize size, const QColor& colour);

// Colours of the key faces, the thumb and other bits that fade from `from` towards `to`.
QColor Mix(const QColor& from, const QColor& to, qreal amount);

}  // namespace skingen
