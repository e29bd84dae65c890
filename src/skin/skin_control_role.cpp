#include "skin/skin_control_role.h"

#include <algorithm>

#include "base/utf.h"
#include "skin/skin_model.h"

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
  std::u16string name = OneLine(button.SpokenName);
  if (!name.empty()) return name;
  name = OneLine(button.Caption);
  if (!name.empty()) return name;
  std::u16string readable = Utf8ToUtf16(button.Name);
  std::replace(readable.begin(), readable.end(), u'_', u' ');
  return OneLine(readable);
}

std::u16string AccessibleName(const TSkin& screen, const TSkinButton& button) {
  if (OneLine(button.SpokenName).empty() && OneLine(button.Caption).empty()) {
    const TSkinButton* label = screen.FindButton(button.Name + " Caption");
    if (label != nullptr && label != &button && RoleOf(*label) == SkinRole::LABEL && !OneLine(label->Caption).empty())
      return OneLine(label->Caption);
  }
  return AccessibleName(button);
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
