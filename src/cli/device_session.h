#pragma once
// The keyboard for one r36ctl run: the event loop, the HID controller, the R36 device
// object and the simple main-window services a command line needs. With --virtual the
// keyboard is the virtual one, whose memory lives in a state file between runs; otherwise
// the keyboards on the hidraw nodes of this machine.

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>

#include "base/result.h"
#include "cli/cli_context.h"
#include "device/main_window_services.h"
#include "drivers/ids_files.h"
#include "drivers/r36/keyboard_r36.h"
#include "drivers/unconfigured_devices.h"
#include "emulator/virtual_r36.h"
#include "firmware/firmware_updater.h"
#include "platform/linux/hidraw_controller.h"
#include "platform/linux/poll_host.h"
#include "platform/sim/sim_hid_controller.h"
#include "platform/sim/sim_virtual_r36.h"

namespace r36::cli {

class DeviceSession : public MainWindowServices {
 public:
  // Opens the virtual keyboard with its state file, or the hidraw backend.
  static Result<std::unique_ptr<DeviceSession>> Open(const CliContext& context);
  ~DeviceSession() override;

  // Finds the keyboard and runs the connection work (read back, adopt, rewrite when
  // repaired). False when no keyboard is there.
  bool Connect();
  // Keeps the virtual keyboard's memory for the next run.
  Status Close();

  PollHost& Loop() { return host_; }
  TClassDeviceR36& Keyboard() { return *keyboard_; }
  bool IsVirtual() const { return sim_ != nullptr; }
  // The virtual keyboard and its simulated controller; only with --virtual.
  SimHidController& Simulation() { return *sim_; }
  VirtualR36& VirtualKeyboard() { return *virtual_; }
  SimHidDevice* VirtualDevice() { return virtualDevice_ ? &virtualDevice_->KeyboardDevice() : nullptr; }
  // The firmware updater, created with the window it reports to on first use.
  FirmwareUpdater& Updater(FirmwareUpdateWindow& ui);
  // The hidraw nodes; empty with --virtual.
  std::vector<HidNodeInfo> Nodes() const;
  // The ids of the build and the ids files.
  const DeviceIdsRegistry& Ids() const { return *ids_; }
  // Keyboards recognised by their collections under ids no file gives; on hidraw also those
  // this user may not open.
  std::vector<UnconfiguredDevice> Unconfigured();

  // Called for every report the keyboard sends and every arrival or removal.
  std::function<void(std::uint8_t reportId, std::span<const std::uint8_t> data)> OnReport;
  std::function<void(RefreshResult refreshResult)> OnDeviceChanged;
  std::function<void(std::uint32_t wParam)> OnHostAction;

  // MainWindowServices.
  void SetUiEnabled(bool enabled) override;
  void PostHostAction(std::uint32_t wParam) override;
  bool FirmwareUpdateRunning() const override { return updater_ && updater_->UpdateRunning(); }
  const TClassDevice* FirmwareUpdateTarget() const override { return updater_ ? updater_->Target() : nullptr; }
  bool FlashingRuns() const override { return updater_ && updater_->Flashing(); }
  bool MainWindowVisible() const override { return false; }
  void ShowErrorMessage(const std::u16string& text) override;
  int DeviceIndex(const TClassDevice* device) const override { return device == keyboard_.get() ? 0 : -1; }

 private:
  DeviceSession() = default;
  void Attach(const CliContext& context, std::unique_ptr<HidController> controller);

  PollHost host_;
  std::unique_ptr<HidController> controller_;
  SimHidController* sim_ = nullptr;
  HidrawController* hidraw_ = nullptr;
  std::filesystem::path stateFile_;
  std::unique_ptr<VirtualR36> virtual_;
  std::unique_ptr<SimVirtualR36> virtualDevice_;
  std::unique_ptr<DeviceIdsRegistry> ids_;
  std::unique_ptr<TClassDeviceR36> keyboard_;
  std::unique_ptr<FirmwareUpdater> updater_;
  int uiDisableDepth_ = 0;
};

// The ids files r36ctl reads: the package's data folder, /etc/r36plus/, the configuration folder.
std::vector<std::filesystem::path> CliIdsFiles(const CliContext& context);

// Every class's ids; a refused line of an ids file is said on standard error.
DeviceIdsRegistry LoadCliDeviceIds(const CliContext& context);

// Says UnconfiguredHint of every keyboard known only by its collections, a line each on
// `out`; false when there is none.
bool TellUnconfigured(DeviceSession& session, std::ostream& out);

// The state file of --virtual: the one given, else "virtual-keyboard.bin" in the config folder.
std::filesystem::path VirtualStateFile(const CliContext& context);

}  // namespace r36::cli
