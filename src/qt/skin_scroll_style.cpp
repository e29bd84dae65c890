/*
 * A QProxyStyle that draws scroll bars from one skin picture. BarOf measures every part from the
 * option through ScrollBarParts, and subControlRect, hitTestComplexControl and drawComplexControl
 * all use that one result, so clicks, the layout and the drawing agree. ScrollBarCell picks the
 * picture cell for each part and look. Controls other than scroll bars fall through to the base
 * style.
 */
#include "qt/skin_scroll_style.h"

#include <QPainter>
#include <QStyleOptionSlider>

#include <array>

#include "qt/skin_scroll_bar.h"
#include "skin/scroll_bar_geometry.h"

namespace r36 {

namespace {

// A long thumb keeps 4 pixels of its cell at each end and stretches 10 pixels of the middle.
constexpr int THUMB_END_SLICE = 4;
constexpr int THUMB_MIDDLE_SLICE = 10;

// Maps each skin part to a Qt sub-control; it is searched in both directions.
constexpr std::array<std::pair<ScrollPart, QStyle::SubControl>, 5> PARTS = {{
    {FIRST_ARROW, QStyle::SC_ScrollBarSubLine},
    {TRACK_BEFORE, QStyle::SC_ScrollBarSubPage},
    {THUMB, QStyle::SC_ScrollBarSlider},
    {TRACK_AFTER, QStyle::SC_ScrollBarAddPage},
    {SECOND_ARROW, QStyle::SC_ScrollBarAddLine},
}};

QRect ToQRect(const SkinRect& r) { return {r.Left, r.Top, r.Width(), r.Height()}; }

// A bar's direction and size, with its parts indexed by ScrollPart and measured from the bar's
// top-left corner.
struct Bar {
  bool Vertical;
  int Length;
  int Thickness;
  std::array<SkinRect, 5> Parts;
};

// Qt's range ends at the last position; the parts are measured over every line, so the
// range's end is the last position plus a page.
Bar BarOf(const QStyleOptionSlider& slider) {
  const bool vertical = slider.orientation == Qt::Vertical;
  const QRect r = slider.rect;
  const int length = vertical ? r.height() : r.width();
  const int thickness = vertical ? r.width() : r.height();
  // Example: minimum 0, maximum 90 and page 10 give a range from 0 to 99, that is, 100 lines.
  const ScrollRange range{slider.minimum, slider.maximum + slider.pageStep - 1, slider.pageStep, slider.sliderPosition};
  return {vertical, length, thickness, ScrollBarParts(length, thickness, vertical, SCROLL_CELL, range)};
}

}  // namespace

std::unique_ptr<SkinScrollStyle> SkinScrollStyle::FromPicture(const std::filesystem::path& path) {
  std::string extension = path.extension().string();
  // The extension is lowercased, so ".BMP" is accepted too.
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (extension != ".bmp") return nullptr;
  QImage picture(QString::fromStdString(path.string()));
  if (picture.isNull() || picture.width() < SCROLL_PICTURE_MIN_WIDTH || picture.height() < SCROLL_PICTURE_MIN_HEIGHT)
    return nullptr;
  // Converted once, so every drawing reads the same pixel format.
  return std::unique_ptr<SkinScrollStyle>(new SkinScrollStyle(picture.convertToFormat(QImage::Format_RGB888)));
}

SkinScrollStyle::SkinScrollStyle(QImage picture) : picture_(std::move(picture)) {}

int SkinScrollStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const {
  // The bar is one cell thick; the drag distance matches the one SkinScrollBar uses to let go of
  // the thumb.
  if (metric == PM_ScrollBarExtent) return SCROLL_CELL;
  if (metric == PM_MaximumDragDistance) return SkinScrollBar::SIDEWAYS_PX;
  return QProxyStyle::pixelMetric(metric, option, widget);
}

QRect SkinScrollStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                                      const QWidget* widget) const {
  const auto* slider = qstyleoption_cast<const QStyleOptionSlider*>(option);
  if (control != CC_ScrollBar || slider == nullptr) return QProxyStyle::subControlRect(control, option, sub, widget);
  const Bar bar = BarOf(*slider);
  QRect rect;
  if (sub == SC_ScrollBarGroove) {
    // The groove spans both track parts and the thumb between them.
    rect = ToQRect(bar.Parts[TRACK_BEFORE]).united(ToQRect(bar.Parts[TRACK_AFTER])).united(ToQRect(bar.Parts[THUMB]));
  } else {
    // A sub-control missing from PARTS gets an empty rectangle.
    for (const auto& [part, qtPart] : PARTS)
      if (qtPart == sub) rect = ToQRect(bar.Parts[part]);
  }
  // Parts are measured within the bar, and Qt expects them in the widget's coordinates.
  return rect.translated(slider->rect.topLeft());
}

