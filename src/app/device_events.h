#pragma once
// The traffic between the main window and its devices that the window does not steer:
// input reports (a receiver's raw input, the device objects, the bootloader), the host
// actions the keys ask for (launching a program, typing a text) and the heartbeat.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>

#include "app/shell_platform.h"
#include "base/host.h"
#include "device/device_table.h"
#include "device/hid.h"
#include "device/main_window_services.h"
#include "device/raw_input.h"
#include "firmware/firmware_updater.h"

namespace r36 {

inline constexpr std::uint32_t HEARTBEAT_MS = 10000;
inline constexpr std::uint32_t HEARTBEAT_POSTPONED_MS = 1000;

class DeviceEvents {
 public:
  // `window` receives the host actions of raw input; while `busy` holds (or a skin event
  // is being handled) the heartbeat waits.
  DeviceEvents(Host& host, HidController& controller, ShellPlatform& platform, DeviceTable& devices,
               FirmwareUpdater& updater, MainWindowServices& window, std::function<bool()> busy);
  DeviceEvents(const DeviceEvents&) = delete;
  DeviceEvents& operator=(const DeviceEvents&) = delete;

  // Starts listening to the raw input of receivers.
  void ListenToRawInput();
  // A receiver reports keys of the devices it serves through a collection of its own; it is
  // checked out while it is there, and given back when it went away.
  void CheckOutRawInputSource();
  // Gives back the receiver's collection.
  void Release();
  void HandleDeviceData(HidDevice& device, std::uint8_t reportId, std::span<const std::uint8_t> data);
  // Launches the program or types the text of `device`'s key given in `code`.
  void HandleHostAction(TClassDevice& device, std::uint8_t code);

  // Sends device `index` (every device for an index outside the table) its heartbeat and
  // starts the interval again.
  void SendHeartbeat(int index);
  void StartHeartbeat(std::uint32_t intervalMs);
  void StopHeartbeat();
  bool HeartbeatRunning() const { return heartbeat_.has_value(); }
  std::uint32_t HeartbeatInterval() const { return heartbeatInterval_; }

 private:
  bool HandleRawInputReport(HidDevice& device, std::uint8_t reportId, std::span<const std::uint8_t> data);
  void OnHeartbeatTimer();

  Host& host_;
  HidController& controller_;
  ShellPlatform& platform_;
  DeviceTable& devices_;
  FirmwareUpdater& updater_;
  MainWindowServices& window_;
  std::function<bool()> busy_;
  TWmInput rawInput_;
  // The receiver collection whose reports are raw input, checked out while it is there.
  HidDevice* rawSource_ = nullptr;
  std::optional<TimerId> heartbeat_;
  std::uint32_t heartbeatInterval_ = HEARTBEAT_MS;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace r36
