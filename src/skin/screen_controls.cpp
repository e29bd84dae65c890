/*
 * Binds a screen's named control slots to a skin's controls and words the error for any names left
 * unbound.
 */
#include "skin/screen_controls.h"

namespace r36 {

std::vector<std::string> BindControls(const TSkin& skin, std::span<const ControlSlot> slots) {
  std::vector<std::string> missing;
  for (const ControlSlot& slot : slots) {
    *slot.Button = skin.FindButton(slot.Name);
    if (*slot.Button == nullptr) missing.emplace_back(slot.Name);
  }
  return missing;
}

std::string MissingControlsText(std::string_view screenFile, const std::vector<std::string>& missing) {
  std::string text = std::string(screenFile) + ": the skin lacks the control";
  if (missing.size() > 1) text += 's';
  // Example: missing "A" and "B" gives `file: the skin lacks the controls "A", "B"`.
  for (std::size_t i = 0; i < missing.size(); ++i) text += (i == 0 ? " \"" : ", \"") + missing[i] + '"';
  return text;
}

}  // namespace r36
