/*
 * Replaces the desktop style's menu look, leaving every other element to the base QProxyStyle.
 * Metrics give a one-pixel frame and two-pixel margins. sizeFromContents sizes items from their
 * own font. drawPrimitive paints the panel and frame, and drawControl paints each item through
 * DrawItem. Colours are converted once at construction and only read afterwards.
 */
#include "qt/popup_menu_style.h"

#include <QPainter>
#include <QStyleOptionMenuItem>

#include <algorithm>

#include "qt/skin_colour.h"

namespace r36 {

namespace {

// Measures in pixels.
constexpr int SEPARATOR_HEIGHT = 8;
constexpr int MIN_ITEM_HEIGHT = 18;
constexpr int TEXT_EXTRA_HEIGHT = 4;
constexpr int TEXT_LEFT = 22;
constexpr int TEXT_RIGHT = 12;
// For example, a text 60 pixels wide gives an item 107 wide. The 47 pixels include the 22 and 12
// pixels of text inset that DrawItem leaves.
constexpr int ITEM_EXTRA_WIDTH = 47;  // beyond the text's own width
constexpr int ARROW_RIGHT = 10;       // from the item's right edge to the arrow
constexpr int ARROW_WIDTH = 3;
constexpr int ARROW_HEIGHT = 6;
constexpr int FRAME_WIDTH = 1;
constexpr int INNER_MARGIN = 2;  // face-coloured rings inside the frame
// With TextShowMnemonic a single '&' is hidden and underlines the next character. Measuring and
// drawing use the same flags, so widths match what is drawn.
constexpr int TEXT_FLAGS = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextShowMnemonic;

// Qt describes a default item that opens a submenu as a submenu item, so such an item is
// drawn as one.
QFont ItemFont(const QStyleOptionMenuItem& item) {
  QFont font = item.font;
  // A default item is drawn in bold, and its size is measured in bold too.
  if (item.menuItemType == QStyleOptionMenuItem::DefaultItem) font.setBold(true);
  return font;
}

// A small filled triangle pointing right, vertically centred.
void DrawArrow(QPainter& painter, const QRect& item, const QColor& colour) {
  // For example, an item at left 0 that is 120 wide and 18 high puts the arrow at x 107 and y 6.
  const int left = item.left() + item.width() - ARROW_RIGHT - ARROW_WIDTH;
  const int top = item.top() + (item.height() - ARROW_HEIGHT) / 2;
  // Each column is one pixel shorter at top and bottom, so the heights are 6, 4 and 2. Together
  // they form a triangle pointing right.
  for (int column = 0; column < ARROW_WIDTH; ++column)
    painter.fillRect(left + column, top + column, 1, ARROW_HEIGHT - 2 * column, colour);
}

// Three stacked one-pixel strokes of a tick.
void DrawCheckMark(QPainter& painter, const QRect& item, const QColor& colour) {
  const int x = item.left();
  // For an item 18 high, middle lies 7 pixels below the top (11 / 2 = 5, plus 2).
  const int middle = item.top() + (item.height() - 7) / 2 + 2;
  painter.setPen(colour);
  // Each polyline goes down two pixels and then up five. Three of them, one row apart, make a tick
  // three pixels thick spanning x + 4 to x + 11.
  for (int y = middle; y < middle + 3; ++y) {
    const QPoint stroke[] = {{x + 4, y}, {x + 6, y + 2}, {x + 11, y - 3}};
    painter.drawPolyline(stroke, 3);
  }
}

}  // namespace

PopupMenuStyle::PopupMenuStyle(const PopupMenuColours& colours)
    : frame_(ToQColor(colours.Frame)),
      background_(ToQColor(colours.Background)),
      text_(ToQColor(colours.Text)),
      selectedFill_(ToQColor(colours.SelectedFill)),
      selectedFrame_(ToQColor(colours.SelectedFrame)),
      selectedText_(ToQColor(colours.SelectedText)),
      defaultText_(ToQColor(colours.DefaultText)),
      disabledText_(ToQColor(colours.DisabledText)) {}

int PopupMenuStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const {
  switch (metric) {
    case PM_MenuPanelWidth:
      return FRAME_WIDTH;
    case PM_MenuHMargin:
    case PM_MenuVMargin:
      return INNER_MARGIN;
    default:
      return QProxyStyle::pixelMetric(metric, option, widget);
  }
}

int PopupMenuStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                              QStyleHintReturn* returnData) const {
  // A disabled item under the pointer is highlighted too; it keeps its disabled text.
  if (hint == SH_Menu_AllowActiveAndDisabled) return 1;
  return QProxyStyle::styleHint(hint, option, widget, returnData);
}

