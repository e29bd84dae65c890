#include "skin/skin_control_role.h"

#include <algorithm>

#include "base/utf.h"

namespace r36 {

namespace {

bool IsBlank(char16_t c) {
  return c == u' ' || c == u'\n' || c == u'\r' || c == u'\t';
}

// Line breaks become blanks, runs of blanks one, and blanks at the ends go.
std::u16string OneLine(std::u16string_view text) {
  std::u16string line;
  for (const char16_t c : text) {
    if (!IsBlank(c))
      line.push_back(c);
    else if (!line.empty() && line.back() != u' ')
      line.push_back(u' ');
  }
  if (!line.empty() && line.back() == u' ') line.pop_back();
  return line;
}

// How far a label may end before the control it names.
constexpr int LABEL_GAP = 10;

// The two rectangles share more than half of the lower one's height.
bool OnOneRow(const SkinRect& a, const SkinRect& b) {
  const int shared = std::min(a.Bottom, b.Bottom) - std::max(a.Top, b.Top);
  return 2 * shared > std::min(a.Height(), b.Height());
}

}  // namespace

SkinRole RoleOf(const TSkinButton& button) {
  if (button.Label) return SkinRole::LABEL;
  switch (button.Kind) {
    case skCheck:
      return button.RadioGroup >= 0 ? SkinRole::RADIO_BUTTON : SkinRole::CHECK_BOX;
    case skSpin:
      return SkinRole::SPIN_BOX;
    case skSlider:
      return SkinRole::SLIDER;
    case skProgress:
      return SkinRole::PROGRESS_BAR;
    case skPicture:
      return SkinRole::PICTURE;
    case skButton:
    case skColor:
      break;
  }
  return SkinRole::PUSH_BUTTON;
}

std::u16string AccessibleName(const TSkinButton& button) {
  std::u16string name = OneLine(button.Caption);
  if (!name.empty()) return name;
  std::u16string readable = Utf8ToUtf16(button.Name);
  std::replace(readable.begin(), readable.end(), u'_', u' ');
  return OneLine(readable);
}

bool Audible(const TSkinButton& button) {
  return !button.Label || !OneLine(button.Caption).empty();
}

const TSkinButton* LabelOf(const std::vector<std::unique_ptr<TSkinButton>>& screen, const TSkinButton& control) {
  // A check box's or radio button's words follow it: a label before it is its neighbour's.
  if (control.Label || control.Kind == skCheck) return nullptr;
  const SkinRect& place = control.BaseRect;
  const TSkinButton* nearest = nullptr;
  for (const auto& label : screen) {
    if (!label->Label || !label->Visible || !Audible(*label)) continue;
    const SkinRect& at = label->BaseRect;
    const int gap = place.Left - at.Right;
    if (gap < 0 || gap > LABEL_GAP || !OnOneRow(at, place)) continue;
    if (nearest == nullptr || at.Right > nearest->BaseRect.Right) nearest = label.get();
  }
  return nearest;
}

bool ValueOf(const TSkinButton& button, SkinValue& value) {
  switch (button.Kind) {
    case skSpin:
      value = {button.Spin.Min, button.Spin.Max, button.Spin.Value};
      return true;
    case skSlider:
      value = {button.Slider.Min, button.Slider.Max, button.Slider.Position};
      return true;
    case skProgress:
      value = {
          button.Progress.Min, button.Progress.Max,
          std::clamp(button.Progress.Value, button.Progress.Min, std::max(button.Progress.Min, button.Progress.Max))};
      return true;
    default:
      return false;
  }
}

}  // namespace r36
