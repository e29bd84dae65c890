#pragma once
// A firmware update of a device of bootloader variant 2, 3 or 4 in virtual time: the
// emulated device on the simulated bus, a FakeDevice of that variant as its device object,
// the updater, a window that records what the update shows and a main window that follows
// the updater.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/le_image.h"
#include "device/fake_hid.h"
#include "firmware/firmware_updater.h"
#include "firmware/image_header.h"
#include "firmware/update_rig.h"
#include "platform/sim/sim_bootloader_v2.h"
#include "platform/sim/sim_feature_bootloader.h"
#include "platform/sim/sim_hid_controller.h"
#include "platform/sim/sim_host.h"
#include "support/fake_main_window.h"

namespace r36::test {

inline constexpr const char* VARIANT_IDENTITY = "Fake(Variant)-Board";
inline constexpr std::uint16_t OLD_VERSION = 0x0010;
inline constexpr std::uint16_t NEW_VERSION = 0x0023;
inline constexpr std::uint8_t ENTER_REPORT_ID = 4;
inline constexpr std::uint8_t PACKET_REPORT_ID = 5;

inline std::uint16_t Sum16(std::span<const std::uint8_t> bytes) {
  unsigned sum = 0;
  for (std::uint8_t b : bytes) sum += b;
  return static_cast<std::uint16_t>(sum);
}

// The first and one past the last byte a variant flashes, for an image made by VariantImage.
struct FlashRange {
  std::uint32_t Begin;
  std::uint32_t End;
};

// The end of the images the tests flash for variants 3 and 4 lies inside a 128-byte page,
// so that the page count of the erase must be rounded up.
inline FlashRange RangeOfVariant(int variant) {
  if (variant == 2) return {V2_FLASH_BASE, V2_FLASH_END};
  const std::uint32_t base = LayoutOfVariant(variant)->Base;
  return {base, base + 0x1001};
}

// A 64 KiB flash image of `version` for `variant`, erased outside the range it flashes.
inline std::vector<std::uint8_t> VariantImage(int variant, std::uint16_t version) {
  std::vector<std::uint8_t> image(FLASH_IMAGE_SIZE, FLASH_FILL_BYTE);
  const FlashRange range = RangeOfVariant(variant);
  for (std::uint32_t at = range.Begin; at < range.End; ++at) image[at] = static_cast<std::uint8_t>(at * 13 + version);
  if (variant == 2) {
    PutU16(image, VIRTUAL_V2_VERSION_AT, version);
  } else {
    WriteImageHeader(variant, VARIANT_IDENTITY, version, range.End - 1, image);
  }
  return image;
}

class VariantRig {
 public:
  // The device of `variant` running a program of `version`; 0 starts it in its bootloader.
  explicit VariantRig(int variant, std::uint16_t version = OLD_VERSION) {
    Window.Updater = &Updater;
    Device.Variant = variant;
    Device.EnterReportId = ENTER_REPORT_ID;
    Device.PacketReportId = PACKET_REPORT_ID;
    Device.Identity = VARIANT_IDENTITY;
    if (variant == 2) {
      auto device = std::make_unique<SimBootloaderV2>(Host, Controller, FAKE_VID, FAKE_PID, version);
      V2 = device.get();
      Target = std::move(device);
    } else {
      const SimFeatureDeviceIds ids{variant, FAKE_VID, FAKE_PID, ENTER_REPORT_ID, PACKET_REPORT_ID};
      auto device = std::make_unique<SimFeatureBootloader>(Host, Controller, ids, VARIANT_IDENTITY, version);
      Feature = device.get();
      Target = std::move(device);
    }
    Controller.OnDeviceData = [this](HidDevice& device, std::uint8_t id, std::span<const std::uint8_t> data) {
      if (!Device.HandleInputReport(device, id, data)) Updater.HandleBootloaderReport(device, id, data);
    };
    Controller.OnDeviceChange = [this] {
      Device.Refresh();
      Updater.BootloaderDeviceChange();
    };
    Controller.DeviceChange();
    Host.processEvents(10);
  }
  ~VariantRig() { Target.reset(); }

  // Offers `image` as the device's built-in firmware, its name stating `version` and the
  // image's sum, and runs the update without asking.
  int Flash(const std::vector<std::uint8_t>& image, int version) {
    Image = image;
    Device.BuiltInFirmwareName = "variant.hex";
    Device.BuiltInFirmwareImage = Image.data();
    Device.BuiltInFirmwareSize = FLASH_IMAGE_SIZE - 1;
    const int sum = Sum16(Image);
    Device.ParseName = [version, sum](const std::string&, int& parsedVersion, int& parsedSum) {
      parsedVersion = version;
      parsedSum = sum;
      return true;
    };
    return Updater.RunFirmwareUpdate(Device, nullptr, {.BuiltIn = true});
  }

  // The device the packets go to: the device itself for variants 3 and 4, the bootloader
  // device for variant 2 (null before it showed up).
  SimHidDevice* PacketDevice() { return Feature != nullptr ? &Feature->Device() : V2->BootDevice(); }
  int Transfers() {
    int count = 0;
    for (const SimHidDevice* device : Controller.Devices()) count += Controller.TransferCount(*device);
    return count;
  }
  const std::vector<int>& Statuses() const { return Ui.Progress.Statuses; }

  SimHost Host;
  SimHidController Controller{Host};
  RecordingUpdateWindow Ui;
  FakeMainWindow Window;
  FirmwareUpdater Updater{Host, Controller, Window, Ui};
  FakeDevice Device{Host, Controller, Window};
  std::unique_ptr<SimBootTarget> Target;
  SimFeatureBootloader* Feature = nullptr;
  SimBootloaderV2* V2 = nullptr;
  std::vector<std::uint8_t> Image;
};

}  // namespace r36::test
