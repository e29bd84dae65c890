#pragma once
// The controls that a screen's code works with, found once when the screen is built, so
// that a skin lacking one is refused with its name instead of the control being looked up
// by its name at every use.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "skin/skin_model.h"

namespace r36 {

struct ControlSlot {
  std::string_view Name;
  TSkinButton** Button;
};

// Points every slot at the first control of its name; returns the names that no control
// bears, in the given order (their slots are null).
std::vector<std::string> BindControls(const TSkin& skin, std::span<const ControlSlot> slots);

// `<screen file>: the skin lacks the control "A"` (or controls "A", "B").
std::string MissingControlsText(std::string_view screenFile, const std::vector<std::string>& missing);

}  // namespace r36
