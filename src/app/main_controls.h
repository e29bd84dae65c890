#pragma once
// The controls of the main screen ("skin_main.ini") that the main window works with after
// building it: found once, and a skin without one of them is refused by name.

#include <array>
#include <vector>

#include "skin/screen_controls.h"

namespace r36 {

inline constexpr int PAGE_BUTTON_COUNT = 4;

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
  return {{"Page Pos", &controls.PagePos},
          {"Page1", &controls.PageButtons[0]},
          {"Page2", &controls.PageButtons[1]},
          {"Page3", &controls.PageButtons[2]},
          {"Page4", &controls.PageButtons[3]},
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
