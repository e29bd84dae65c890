/*
 * MainControls holds pointers to the main skin's buttons, all null until a binder fills them
 * through the slots that MainControlSlots returns, each slot pairing a member with the control
 * name the skin file uses. Those names are the skin's, not the members': "Profile Management
 * Enable" fills AutoSwitch and "SW/FW Version" fills FirmwareVersion. The pointers belong to the
 * skin and hold only while it lives, so whoever frees the skin resets the struct to all-null.
 */
#pragma once
// The controls of the main screen ("skin_main.ini") that the main window works with after
// building it: found once, and a skin without one of them is refused by name.

#include <array>
#include <string_view>
#include <vector>

#include "skin/screen_controls.h"

namespace r36 {

// The index into PAGE_BUTTON_NAMES is the page index, so "Page3" is page 2 when a click is
// dispatched.
inline constexpr int PAGE_BUTTON_COUNT = 4;
inline constexpr std::array<std::string_view, PAGE_BUTTON_COUNT> PAGE_BUTTON_NAMES = {"Page1", "Page2", "Page3",
                                                                                      "Page4"};

// Every pointer is null until bound, and a bound pointer must not be used once the skin that owns
// the button is gone.
struct MainControls {
  TSkinButton* PagePos = nullptr;
  std::array<TSkinButton*, PAGE_BUTTON_COUNT> PageButtons{};
  TSkinButton* PageCaption = nullptr;
  TSkinButton* DeviceCaption = nullptr;
  TSkinButton* DeviceSelect = nullptr;
  TSkinButton* FirmwareVersion = nullptr;
  TSkinButton* HardwareVersion = nullptr;
  TSkinButton* ProgramVersion = nullptr;
  TSkinButton* NotSupportCaption = nullptr;
  TSkinButton* DeviceImage = nullptr;
  TSkinButton* ProfileSelect = nullptr;
  TSkinButton* AutoSwitch = nullptr;
  TSkinButton* Language = nullptr;
  TSkinButton* UpdateTool = nullptr;
  TSkinButton* UpdateButton = nullptr;
  TSkinButton* LightSync = nullptr;
  TSkinButton* PreviousDevice = nullptr;
  TSkinButton* NextDevice = nullptr;
};

// Each member with the name of its control.
inline std::vector<ControlSlot> MainControlSlots(MainControls& controls) {
  // The slots point into `controls`, so the list must not outlive it; the page buttons come from
  // PAGE_BUTTON_NAMES so their names cannot drift from the dispatch.
  return {{"Page Pos", &controls.PagePos},
          {PAGE_BUTTON_NAMES[0], &controls.PageButtons[0]},
          {PAGE_BUTTON_NAMES[1], &controls.PageButtons[1]},
          {PAGE_BUTTON_NAMES[2], &controls.PageButtons[2]},
          {PAGE_BUTTON_NAMES[3], &controls.PageButtons[3]},
          {"Page Caption", &controls.PageCaption},
          {"Device Caption", &controls.DeviceCaption},
          {"Device Select Popup", &controls.DeviceSelect},
          {"SW/FW Version", &controls.FirmwareVersion},
          {"HW Version", &controls.HardwareVersion},
          {"SW Version", &controls.ProgramVersion},
          {"Not Support Caption", &controls.NotSupportCaption},
          {"Device Image", &controls.DeviceImage},
          {"Profile Select", &controls.ProfileSelect},
          {"Profile Management Enable", &controls.AutoSwitch},
          {"Language", &controls.Language},
          {"Update Tool", &controls.UpdateTool},
          {"Update Button", &controls.UpdateButton},
          {"Light Sync", &controls.LightSync},
          {"Prev Device Page", &controls.PreviousDevice},
          {"Next Device Page", &controls.NextDevice}};
}

}  // namespace r36
