#pragma once
// A list's skinned scroll bar: a held arrow or track repeats every 50 ms from the first
// moment, and a dragged thumb goes back to where the drag began while the pointer is more
// than 120 pixels to the side of the bar or 30 pixels beyond its ends.

#include <QScrollBar>

namespace r36 {

class SkinScrollBar : public QScrollBar {
 public:
  static constexpr int REPEAT_MS = 50;
  static constexpr int SIDEWAYS_PX = 120;
  static constexpr int ALONG_PX = 30;

  SkinScrollBar(Qt::Orientation orientation, QWidget* parent) : QScrollBar(orientation, parent) {}

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  bool NearBar(QPoint point) const;

  int dragStart_ = 0;
};

}  // namespace r36
