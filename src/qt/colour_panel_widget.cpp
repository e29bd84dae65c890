#include "qt/colour_panel_widget.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <algorithm>

#include "qt/skin_colour.h"

namespace r36 {

namespace {

constexpr int BORDER = 1;
constexpr int ARROW = 5;  // the bar's arrows: 5 pixels wide, on the side away from the start
constexpr int CROSS = 5;
// Page Up and Page Down move this share of the height, at least a pixel.
constexpr int PAGES_PER_HEIGHT = 10;

// The move of a key's press in pixels, or none for another key.
QPoint KeyStep(const QKeyEvent& event, int height) {
  const int page = std::max(1, height / PAGES_PER_HEIGHT);
  switch (event.key()) {
    case Qt::Key_Left:
      return {-1, 0};
    case Qt::Key_Right:
      return {1, 0};
    case Qt::Key_Up:
      return {0, -1};
    case Qt::Key_Down:
      return {0, 1};
    case Qt::Key_PageUp:
      return {0, -page};
    case Qt::Key_PageDown:
      return {0, page};
    default:
      return {};
  }
}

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
  // The border shows the keyboard focus, which only keys give.
  painter.fillRect(rect(), hasFocus() ? Qt::white : Qt::black);
  const QRect area = ColourArea();
  if (area.isEmpty()) return;
  painter.drawImage(area.topLeft(), Colours(area));
  if (isEnabled()) PaintMarker(painter, area);
}

void ColourPanelWidget::PaintMarker(QPainter& painter, const QRect& area) const {
  painter.setPen(Qt::white);
  const QPoint at = MarkerPosition();
  if (part_ == Part::PANEL) {
    painter.drawLine(at - QPoint(CROSS, 0), at + QPoint(CROSS, 0));
    painter.drawLine(at - QPoint(0, CROSS), at + QPoint(0, CROSS));
    return;
  }
  painter.setBrush(Qt::white);
  QPolygon arrow;
  if (height() > width()) {
    arrow << QPoint(area.right() + 1, at.y()) << QPoint(area.right() + ARROW, at.y() - ARROW / 2 - 1)
          << QPoint(area.right() + ARROW, at.y() + ARROW / 2 + 1);
  } else {
    arrow << QPoint(at.x(), area.bottom() + 1) << QPoint(at.x() - ARROW / 2 - 1, area.bottom() + ARROW)
          << QPoint(at.x() + ARROW / 2 + 1, area.bottom() + ARROW);
  }
  painter.drawPolygon(arrow);
}

void ColourPanelWidget::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) Pick(event->position().toPoint());
}

void ColourPanelWidget::mouseMoveEvent(QMouseEvent* event) {
  if (event->buttons() & Qt::LeftButton) Pick(event->position().toPoint());
}

// Where the cross or the bar's arrows point, in the widget.
QPoint ColourPanelWidget::MarkerPosition() const {
  const QRect area = ColourArea();
  if (part_ == Part::PANEL) {
    const SkinPoint point = PanelPoint(colour_, area.width(), area.height());
    return area.topLeft() + QPoint(point.X, point.Y);
  }
  const int at = BarPoint(colour_, area.width(), area.height());
  return area.topLeft() + (height() > width() ? QPoint(0, at) : QPoint(at, 0));
}

// The arrow keys move the marker a pixel, Page Up and Page Down a tenth of the height, and
// pick there as the mouse would.
void ColourPanelWidget::keyPressEvent(QKeyEvent* event) {
  const QRect area = ColourArea();
  const QPoint step = KeyStep(*event, area.height());
  if (step.isNull() || area.isEmpty()) return QWidget::keyPressEvent(event);
  const QPoint moved = MarkerPosition() + step;
  Pick({std::clamp(moved.x(), area.left(), area.right()), std::clamp(moved.y(), area.top(), area.bottom())});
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