QStyle::SubControl SkinScrollStyle::hitTestComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                                          const QPoint& at, const QWidget* widget) const {
  const auto* slider = qstyleoption_cast<const QStyleOptionSlider*>(option);
  if (control != CC_ScrollBar || slider == nullptr)
    return QProxyStyle::hitTestComplexControl(control, option, at, widget);
  const Bar bar = BarOf(*slider);
  const QPoint local = at - slider->rect.topLeft();
  // The hit test also works in the bar's own coordinates, like the parts.
  const ScrollPart part = ScrollBarHit(bar.Parts, bar.Length, bar.Thickness, bar.Vertical, local.x(), local.y());
  for (const auto& [p, qtPart] : PARTS)
    if (p == part) return qtPart;
  // A part with no Qt counterpart counts as a miss.
  return SC_None;
}

void SkinScrollStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                         const QWidget* widget) const {
  const auto* slider = qstyleoption_cast<const QStyleOptionSlider*>(option);
  if (control != CC_ScrollBar || slider == nullptr)
    return QProxyStyle::drawComplexControl(control, option, painter, widget);
  const Bar bar = BarOf(*slider);
  painter->save();
  painter->setRenderHint(QPainter::SmoothPixmapTransform);
  painter->translate(slider->rect.topLeft());
  for (const auto& [part, qtPart] : PARTS) {
    const QRect target = ToQRect(bar.Parts[part]);
    // Parts without room, such as an absent thumb, are not drawn.
    if (target.isEmpty()) continue;
    ScrollLook look = LOOK_NORMAL;
    // Only the active sub-control changes its look: pressed while the bar is sunken, hot
    // otherwise.
    if (slider->activeSubControls & qtPart) look = (slider->state & State_Sunken) ? LOOK_PRESSED : LOOK_HOT;
    const QRect cell = ToQRect(ScrollBarCell(part, bar.Vertical, look));
    const int along = bar.Vertical ? target.height() : target.width();
    // A thumb under 18 pixels, the two ends plus the middle slice, is scaled whole.
    if (part != THUMB || along < 18) {
      painter->drawImage(target, picture_, cell);
      continue;
    }
    // A long thumb keeps its ends and stretches its middle.
    const auto slice = [&](int from, int length, int cellFrom, int cellLength) {
      const QRect to = bar.Vertical ? QRect(target.left(), target.top() + from, target.width(), length)
                                    : QRect(target.left() + from, target.top(), length, target.height());
      const QRect of = bar.Vertical ? QRect(cell.left(), cell.top() + cellFrom, cell.width(), cellLength)
                                    : QRect(cell.left() + cellFrom, cell.top(), cellLength, cell.height());
      painter->drawImage(to, picture_, of);
    };
    slice(0, THUMB_END_SLICE, 0, THUMB_END_SLICE);
    // Example: a 40-pixel thumb keeps pixels 0–3 and 36–39 and stretches the cell's 10 middle
    // pixels over pixels 4–35.
    slice(THUMB_END_SLICE, along - 2 * THUMB_END_SLICE, THUMB_END_SLICE, THUMB_MIDDLE_SLICE);
    // The end slice comes from the last 4 pixels of the cell.
    slice(along - THUMB_END_SLICE, THUMB_END_SLICE, SCROLL_CELL - THUMB_END_SLICE, THUMB_END_SLICE);
  }
  painter->restore();
}

}  // namespace r36