QSize PopupMenuStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                       const QWidget* widget) const {
  // The menu's size is returned as given, so the base style adds nothing around its items.
  if (type == CT_Menu) return size;
  const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
  if (type == CT_MenuItem && item != nullptr) return ItemSize(*item, size, widget);
  return QProxyStyle::sizeFromContents(type, option, size, widget);
}

QSize PopupMenuStyle::ItemSize(const QStyleOptionMenuItem& item, const QSize& size, const QWidget* widget) const {
  // A menu leaves out items of no width.
  if (item.menuItemType == QStyleOptionMenuItem::Separator) return {1, SEPARATOR_HEIGHT};
  const QFontMetrics metrics(ItemFont(item));
  // Never lower than the desktop style's own items.
  const int styleHeight = QProxyStyle::sizeFromContents(CT_MenuItem, &item, size, widget).height();
  // For example, a font 15 high gives 19, but a desktop style height of 22 wins.
  const int height = std::max({styleHeight, metrics.height() + TEXT_EXTRA_HEIGHT, MIN_ITEM_HEIGHT});
  const int textWidth = metrics.boundingRect(QRect(), TEXT_FLAGS, item.text).width();
  return {textWidth + ITEM_EXTRA_WIDTH, height};
}

void PopupMenuStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                   const QWidget* widget) const {
  switch (element) {
    case PE_PanelMenu:
      painter->fillRect(option->rect, background_);
      return;
    case PE_FrameMenu:
      painter->save();
      painter->setPen(frame_);
      painter->setBrush(Qt::NoBrush);
      // With a one-pixel pen, drawRect covers one pixel beyond the right and bottom edges;
      // shrinking by one keeps the frame inside.
      painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
      painter->restore();
      return;
    default:
      QProxyStyle::drawPrimitive(element, option, painter, widget);
  }
}

void PopupMenuStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                 const QWidget* widget) const {
  const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
  if (element == CE_MenuEmptyArea) {
    painter->fillRect(option->rect, background_);
  } else if (element == CE_MenuItem && item != nullptr) {
    // Saving and restoring keeps DrawItem's pen, font and render hint from leaking into later
    // drawing.
    painter->save();
    DrawItem(*item, *painter);
    painter->restore();
  } else {
    QProxyStyle::drawControl(element, option, painter, widget);
  }
}

QColor PopupMenuStyle::TextColour(const QStyleOptionMenuItem& item) const {
  // The default item always takes its own colour, even when disabled or selected. Otherwise
  // disabled comes before selected.
  if (item.menuItemType == QStyleOptionMenuItem::DefaultItem) return defaultText_;
  if (!(item.state & State_Enabled)) return disabledText_;
  return (item.state & State_Selected) ? selectedText_ : text_;
}

void PopupMenuStyle::DrawItem(const QStyleOptionMenuItem& item, QPainter& painter) const {
  const QRect& area = item.rect;
  // Without antialiasing the one-pixel lines and tick strokes land on whole pixels.
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.fillRect(area, background_);
  if (item.menuItemType == QStyleOptionMenuItem::Separator) {
    const int y = area.top() + area.height() / 2;
    painter.setPen(frame_);
    painter.drawLine(area.left() + 1, y, area.right() - 1, y);
    return;
  }
  // Disabled items under the pointer reach this too, because of the style hint above.
  if (item.state & State_Selected) {
    painter.fillRect(area, selectedFill_);
    painter.setPen(selectedFrame_);
    painter.drawRect(area.adjusted(0, 0, -1, -1));
  }
  const QColor colour = TextColour(item);
  if (item.menuItemType == QStyleOptionMenuItem::SubMenu) DrawArrow(painter, area, colour);
  if (item.checked) DrawCheckMark(painter, area, colour);
  painter.setFont(ItemFont(item));
  painter.setPen(colour);
  // The 22-pixel left inset leaves room for the tick, which ends 11 pixels in.
  painter.drawText(area.adjusted(TEXT_LEFT, 0, -TEXT_RIGHT, 0), TEXT_FLAGS, item.text);
}

}  // namespace r36
