#pragma once
// The main window as device objects and the firmware updater ask it, for tests: it records
// the interface lock, the host actions and the messages, reports the state of a firmware
// update from its fields or from the updater it follows, and hands page environments and
// assignment menus to the test.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "device/main_window_services.h"
#include "firmware/firmware_updater.h"

namespace r36::test {

class FakeMainWindow : public MainWindowServices {
 public:
  int UiDepth = 0;         // current nesting of SetUiEnabled(false)
  int UiDisableCalls = 0;  // SetUiEnabled(false) calls so far
  std::vector<std::uint32_t> HostActions;
  std::vector<std::u16string> Messages;
  bool Visible = false;

  // The state of a firmware update: these fields, or the updater's own state once Updater
  // is set.
  bool UpdateRunning = false;
  const TClassDevice* UpdateTarget = nullptr;
  bool Flashing = false;
  const FirmwareUpdater* Updater = nullptr;

  // What the window's page environment and assignment menu do; by default, nothing.
  std::function<SkinEnvironment(int, int)> OnPageEnvironment;
  std::function<bool(TClassDevice&, TSkin&, std::string_view, int)> OnAssignmentMenu;

  void SetUiEnabled(bool enabled) override {
    if (enabled) {
      --UiDepth;
    } else {
      ++UiDepth;
      ++UiDisableCalls;
    }
  }
  void PostHostAction(std::uint32_t wParam) override { HostActions.push_back(wParam); }
  bool FirmwareUpdateRunning() const override { return Updater != nullptr ? Updater->UpdateRunning() : UpdateRunning; }
  const TClassDevice* FirmwareUpdateTarget() const override {
    return Updater != nullptr ? Updater->Target() : UpdateTarget;
  }
  bool FlashingRuns() const override { return Updater != nullptr ? Updater->Flashing() : Flashing; }
  bool MainWindowVisible() const override { return Visible; }
  void ShowErrorMessage(const std::u16string& text) override { Messages.push_back(text); }
  int DeviceIndex(const TClassDevice*) const override { return 0; }
  SkinEnvironment PageEnvironment(int x, int y) override {
    return OnPageEnvironment ? OnPageEnvironment(x, y) : SkinEnvironment{};
  }
  bool OpenAssignmentMenu(TClassDevice& device, TSkin& page, std::string_view control, int key) override {
    return OnAssignmentMenu && OnAssignmentMenu(device, page, control, key);
  }
};

}  // namespace r36::test
