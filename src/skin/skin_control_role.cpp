#include "skin/skin_control_role.h"

#include <algorithm>
#include <cctype>
#include <string_view>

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

bool SameName(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) { return std::tolower(x) == std::tolower(y); });
}

// A label ending at most this far to the left of a control on its row is its caption; for a
// check box or radio button, one starting at most this far to the right.
constexpr int LABEL_GAP = 12;

bool JustBefore(const SkinRect& left, const SkinRect& right) {
  const int middle = (left.Top + left.Bottom) / 2;
  const int rightMiddle = (right.Top + right.Bottom) / 2;
  const bool sameRow = (middle >= right.Top && middle < right.Bottom) || (rightMiddle >= left.Top && rightMiddle < left.Bottom);
  return left.Right <= right.Left && right.Left - left.Right <= LABEL_GAP && sameRow;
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
  return ReadableName(button.Name);
}

namespace {

// The label that names a captionless control: the one the skin names after it, else, for a
// check box or radio button, the one just after it, else, with `labelBefore`, the one just
// before it.
const TSkinButton* NamingLabel(const TSkin& screen, const TSkinButton& button, bool labelBefore) {
  if (!OneLine(button.SpokenName).empty() || !OneLine(button.Caption).empty()) return nullptr;
  const TSkinButton* named = nullptr;
  const TSkinButton* after = nullptr;
  const TSkinButton* before = nullptr;
  const bool boxed = RoleOf(button) == SkinRole::CHECK_BOX || RoleOf(button) == SkinRole::RADIO_BUTTON;
  for (const auto& other : screen.Buttons()) {
    if (other.get() == &button || RoleOf(*other) != SkinRole::LABEL || OneLine(other->Caption).empty()) continue;
    if (SameName(other->Name, button.Name + " Caption")) named = other.get();
    if (boxed && JustBefore(button.BaseRect, other->BaseRect)) after = other.get();
    if (labelBefore && JustBefore(other->BaseRect, button.BaseRect)) before = other.get();
  }
  return named != nullptr ? named : after != nullptr ? after : before;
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

bool IsEmptyLabel(const TSkinButton& button) { return RoleOf(button) == SkinRole::LABEL && OneLine(button.Caption).empty(); }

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
