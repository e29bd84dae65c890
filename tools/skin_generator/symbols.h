#pragma once
// The symbols of picture buttons (close, minimise, folder ...) and of the device kinds,
// drawn as lines and shapes in one ink colour so that each state can tint them.

#include <QColor>
#include <QPainter>
#include <QRectF>
#include <QString>

namespace skingen {

bool IsKnownSymbol(const QString& name);

// Draws the symbol centred in `box`; does nothing for an unknown name.
void DrawSymbol(QPainter& painter, const QString& name, const QRectF& box, const QColor& ink);

}  // namespace skingen
