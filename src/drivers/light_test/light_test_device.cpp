/*
 * Drives the light test device. It recognises the device by ids and usage, reads its zone bits
 * once on connecting, and sends each light-synchronisation frame as one output report.
 * LightSyncZones stays 0 unless OnConnected reads report 0x32. ApplyLightSyncFrame acts only while
 * the device is alive and Usable, and leaves to Pace whether a given frame is written.
 */
#include "drivers/light_test/light_test_device.h"

#include <algorithm>
#include <array>

#include "base/le_image.h"
#include "device/light_sync_settings.h"
#include "drivers/light_test/light_test_protocol.h"

namespace r36 {

// The frame copies LIGHT_SYNC_SETTINGS_SIZE bytes into room sized LIGHT_TEST_SETTINGS_SIZE, so the
// two must agree.
static_assert(LIGHT_TEST_SETTINGS_SIZE == LIGHT_SYNC_SETTINGS_SIZE);

TClassDeviceLightTest::TClassDeviceLightTest(Host& host, HidController& controller, MainWindowServices& window,
                                             const std::filesystem::path&)
    : TClassDevice(host, controller, window, LIGHT_TEST_VID, LIGHT_TEST_PID) {}

bool TClassDeviceLightTest::IsMyDevice(HidDevice& device) {
  const HidAttributes ids = device.Attributes();
  const HidCaps caps = device.Caps();
  return ids.VendorId == LIGHT_TEST_VID && ids.ProductId == LIGHT_TEST_PID && caps.UsagePage == LIGHT_TEST_USAGE &&
         caps.Usage == LIGHT_TEST_USAGE;
}

void TClassDeviceLightTest::OnConnected() {
  // Four bytes (the report's 5 less its id byte) hold the u32 zone bits.
  std::array<std::uint8_t, LIGHT_TEST_FEATURE_REPORT_SIZE - 1> zones{};
  // A failed read leaves zero zones.
  zones_ = GetFeatureReport(LIGHT_TEST_ZONES_REPORT_ID, zones) ? GetU32(zones, 0) : 0;
  Initialised = IsAlive();
}

std::uint8_t TClassDeviceLightTest::TickReportId() { return LIGHT_TEST_TICK_REPORT_ID; }

void TClassDeviceLightTest::ApplyLightSyncFrame(const LightSyncSettings* settings, int confirmed, int preview) {
  if (!IsAlive() || !Usable) return;
  std::array<std::uint8_t, LIGHT_TEST_FRAME_REPORT_SIZE> report{};
  report[0] = LIGHT_TEST_FRAME_REPORT_ID;
  // Null settings send a stop frame: the flag is 0 and the settings bytes stay zero.
  report[1] = settings != nullptr ? 1 : 0;
  // Only the low 8 bits of confirmed and preview are sent.
  report[2] = static_cast<std::uint8_t>(confirmed);
  report[3] = static_cast<std::uint8_t>(preview);
  if (settings != nullptr)
    std::copy_n(settings->Bytes.begin(), LIGHT_SYNC_SETTINGS_SIZE, report.begin() + 1 + LIGHT_TEST_FRAME_HEADER);
  if (Pace(Generation)) Device->Write(report);
  // The tick is recorded even when Pace declines the write.
  LastIoTick = host_.tickMs();
}

}  // namespace r36
