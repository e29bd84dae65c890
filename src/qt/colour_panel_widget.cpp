#include "qt/colour_panel_widget.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>

#include "qt/skin_colour.h"

namespace r36 {

namespace {

constexpr int BORDER = 1;
constexpr int ARROW = 5;  // the bar's arrows: 5 pixels wide, on the side away from the start
constexpr int CROSS = 5;

}  // namespace

ColourPanelWidget::ColourPanelWidget(Part part, QWidget* parent) : QWidget(parent), part_(part) {
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::NoFocus);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void ColourPanelWidget::SetColour(const HsvColour& colour) {
  if (colour == colour_) return;
  colour_ = colour;
  update();
}

QRect ColourPanelWidget::ColourArea() const {
  QRect area = rect().adjusted(BORDER, BORDER, -BORDER, -BORDER);
  if (part_ == Part::BAR) {
    if (height() > width())
      area.setRight(area.right() - ARROW);
    else
      area.setBottom(area.bottom() - ARROW);
  }
  return area;
}

QImage ColourPanelWidget::Colours(const QRect& area) const {
  QImage image(area.size(), QImage::Format_RGB32);
  for (int y = 0; y < area.height(); ++y)
    for (int x = 0; x < area.width(); ++x) {
      const std::uint32_t rgb = part_ == Part::PANEL ? PanelColourAt(colour_, x, y, area.width(), area.height())
                                                     : BarColourAt(colour_, x, y, area.width(), area.height());
      image.setPixelColor(x, y, ToQColor(rgb));
    }
  return image;
}

void ColourPanelWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::black);
  const QRect area = ColourArea();
  if (area.isEmpty()) return;
  painter.drawImage(area.topLeft(), Colours(area));
  if (isEnabled()) PaintMarker(painter, area);
}

void ColourPanelWidget::PaintMarker(QPainter& painter, const QRect& area) const {
  painter.setPen(Qt::white);
  if (part_ == Part::PANEL) {
    const SkinPoint point = PanelPoint(colour_, area.width(), area.height());
    const QPoint centre = area.topLeft() + QPoint(point.X, point.Y);
    painter.drawLine(centre - QPoint(CROSS, 0), centre + QPoint(CROSS, 0));
    painter.drawLine(centre - QPoint(0, CROSS), centre + QPoint(0, CROSS));
    return;
  }
  const int at = BarPoint(colour_, area.width(), area.height());
  painter.setBrush(Qt::white);
  QPolygon arrow;
  if (height() > width()) {
    const int y = area.top() + at;
    arrow << QPoint(area.right() + 1, y) << QPoint(area.right() + ARROW, y - ARROW / 2 - 1)
          << QPoint(area.right() + ARROW, y + ARROW / 2 + 1);
  } else {
    const int x = area.left() + at;
    arrow << QPoint(x, area.bottom() + 1) << QPoint(x - ARROW / 2 - 1, area.bottom() + ARROW)
          << QPoint(x + ARROW / 2 + 1, area.bottom() + ARROW);
  }
  painter.drawPolygon(arrow);
}

void ColourPanelWidget::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) Pick(event->position().toPoint());
}

void ColourPanelWidget::mouseMoveEvent(QMouseEvent* event) {
  if (event->buttons() & Qt::LeftButton) Pick(event->position().toPoint());
}

void ColourPanelWidget::Pick(QPoint position) {
  const QRect area = ColourArea();
  const QPoint inside = position - area.topLeft();
  const HsvColour picked = part_ == Part::PANEL
                               ? PanelPick(colour_, inside.x(), inside.y(), area.width(), area.height())
                               : BarPick(colour_, inside.x(), inside.y(), area.width(), area.height());
  SetColour(picked);
  if (OnPicked) OnPicked(picked);
}

}  // namespace r36
