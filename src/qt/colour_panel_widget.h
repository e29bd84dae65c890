#pragma once
// The colour chooser's full-colour panel and its track bar on the desktop: each paints the
// colours the core's panel model gives for its pixels on a black ground, with a white cross
// (panel) or white arrows (bar) where the colour is, and reports picks with the mouse and,
// once Tab has given it the focus, with the arrow keys.

#include <QImage>
#include <QWidget>
#include <functional>

#include "app/dialogs/colour_panel.h"

namespace r36 {

class ColourPanelWidget : public QWidget {
 public:
  enum class Part { PANEL, BAR };

  ColourPanelWidget(Part part, QWidget* parent);

  // A colour picked with the left mouse button, pressed or dragged.
  std::function<void(const HsvColour&)> OnPicked;

  void SetColour(const HsvColour& colour);
  const HsvColour& Colour() const { return colour_; }
  // The area with the colours, inside the black border and beside the bar's arrows.
  QRect ColourArea() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Pick(QPoint position);
  QPoint MarkerPosition() const;
  void PaintMarker(class QPainter& painter, const QRect& area) const;
  QImage Colours(const QRect& area) const;

  Part part_;
  HsvColour colour_;
};

}  // namespace r36
