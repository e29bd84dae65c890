#include "skin/skin_control_role.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "base/utf.h"
#include "skin/skin_model.h"

namespace r36 {

namespace {

bool IsBlank(char16_t c) { return c == u' ' || c == u'\n' || c == u'\r' || c == u'\t'; }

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

// A control name as words: underscores are blanks, a lower-case letter followed by a capital
// starts a new word, and the "BUTTON" before a name goes ("BUTTON_ExportMacro" is "Export
// Macro").
std::u16string ReadableName(std::string_view controlName) {
  std::u16string words;
  for (std::size_t i = 0; i < controlName.size(); ++i) {
    const char c = controlName[i];
    if (i > 0 && std::isupper(static_cast<unsigned char>(c)) != 0 &&
        std::islower(static_cast<unsigned char>(controlName[i - 1])) != 0)
      words.push_back(u' ');
    words.push_back(c == '_' ? u' ' : static_cast<char16_t>(static_cast<unsigned char>(c)));
  }
  const std::u16string line = OneLine(words);
  constexpr std::u16string_view PREFIX = u"BUTTON ";
  return line.starts_with(PREFIX) && line.size() > PREFIX.size() ? line.substr(PREFIX.size()) : line;
}

// The caption on one line; a spin box that shows its number has its value for a caption,
// which is no name.
std::u16string CaptionName(const TSkinButton& button) {
  return button.Kind == skSpin && button.Spin.ShowNumber ? std::u16string() : OneLine(button.Caption);
}

bool SameName(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) { return std::tolower(x) == std::tolower(y); });
}

// How far a label may end before the control it names (or, a check box's or radio button's
// words, begin after it).
constexpr int LABEL_GAP = 10;

// The two rectangles share more than half of the lower one's height.
bool OnOneRow(const SkinRect& a, const SkinRect& b) {
  const int shared = std::min(a.Bottom, b.Bottom) - std::max(a.Top, b.Top);
  return 2 * shared > std::min(a.Height(), b.Height());
}

bool EndsJustBefore(const SkinRect& left, const SkinRect& right) {
  const int gap = right.Left - left.Right;
  return gap >= 0 && gap <= LABEL_GAP && OnOneRow(left, right);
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
  name = CaptionName(button);
  if (!name.empty()) return name;
  return ReadableName(button.Name);
}

bool Audible(const TSkinButton& button) { return !button.Label || !OneLine(button.Caption).empty(); }

const TSkinButton* LabelOf(const std::vector<std::unique_ptr<TSkinButton>>& screen, const TSkinButton& control) {
  // A check box's or radio button's words follow it: a label before it is its neighbour's.
  if (control.Label || control.Kind == skCheck) return nullptr;
  const TSkinButton* nearest = nullptr;
  for (const auto& label : screen) {
    if (!label->Label || !label->Visible || !Audible(*label) || !EndsJustBefore(label->BaseRect, control.BaseRect))
      continue;
    if (nearest == nullptr || label->BaseRect.Right > nearest->BaseRect.Right) nearest = label.get();
  }
  return nearest;
}

namespace {

// The label that names a control without words of its own: the one the skin names after
// it, else, for a check box or radio button, the one just after it, else, with
// `labelBefore`, the one just before it.
const TSkinButton* NamingLabel(const TSkin& screen, const TSkinButton& button, bool labelBefore) {
  if (!OneLine(button.SpokenName).empty() || !CaptionName(button).empty()) return nullptr;
  const TSkinButton* named = nullptr;
  const TSkinButton* after = nullptr;
  const bool boxed = RoleOf(button) == SkinRole::CHECK_BOX || RoleOf(button) == SkinRole::RADIO_BUTTON;
  for (const auto& other : screen.Buttons()) {
    if (other.get() == &button || RoleOf(*other) != SkinRole::LABEL || !Audible(*other)) continue;
    if (SameName(other->Name, button.Name + " Caption")) named = other.get();
    if (boxed && EndsJustBefore(button.BaseRect, other->BaseRect)) after = other.get();
  }
  if (named != nullptr) return named;
  if (after != nullptr) return after;
  return labelBefore ? LabelOf(screen.Buttons(), button) : nullptr;
}

}  // namespace

std::u16string AccessibleName(const TSkin& screen, const TSkinButton& button) {
  const TSkinButton* label = NamingLabel(screen, button, false);
  return label != nullptr ? OneLine(label->Caption) : AccessibleName(button);
}

std::u16string FieldName(const TSkin& screen, const TSkinButton& button) {
  const TSkinButton* label = NamingLabel(screen, button, true);
  return label != nullptr ? OneLine(label->Caption) : AccessibleName(button);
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
