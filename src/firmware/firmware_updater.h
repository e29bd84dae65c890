#pragma once
// The firmware update of the main window: which device is under update, whether an update
// runs and whether it is flashing (the device then refuses its own commands), the flash
// image, and the flow from choosing an image to running the device's bootloader.

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "base/host.h"
#include "device/class_device.h"
#include "device/hid.h"
#include "firmware/bootloader.h"
#include "firmware/flash_image.h"
#include "firmware/update_window.h"

namespace r36 {

// Results of RunFirmwareUpdate.
inline constexpr int UPDATE_FLASHED = 0;
inline constexpr int UPDATE_REFUSED = 1;
inline constexpr int UPDATE_DECLINED = 2;
inline constexpr int UPDATE_NO_FILE = -1;

// How RunFirmwareUpdate finds its image and whether it asks first.
struct FirmwareUpdateOptions {
  bool Confirm = false;  // ask before flashing (a chosen file is always asked about)
  bool BuiltIn = false;  // the device's built-in image instead of a file the user chooses
};

class FirmwareUpdater {
 public:
  FirmwareUpdater(Host& host, HidController& controller, MainWindowServices& window, FirmwareUpdateWindow& ui);
  ~FirmwareUpdater();
  FirmwareUpdater(const FirmwareUpdater&) = delete;
  FirmwareUpdater& operator=(const FirmwareUpdater&) = delete;

  // State the main window answers its devices with.
  bool UpdateRunning() const { return updateRunning_; }
  bool Flashing() const { return flashing_; }
  const TClassDevice* Target() const { return target_; }
  const FlashImageState& Image() const { return image_; }
  // Why the last RunFirmwareUpdate refused its image, in English; empty when it did not.
  const std::string& RefusalReason() const { return refusal_; }
  // The version the last checked image states, -1 when none was checked.
  int ImageVersion() const { return imageVersion_; }

  // Chooses, loads and checks an image for `device` and, when the user agrees (or is not
  // asked), flashes it. UPDATE_FLASHED when flashing ran (its outcome is the last status
  // shown), UPDATE_REFUSED on a bad image (after the error message), UPDATE_DECLINED when the
  // user answered no to the question (nothing more is shown), UPDATE_NO_FILE when no file was
  // chosen. Empty names stand for the default controls.
  int RunFirmwareUpdate(TClassDevice& device, ProgressEdit* progressEdit, FirmwareUpdateOptions options,
                        std::string progressBarName = {}, std::string stateCaptionName = {}, TSkin* page = nullptr);

  // Flashes the device under update from the flash image with bootloader `variant`.
  void RunBootloader(int variant, UpdateProgress& progress);
  // Every input report, after the device objects had their turn.
  void HandleBootloaderReport(HidDevice& device, std::uint8_t reportId, std::span<const std::uint8_t> data);
  // After every device refresh.
  void BootloaderDeviceChange();

 private:
  // Loads the chosen image; false when it is unusable for `device`. `version` receives the
  // version its name states.
  bool LoadImage(TClassDevice& device, const std::string& name, bool builtIn, int& version);
  bool Refuse(std::string reason);
  bool Confirmed(TClassDevice& device, int version);
  void Flash(TClassDevice& device, TSkin* page, const std::string& progressBarName,
             const std::string& stateCaptionName);

  Host& host_;
  HidController& controller_;
  MainWindowServices& window_;
  FirmwareUpdateWindow& ui_;
  std::unique_ptr<FlashImageState> imageStorage_ = std::make_unique<FlashImageState>();
  FlashImageState& image_ = *imageStorage_;
  TClassDevice* target_ = nullptr;
  bool updateRunning_ = false;
  bool flashing_ = false;
  std::string refusal_;
  int imageVersion_ = -1;
  Bootloader* running_ = nullptr;
};

// The name part of a path, as the firmware file names are matched.
std::string FirmwareFileNamePart(const std::string& name);

}  // namespace r36
