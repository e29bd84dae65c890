/*
 * Paints the window as SkinWidget does, then, once ShowControls has named a screen, draws each
 * control's base rectangle in magenta with its name in yellow on a dark translucent strip near the
 * top-left corner.
 */
#include "qt/skinview/skin_view_widget.h"

#include <QPainter>

#include "skin/skin_model.h"

namespace r36 {

void SkinViewWidget::paintEvent(QPaintEvent* event) {
  SkinWidget::paintEvent(event);
  if (shown_ == nullptr) return;
  QPainter painter(this);
  QFont font = painter.font();
  font.setPixelSize(10);
  painter.setFont(font);
  for (const auto& button : shown_->Buttons()) {
    const SkinRect& base = button->BaseRect;
    const QRect box(base.Left, base.Top, base.Width(), base.Height());
    painter.setPen(QColor(255, 0, 255));
    // Shrunk by one pixel because a one-pixel pen outline reaches one pixel past the rectangle's
    // right and bottom edges, which would fall outside the control.
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    const QString name = QString::fromStdString(button->Name);
    const QRect label = painter.fontMetrics().boundingRect(name).translated(box.topLeft() + QPoint(2, 11));
    painter.fillRect(label.adjusted(-1, 0, 1, 0), QColor(0, 0, 0, 160));
    painter.setPen(Qt::yellow);
    painter.drawText(label, Qt::AlignLeft, name);
  }
}

}  // namespace r36
