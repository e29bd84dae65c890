#pragma once
// `TClassDeviceLightTest`, the device class of the light test device (light_test_protocol.h):
// it takes part in light synchronisation in the zones the device names, sends every frame
// and every heartbeat to it, and has no pages, profiles or firmware. Only the virtual devices
// and the tests create it; it is not among the classes offered for real hardware.

#include <cstdint>
#include <filesystem>

#include "device/class_device.h"

namespace r36 {

class TClassDeviceLightTest : public TClassDevice {
 public:
  TClassDeviceLightTest(Host& host, HidController& controller, MainWindowServices& window,
                        const std::filesystem::path& configFolder);

  void OnConnected() override;
  std::uint8_t TickReportId() override;
  std::uint8_t CommandReportId() override { return 0; }
  bool IsMyDevice(HidDevice& device) override;
  void ApplyLightSyncFrame(const LightSyncSettings* settings, int confirmed, int preview) override;
  bool SupportsLightSync() override { return true; }
  bool IsMouse() override { return false; }
  bool HasDpi() override { return false; }
  bool HasReportRate() override { return false; }
  void DeleteSettingsFiles() override {}
  std::string DeviceImageFile() override { return {}; }
  std::u16string DisplayName() override { return u"Light test device"; }
  std::uint32_t LightSyncZones() override { return zones_; }
  std::uint16_t MinFirmwareVersion() override { return 0; }
  std::uint16_t MaxFirmwareVersion() override { return 0xFFFF; }
  std::string ProfileFileExtension() override { return {}; }
  std::u16string ProfileFileDescription() override { return {}; }
  bool AutoSwitchEnabled(int) override { return false; }
  void SetAutoSwitch(int, bool) override {}
  bool SupportsFirmwareUpdate() override { return false; }
  int BootloaderVariant() override { return 0; }
  std::string FirmwareFilePattern() override { return {}; }
  std::string FirmwareIdentity() override { return {}; }
  bool ParseFirmwareFileName(const std::string&, int&, int&) override { return false; }

 private:
  // Read from the device when it connects.
  std::uint32_t zones_ = 0;
};

}  // namespace r36
