/*
 * The constructor sets up the controller so that each input report goes first to the R36 device
 * object, and only reports it does not handle reach the updater. Each device change refreshes the
 * device object and then informs the updater. It then raises one device change and processes
 * events, so the keyboard is already found when a test starts. Members are built in declaration
 * order, so Config, Host and Controller exist before the virtual keyboard, the updater and the
 * device object that use them.
 */
#pragma once
// A firmware update against the virtual keyboard in virtual time: the keyboard with its
// bootloader collection on the simulated bus, the R36 device object, the updater, a
// window that records what the update shows and a main window that follows the updater.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "drivers/r36/keyboard_r36.h"
#include "firmware/firmware_updater.h"
#include "platform/sim/sim_hid_controller.h"
#include "platform/sim/sim_host.h"
#include "platform/sim/sim_virtual_r36.h"
#include "support/fake_main_window.h"
#include "support/temp_folder.h"

namespace r36::test {

// Records the captions and the bar.
class RecordingProgress : public UpdateProgress {
 public:
  void ShowStatus(int textId) override { Statuses.push_back(textId); }
  void SetRange(int maximum) override { Maximum = maximum; }
  void SetPosition(int position) override { Position = position; }
  // Counts the calls separately from the distance moved, so a test can check how many steps the
  // bar took.
  void Advance(int amount) override {
    Position += amount;
    ++Advances;
  }
  // The bar jumps to the last range set, or to 0 if no range was set.
  void SetToMaximum() override { Position = Maximum; }

  std::vector<int> Statuses;
  int Maximum = 0;
  int Position = 0;
  int Advances = 0;
};

class RecordingUpdateWindow : public FirmwareUpdateWindow {
 public:
  // Keeps each filter offered. A ChosenFile left empty means that no file is chosen.
  std::optional<std::filesystem::path> ChooseFirmwareFile(const std::u16string& filter) override {
    Filters.push_back(filter);
    return ChosenFile;
  }
  // Keeps each question. The answer is whatever Agree holds, so updates go ahead unless a test
  // sets Agree to false.
  bool ConfirmUpdate(const std::u16string& question, const std::u16string&) override {
    Questions.push_back(question);
    return Agree;
  }
  void ShowFirmwareFileError(const std::u16string& text, const std::u16string&) override { Errors.push_back(text); }
  bool OtherDialogOpen() const override { return false; }
  // The bar and caption names are joined as "bar|caption", so one string check covers both names.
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

class UpdateRig {
 public:
  // The default version 0x0010 is below 0x0020, the version the tests count as up to date.
  explicit UpdateRig(std::uint16_t firmwareVersion = 0x0010) {
    // The main window is pointed at the updater so it can follow a running update.
    Window.Updater = &Updater;
    Keyboard.FirmwareVersion = firmwareVersion;
    Virtual = std::make_unique<SimVirtualR36>(Host, Controller, Keyboard);
    R36 = std::make_unique<TClassDeviceR36>(Host, Controller, Window, Config.Path());
    Controller.OnDeviceData = [this](HidDevice& device, std::uint8_t id, std::span<const std::uint8_t> data) {
      // HandleInputReport returns false for reports that are not its own, and only those go on to
      // the updater.
      if (!R36->HandleInputReport(device, id, data)) Updater.HandleBootloaderReport(device, id, data);
    };
    Controller.OnDeviceChange = [this] {
      R36->Refresh();
      Updater.BootloaderDeviceChange();
    };
    // A first change is raised by hand so the device object and the updater see the devices
    // already present.
    Controller.DeviceChange();
    Host.processEvents(10);
  }
  // The device object is destroyed before any other member.
  ~UpdateRig() { R36.reset(); }

  // Counts only the transfers made to the keyboard's bootloader device.
  int Transfers() const { return Controller.TransferCount(Virtual->BootDevice()); }

  TempFolder Config;
  SimHost Host;
  SimHidController Controller{Host};
  VirtualR36 Keyboard;
  std::unique_ptr<SimVirtualR36> Virtual;
  RecordingUpdateWindow Ui;
  FakeMainWindow Window;
  FirmwareUpdater Updater{Host, Controller, Window, Ui};
  std::unique_ptr<TClassDeviceR36> R36;
};

}  // namespace r36::test
