// The rules that tie a control's kind to its INI line and keep a layout usable.

#include <QSet>

#include "layout_parser.h"
#include "theme.h"

namespace skingen {

namespace {

// Width of the unit text at the right end of a field.
constexpr int UNIT_WIDTH = 24;

bool IsDrawn(const Control& control) { return control.Kind != ControlKind::PLACEHOLDER; }

QString Where(const Screen& screen, const Control& control) {
  return QStringLiteral("%1:%2: \"%3\"").arg(screen.LayoutFile).arg(control.Line).arg(control.Name);
}

}  // namespace

std::optional<QRect> TextRectFor(const Control& control) {
  if (control.TextRect) return control.TextRect;
  const QRect& r = control.Rect;
  const int boxPart = 2 + theme::BOX_SIZE + 4;
  switch (control.Kind) {
    case ControlKind::CHECK:
    case ControlKind::RADIO:
      // Only a control wider than its box carries its caption beside the box.
      if (r.width() <= boxPart + 8) return std::nullopt;
      return QRect(r.x() + boxPart, r.y(), r.width() - boxPart, r.height());
    case ControlKind::DROPDOWN:
      return QRect(r.x() + 6, r.y(), r.width() - theme::DROPDOWN_ARROW - 6, r.height());
    case ControlKind::FIELD: {
      const int unit = control.Unit.isEmpty() ? 0 : UNIT_WIDTH;
      return QRect(r.x() + theme::FIELD_INSET, r.y() + 3, r.width() - 2 * theme::FIELD_INSET - unit, r.height() - 6);
    }
    case ControlKind::LIST:
      return r.adjusted(2, 2, -2, -2);
    case ControlKind::SWATCH:
      return r.adjusted(3, 3, -3, -3);
    case ControlKind::UPDATE_TOOL:
      return QRect(r.right() - 16, r.y() + 1, 16, 16);
    default:
      return std::nullopt;
  }
}

QString CheckLayout(const Screen& screen) {
  const QRect usable(0, 0, screen.Size.width() - 1, screen.Size.height() - 1);
  QSet<QString> names;
  for (const Control& control : screen.Controls) {
    // The skin engine cuts rectangles at width - 1 and height - 1.
    if (!usable.contains(control.Rect)) return Where(screen, control) + " reaches past the picture";
    if (names.contains(control.Name)) return Where(screen, control) + " appears twice";
    names.insert(control.Name);
    if (const auto text = TextRectFor(control); text && !control.Rect.contains(*text))
      return Where(screen, control) + " has its text rectangle outside the control";
    if (control.Name.contains(',')) return Where(screen, control) + " has a comma in its name";
  }
  // A control redraws its whole rectangle, so one drawn over another would wipe its caption.
  for (std::size_t i = 0; i < screen.Controls.size(); ++i) {
    const Control& a = screen.Controls[i];
    if (!IsDrawn(a)) continue;
    for (std::size_t j = i + 1; j < screen.Controls.size(); ++j) {
      const Control& b = screen.Controls[j];
      if (IsDrawn(b) && a.Rect.intersects(b.Rect))
        return Where(screen, b) + QStringLiteral(" overlaps \"%1\"").arg(a.Name);
    }
  }
  return {};
}

}  // namespace skingen
