/*
 * Lays real window controls over skin controls. PlaceOverlay finds the named skin button, disables
 * it, tags the control through MarkHosting, and then sizes and styles the control from the
 * button's text area and normal-state font. Colours that are not given come from that font or from
 * the skin's current work picture.
 */
#include "qt/skin_overlay.h"

#include <QFont>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPalette>

#include <algorithm>
#include <cmath>

#include "qt/skin_colour.h"
#include "skin/skin_control_role.h"

namespace r36 {

namespace {

// Captions are drawn at 96 dots per inch; the control's text matches them in pixels.
constexpr double PIXELS_PER_POINT = 96.0 / 72.0;

QFont OverlayFont(const QWidget& control, std::string_view face, const StateFont& normal) {
  QFont font = control.font();
  if (!face.empty()) font.setFamily(QString::fromUtf8(face.data(), static_cast<qsizetype>(face.size())));
  // Points become pixels at 96 per 72, rounded and never below 1: 9 pt gives 12 px.
  font.setPixelSize(std::max(1, static_cast<int>(std::lround(normal.Size * PIXELS_PER_POINT))));
  font.setBold((normal.Style & FONT_STYLE_BOLD) != 0);
  font.setItalic((normal.Style & FONT_STYLE_ITALIC) != 0);
  return font;
}

// What the screen shows in the middle of the area, the control's own look included.
std::uint32_t ColourUnder(const TSkin& skin, const SkinRect& area) {
  // An empty picture gives 0; otherwise the area's centre is clamped into the picture, so an area
  // partly off the picture still samples a pixel.
  const Picture& work = skin.WorkPicture();
  if (work.Empty()) return 0;
  const int x = std::clamp(area.Left + area.Width() / 2, 0, work.Width - 1);
  const int y = std::clamp(area.Top + area.Height() / 2, 0, work.Height - 1);
  return work.ColorAt(x, y);
}

}  // namespace

void MarkHosting(QWidget& control, const TSkin& screen, const TSkinButton& button) {
  control.setProperty(HOSTED_CONTROL_PROPERTY, QString::fromStdString(button.Name));
  if (control.accessibleName().isEmpty())
    control.setAccessibleName(QString::fromStdU16String(FieldName(screen, button)));
}

bool PlaceOverlay(TSkin* skin, std::string_view controlName, QWidget& control, bool focus, std::string_view fontFace,
                  std::uint32_t fontColour, std::uint32_t backColour) {
  TSkinButton* button = skin != nullptr ? skin->FindButton(controlName) : nullptr;
  if (button == nullptr) {
    control.hide();
    return false;
  }
  // Disabled first, so the drawn control under the overlay stops taking clicks.
  skin->SetButtonEnabled(controlName, false);
  MarkHosting(control, *skin, *button);
  const SkinRect area = button->TextRect;
  const StateFont& normal = button->Fonts[STATE_NORMAL];
  if (fontColour == SKIN_NO_COLOR) fontColour = normal.Color;
  if (backColour == SKIN_NO_COLOR) backColour = ColourUnder(*skin, area);

  const QFont font = OverlayFont(control, fontFace, normal);
  control.setFont(font);
  QRect bounds(area.Left, area.Top, area.Width(), area.Height());
  if (qobject_cast<QLineEdit*>(&control) != nullptr) {
    // The line's height with the edit box's own margin of one pixel above and below.
    const int height = std::min(bounds.height(), QFontMetrics(font).height() + 2);
    bounds = QRect(bounds.left(), bounds.top() + (bounds.height() - height) / 2, bounds.width(), height);
  }
  control.setGeometry(bounds);

  QPalette palette = control.palette();
  palette.setColor(QPalette::Text, ToQColor(fontColour));
  palette.setColor(QPalette::WindowText, ToQColor(fontColour));
  palette.setColor(QPalette::Base, ToQColor(backColour));
  palette.setColor(QPalette::Window, ToQColor(backColour));
  control.setPalette(palette);
  // Without auto-fill, the Window colour would not be painted behind the control.
  control.setAutoFillBackground(true);

  control.show();
  // Raised above its siblings, so it lies over the skin picture.
  control.raise();
  if (focus) control.setFocus(Qt::OtherFocusReason);
  return true;
}

}  // namespace r36
