/*
 * Describes the virtual light device as a simulated HID device whose output and feature handlers
 * pass each report on to the given device object.
 */
#include "platform/sim/sim_light_device.h"

namespace r36 {

SimDeviceDescription VirtualLightDescription(VirtualLightDevice& device) {
  SimDeviceDescription description;
  description.Attributes = HidAttributes{LIGHT_TEST_VID, LIGHT_TEST_PID, 0x0100};
  description.Caps =
      HidCaps{LIGHT_TEST_USAGE, LIGHT_TEST_USAGE, 0, LIGHT_TEST_FRAME_REPORT_SIZE, LIGHT_TEST_FEATURE_REPORT_SIZE};
  description.OutputIds = {LIGHT_TEST_FRAME_REPORT_ID};
  description.FeatureIds = {LIGHT_TEST_TICK_REPORT_ID, LIGHT_TEST_ZONES_REPORT_ID};
  description.ProductName = u"Light test device (virtual)";
  // The device is captured by reference, so it must outlive every copy of these handlers.
  description.OnOutput = [&device](std::span<const std::uint8_t> report) {
    device.HandleOutput(report);
    // Always returns an empty optional, because HandleOutput yields nothing to pass back.
    return std::optional<std::array<std::uint8_t, 63>>();
  };
  description.OnGetFeature = [&device](std::span<std::uint8_t> report) { return device.GetFeature(report); };
  description.OnSetFeature = [&device](std::span<const std::uint8_t> report) { return device.SetFeature(report); };
  return description;
}

}  // namespace r36
