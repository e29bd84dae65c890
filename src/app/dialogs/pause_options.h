#pragma once
// A macro's pause options on a screen: the check button that records pauses and the radio
// group of recorded, no and fixed pauses, both kept in a record's flags.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "skin/skin_model.h"

namespace r36 {

inline constexpr std::string_view PAUSES_ON_BUTTON = "BUTTON_Delay_ON_OFF";
inline constexpr std::array<std::string_view, 3> PAUSE_MODE_BUTTONS = {"BUTTON_Delay_ON", "BUTTON_Delay_OFF",
                                                                       "BUTTON_Delay_ON_FIXED"};

void MakePauseButtons(TSkin& screen, int radioGroup);
void ShowPauseOptions(TSkin& screen, std::uint8_t flags);
void EnablePauseButtons(TSkin& screen, bool enabled);
// The flags after a click on `button`; nothing when it is not one of the pause buttons.
std::optional<std::uint8_t> PauseOptionsClicked(const TSkinButton& button, std::uint8_t flags);

}  // namespace r36
