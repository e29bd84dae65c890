#include "qt/skin_scroll_bar.h"

#include <QMouseEvent>

namespace r36 {

// Qt waits half a second before it repeats; the skinned bar repeats at once.
void SkinScrollBar::mousePressEvent(QMouseEvent* event) {
  QScrollBar::mousePressEvent(event);
  dragStart_ = value();
  if (repeatAction() != SliderNoAction) setRepeatAction(repeatAction(), REPEAT_MS, REPEAT_MS);
}

// Qt itself lets go of the thumb only beyond one distance on every side.
void SkinScrollBar::mouseMoveEvent(QMouseEvent* event) {
  if (isSliderDown() && !NearBar(event->position().toPoint())) {
    setSliderPosition(dragStart_);
    return;
  }
  QScrollBar::mouseMoveEvent(event);
}

bool SkinScrollBar::NearBar(QPoint point) const {
  const bool vertical = orientation() == Qt::Vertical;
  const int across = SIDEWAYS_PX;
  const int along = ALONG_PX;
  return rect()
      .adjusted(vertical ? -across : -along, vertical ? -along : -across, vertical ? across : along,
                vertical ? along : across)
      .contains(point);
}

}  // namespace r36
