#pragma once
// The R36 device object against the virtual keyboard, through the simulated HID backend,
// in virtual time: what the device tests and the benchmarks share.

#include <functional>
#include <memory>
#include <vector>

#include "drivers/r36/keyboard_r36.h"
#include "emulator/virtual_r36.h"
#include "platform/sim/sim_hid_controller.h"
#include "platform/sim/sim_host.h"
#include "support/fake_main_window.h"
#include "support/temp_folder.h"

namespace r36::test {

struct SentCommand {
  std::uint8_t Command;
  std::uint16_t Address;
  std::uint8_t Length;
  bool operator==(const SentCommand&) const = default;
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
  FakeMainWindow Window;
  SimHidDevice* Device = nullptr;
  std::unique_ptr<TClassDeviceR36> R36;
  std::vector<SentCommand> Sent;
  // Called as the keyboard receives each command.
  std::function<void(const SentCommand&)> OnSent;
  RefreshResult LastRefresh = RefreshResult::UNCHANGED;
};

}  // namespace r36::test
