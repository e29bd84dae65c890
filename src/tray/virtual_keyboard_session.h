#pragma once
// The virtual keyboard of `r36plus --virtual`: its memory kept in a state file between runs,
// plugged into a simulated HID controller on the program's event loop, and optionally
// driven from a control pipe whose lines make it act by itself ("key 129", "unplug",
// "plug", "gmode on", ...) or write its state file ("save"). On request a light test
// device joins it, for trying light synchronisation without lighting hardware.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "base/host.h"
#include "base/result.h"
#include "device/device_ids.h"
#include "emulator/virtual_light_device.h"
#include "emulator/virtual_r36.h"
#include "platform/sim/sim_hid_controller.h"
#include "platform/sim/sim_virtual_r36.h"

namespace r36 {

class VirtualKeyboardSession {
 public:
  // Reads the state file when it exists (a damaged one is an error naming it).
  // With `ids` the keyboard presents itself under them instead of the build's.
  static Result<std::unique_ptr<VirtualKeyboardSession>> Open(Host& host, std::filesystem::path stateFile,
                                                              std::optional<UsbId> ids = std::nullopt);
  ~VirtualKeyboardSession();

  SimHidController& Controller() { return controller_; }
  VirtualR36& Keyboard() { return keyboard_; }
  // Creates the pipe when it does not exist and reads lines from it on the event loop.
  Status ListenOn(const std::filesystem::path& pipe);
  Status Save() const;
  // Plugs in a light test device of the keyboard's and the mouse's zones; every frame it
  // receives is added as a line to `record`.
  void AddLightDevice(std::filesystem::path record);

 private:
  VirtualKeyboardSession(Host& host, std::filesystem::path stateFile);
  void ReadPipe();
  void HandleLine(const std::string& line);

  Host& host_;
  std::filesystem::path stateFile_;
  VirtualR36 keyboard_;
  SimHidController controller_;
  std::unique_ptr<SimVirtualR36> plugged_;
  std::unique_ptr<VirtualLightDevice> light_;
  std::filesystem::path lightRecord_;
  int pipeFd_ = -1;
  std::optional<WatchId> watch_;
  std::string pending_;
};

}  // namespace r36
