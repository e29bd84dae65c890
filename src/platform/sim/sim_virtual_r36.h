#pragma once
// The virtual keyboard as a USB device on the simulated bus: its keyboard collection and
// its bootloader collection (same ids, same bus), and the restart after a firmware update,
// in which both collections go away and come back with the version of the flashed program.

#include <cstdint>
#include <optional>

#include "base/host.h"
#include "emulator/virtual_bootloader_v1.h"
#include "emulator/virtual_r36.h"
#include "platform/sim/sim_hid_controller.h"

namespace r36 {

class SimVirtualR36 {
 public:
  // Plugs in both collections. `keyboardDescription` replaces VirtualR36Description(keyboard), for
  // callers that watch the keyboard's traffic. `keyboard` must outlive this object.
  SimVirtualR36(Host& host, SimHidController& controller, VirtualR36& keyboard,
                std::optional<SimDeviceDescription> keyboardDescription = std::nullopt);
  ~SimVirtualR36();
  SimVirtualR36(const SimVirtualR36&) = delete;
  SimVirtualR36& operator=(const SimVirtualR36&) = delete;

  SimHidDevice& KeyboardDevice() { return *keyboardDevice_; }
  SimHidDevice& BootDevice() { return *bootDevice_; }
  VirtualBootloaderV1& Bootloader() { return bootloader_; }

  // The cable pulled: both collections go away, whatever runs on them.
  void Unplug();
  // The cable put back: the keyboard starts the program it holds, or stays in its
  // bootloader when that program is damaged (a flash cut short).
  void PlugBackIn();

  // Restart timing after BL_END; with ComesBack false the device stays away.
  std::uint32_t RestartGoneMs = 20;
  std::uint32_t RestartBackMs = 1500;
  bool ComesBack = true;
  int Restarts() const { return restarts_; }

 private:
  SimDeviceDescription BootDescription();
  void ScheduleRestart();
  void After(std::uint32_t ms, std::function<void()> fn);
  void GoAway();
  void ComeBack();

  Host& host_;
  SimHidController& controller_;
  VirtualR36& keyboard_;
  VirtualBootloaderV1 bootloader_;
  SimHidDevice* keyboardDevice_ = nullptr;
  SimHidDevice* bootDevice_ = nullptr;
  int restarts_ = 0;
  std::optional<TimerId> timer_;
};

}  // namespace r36
