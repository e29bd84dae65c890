/*
 * Maps a record's two pause flag bits onto a check button and a three-way radio group, and maps a
 * click on those buttons back onto the flags. Only RECORD_DELAY_ON and RECORD_FIXED_DELAY are
 * touched; every other flag bit is kept.
 */
#include "app/dialogs/pause_options.h"

#include <algorithm>

#include "device/key_assignment_record.h"

namespace r36 {

void MakePauseButtons(TSkin& screen, int radioGroup) {
  screen.MakeCheckButton(PAUSES_ON_BUTTON, -1, false);
  screen.MakeCheckButton(PAUSE_MODE_BUTTONS, radioGroup, false);
}

void ShowPauseOptions(TSkin& screen, std::uint8_t flags) {
  const bool on = (flags & RECORD_DELAY_ON) != 0;
  const bool fixed = (flags & RECORD_FIXED_DELAY) != 0;
  screen.SetButtonChecked(PAUSES_ON_BUTTON, on);
  // The fixed bit wins whatever the on bit says: fixed with on clear still checks only the third
  // button.
  screen.SetButtonChecked(PAUSE_MODE_BUTTONS[0], on && !fixed);
  screen.SetButtonChecked(PAUSE_MODE_BUTTONS[1], !on && !fixed);
  screen.SetButtonChecked(PAUSE_MODE_BUTTONS[2], fixed);
}

void EnablePauseButtons(TSkin& screen, bool enabled) {
  screen.SetButtonEnabled(PAUSES_ON_BUTTON, enabled);
  screen.SetButtonEnabled(PAUSE_MODE_BUTTONS, enabled);
}

// The radio buttons stand for recorded pauses (01), none (00) and all of the fixed
// length (11).
std::optional<std::uint8_t> PauseOptionsClicked(const TSkinButton& button, std::uint8_t flags) {
  // The check button sets or clears only the on bit, so a fixed setting survives toggling it.
  if (button.Name == PAUSES_ON_BUTTON)
    return static_cast<std::uint8_t>((flags & ~RECORD_DELAY_ON) | (button.Checked ? RECORD_DELAY_ON : 0));
  const auto mode = std::ranges::find(PAUSE_MODE_BUTTONS, button.Name);
  if (mode == PAUSE_MODE_BUTTONS.end()) return std::nullopt;
  // The radio's index picks the bits. A click on the second button with both bits set clears both
  // and keeps every other bit.
  static constexpr std::array<std::uint8_t, 3> BITS = {RECORD_DELAY_ON, 0, RECORD_DELAY_ON | RECORD_FIXED_DELAY};
  const auto keep = static_cast<std::uint8_t>(flags & ~(RECORD_DELAY_ON | RECORD_FIXED_DELAY));
  return static_cast<std::uint8_t>(keep | BITS[static_cast<std::size_t>(mode - PAUSE_MODE_BUTTONS.begin())]);
}

}  // namespace r36
