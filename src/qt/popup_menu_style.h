#pragma once
// The look of the program's popup menus: a plain frame, a dark face, items drawn by the
// program in fixed colours, whatever the desktop's own style would draw. Set it on every
// QMenu (and submenu) that should look like the program's.

#include <QColor>
#include <QProxyStyle>

#include <cstdint>

class QStyleOptionMenuItem;

namespace r36 {

// The menus' colours, 0x00BBGGRR like every skin colour.
struct PopupMenuColours {
  std::uint32_t Frame = 0x000000;  // the window's border and separator lines
  std::uint32_t Background = 0x323232;
  std::uint32_t Text = 0xC0C0C0;
  std::uint32_t SelectedFill = 0x646464;
  std::uint32_t SelectedFrame = 0x808080;
  std::uint32_t SelectedText = 0x0000FF;  // red
  std::uint32_t DefaultText = 0xFFFFFF;   // the menu's default item, drawn bold
  std::uint32_t DisabledText = 0x808080;
};

class PopupMenuStyle : public QProxyStyle {
 public:
  explicit PopupMenuStyle(const PopupMenuColours& colours = {});

  int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override;
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returnData) const override;
  QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                         const QWidget* widget) const override;
  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override;

 private:
  QSize ItemSize(const QStyleOptionMenuItem& item, const QSize& size, const QWidget* widget) const;
  void DrawItem(const QStyleOptionMenuItem& item, QPainter& painter) const;
  QColor TextColour(const QStyleOptionMenuItem& item) const;

  QColor frame_;
  QColor background_;
  QColor text_;
  QColor selectedFill_;
  QColor selectedFrame_;
  QColor selectedText_;
  QColor defaultText_;
  QColor disabledText_;
};

}  // namespace r36
