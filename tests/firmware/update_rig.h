#pragma once
// A firmware update against the virtual keyboard in virtual time: the keyboard with its
// bootloader collection on the simulated bus, the R36 device object, the updater and a
// window that records what the update shows.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "drivers/r36/keyboard_r36.h"
#include "firmware/firmware_updater.h"
#include "platform/sim/sim_hid_controller.h"
#include "platform/sim/sim_host.h"
#include "platform/sim/sim_virtual_r36.h"
#include "support/temp_folder.h"

namespace r36::test {

// Records the captions and the bar.
class RecordingProgress : public UpdateProgress {
 public:
  void ShowStatus(int textId) override { Statuses.push_back(textId); }
  void SetRange(int maximum) override { Maximum = maximum; }
  void SetPosition(int position) override { Position = position; }
  void Advance(int amount) override {
    Position += amount;
    ++Advances;
  }
  void SetToMaximum() override { Position = Maximum; }

  std::vector<int> Statuses;
  int Maximum = 0;
  int Position = 0;
  int Advances = 0;
};

class RecordingUpdateWindow : public FirmwareUpdateWindow {
 public:
  std::optional<std::filesystem::path> ChooseFirmwareFile(const std::u16string& filter) override {
    Filters.push_back(filter);
    return ChosenFile;
  }
  bool ConfirmUpdate(const std::u16string& question, const std::u16string&) override {
    Questions.push_back(question);
    return Agree;
  }
  void ShowFirmwareFileError(const std::u16string& text, const std::u16string&) override { Errors.push_back(text); }
  bool OtherDialogOpen() const override { return false; }
  UpdateProgress& BindProgress(TSkin*, const std::string& bar, const std::string& caption) override {
    BoundNames = bar + "|" + caption;
    Bound = true;
    return Progress;
  }
  void UnbindProgress() override { Bound = false; }

  std::optional<std::filesystem::path> ChosenFile;
  bool Agree = true;
  std::vector<std::u16string> Filters, Questions, Errors;
  std::string BoundNames;
  bool Bound = false;
  RecordingProgress Progress;
};

class UpdateRig : public MainWindowServices {
 public:
  explicit UpdateRig(std::uint16_t firmwareVersion = 0x0010) {
    Keyboard.FirmwareVersion = firmwareVersion;
    Virtual = std::make_unique<SimVirtualR36>(Host, Controller, Keyboard);
    R36 = std::make_unique<TClassDeviceR36>(Host, Controller, *this, Config.Path());
    Controller.OnDeviceData = [this](HidDevice& device, std::uint8_t id, std::span<const std::uint8_t> data) {
      if (!R36->HandleInputReport(device, id, data)) Updater.HandleBootloaderReport(device, id, data);
    };
    Controller.OnDeviceChange = [this] {
      R36->Refresh();
      Updater.BootloaderDeviceChange();
    };
    Controller.DeviceChange();
    Host.processEvents(10);
  }
  ~UpdateRig() override { R36.reset(); }

  int Transfers() const { return Controller.TransferCount(Virtual->BootDevice()); }

  void SetUiEnabled(bool enabled) override { UiDepth += enabled ? -1 : 1; }
  void PostHostAction(std::uint32_t) override {}
  bool FirmwareUpdateRunning() const override { return Updater.UpdateRunning(); }
  const TClassDevice* FirmwareUpdateTarget() const override { return Updater.Target(); }
  bool FlashingRuns() const override { return Updater.Flashing(); }
  bool MainWindowVisible() const override { return false; }
  void ShowErrorMessage(const std::u16string& text) override { Messages.push_back(text); }
  int DeviceIndex(const TClassDevice*) const override { return 0; }

  TempFolder Config;
  SimHost Host;
  SimHidController Controller{Host};
  VirtualR36 Keyboard;
  std::unique_ptr<SimVirtualR36> Virtual;
  RecordingUpdateWindow Ui;
  FirmwareUpdater Updater{Host, Controller, *this, Ui};
  std::unique_ptr<TClassDeviceR36> R36;
  int UiDepth = 0;
  std::vector<std::u16string> Messages;
};

}  // namespace r36::test
