#pragma once
// The R36 device object against the virtual keyboard, through the simulated HID backend,
// in virtual time: what the device tests and the benchmarks share.

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "drivers/r36/keyboard_r36.h"
#include "emulator/virtual_r36.h"
#include "platform/sim/sim_hid_controller.h"
#include "platform/sim/sim_host.h"
#include "support/temp_folder.h"

namespace r36::test {

struct SentCommand {
  std::uint8_t Command;
  std::uint16_t Address;
  std::uint8_t Length;
  bool operator==(const SentCommand&) const = default;
};

class TestWindow : public MainWindowServices {
 public:
  void SetUiEnabled(bool enabled) override { UiDisableDepth += enabled ? -1 : 1; }
  void PostHostAction(std::uint32_t wParam) override { HostActions.push_back(wParam); }
  bool FirmwareUpdateRunning() const override { return false; }
  const TClassDevice* FirmwareUpdateTarget() const override { return nullptr; }
  bool FlashingRuns() const override { return false; }
  bool MainWindowVisible() const override { return Visible; }
  void ShowErrorMessage(const std::u16string& text) override { Messages.push_back(text); }
  int DeviceIndex(const TClassDevice*) const override { return 0; }
  SkinEnvironment PageEnvironment(int x, int y) override {
    return OnPageEnvironment ? OnPageEnvironment(x, y) : SkinEnvironment{};
  }
  bool OpenAssignmentMenu(TClassDevice& device, TSkin& page, std::string_view control, int key) override {
    return OnAssignmentMenu && OnAssignmentMenu(device, page, control, key);
  }

  int UiDisableDepth = 0;
  bool Visible = false;
  std::vector<std::uint32_t> HostActions;
  std::vector<std::u16string> Messages;
  // What the window's page environment and assignment menu do; by default, nothing.
  std::function<SkinEnvironment(int, int)> OnPageEnvironment;
  std::function<bool(TClassDevice&, TSkin&, std::string_view, int)> OnAssignmentMenu;
};

class R36Rig {
 public:
  R36Rig() = default;

  // Plugs in the virtual keyboard (every command it receives is logged) and creates the
  // device object; Connect() makes it find the keyboard.
  void Plug() {
    SimDeviceDescription description = VirtualR36Description(Keyboard);
    auto inner = description.OnOutput;
    description.OnOutput = [this, inner](std::span<const std::uint8_t> report) {
      Sent.push_back({report[1], static_cast<std::uint16_t>(report[2] | (report[3] << 8)), report[4]});
      if (OnSent) OnSent(Sent.back());
      return inner(report);
    };
    Device = &Controller.Plug(std::move(description));
    R36 = std::make_unique<TClassDeviceR36>(Host, Controller, Window, Config.Path());
    Controller.OnDeviceData = [this](HidDevice& device, std::uint8_t id, std::span<const std::uint8_t> data) {
      R36->HandleInputReport(device, id, data);
    };
    Controller.OnDeviceChange = [this] { LastRefresh = R36->Refresh(); };
  }

  void Connect() {
    Controller.DeviceChange();
    Host.processEvents(10);
  }

  int Count(std::uint8_t command) const {
    int n = 0;
    for (const auto& s : Sent) n += s.Command == command;
    return n;
  }

  SimHost Host;
  SimHidController Controller{Host};
  VirtualR36 Keyboard;
  TempFolder Config;
  TestWindow Window;
  SimHidDevice* Device = nullptr;
  std::unique_ptr<TClassDeviceR36> R36;
  std::vector<SentCommand> Sent;
  // Called as the keyboard receives each command.
  std::function<void(const SentCommand&)> OnSent;
  RefreshResult LastRefresh = RefreshResult::UNCHANGED;
};

}  // namespace r36::test
