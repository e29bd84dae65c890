/*
 * Shows one VirtualFeatureBootloader as a single simulated device whose description depends on the
 * program version. A nonzero version gives the application collection, and 0 gives the bootloader
 * collection. Every feature write in either state goes through SetFeature. A restart request there
 * unplugs device_ and later shows the same device again, rebuilt from what the flash now holds.
 */
#include "platform/sim/sim_feature_bootloader.h"

namespace r36 {

namespace {

constexpr std::uint16_t APPLICATION_USAGE_PAGE = 0xFF00;
constexpr std::uint16_t APPLICATION_USAGE = 0x0001;

}  // namespace

SimFeatureBootloader::SimFeatureBootloader(Host& host, SimHidController& controller, const SimFeatureDeviceIds& ids,
                                           const std::string& identity, std::uint16_t version)
    : SimBootTarget(host, controller),
      ids_(ids),
      bootloader_(ids.Variant, identity, version, ids.EnterReportId, ids.PacketReportId) {
  // device_ is still null here, so Show plugs in a new device.
  Show(device_, Description(bootloader_.ProgramVersion()));
}

SimDeviceDescription SimFeatureBootloader::Description(std::uint16_t version) {
  SimDeviceDescription description;
  if (version != 0) {
    description.Attributes = HidAttributes{ids_.VendorId, ids_.ProductId, version};
    description.Caps = HidCaps{APPLICATION_USAGE, APPLICATION_USAGE_PAGE, 0, 0, FEATURE_PACKET_SIZE};
    description.FeatureIds = {ids_.EnterReportId, ids_.PacketReportId};
    description.ProductName = u"Feature device (virtual)";
    description.OnGetFeature = [this](std::span<std::uint8_t> buffer) { return bootloader_.GetFeature(buffer); };
  } else {
    // BootloaderDescription declares only ids 5 and 6, so the variant's enter and packet ids are
    // added for the controller to let them through.
    description = BootloaderDescription(ids_.Variant, ids_.ProductId, ids_.VendorId);
    description.FeatureIds.push_back(ids_.EnterReportId);
    description.FeatureIds.push_back(ids_.PacketReportId);
    // The collection answers its identity report itself; packets go to the bootloader.
    description.OnGetFeature = [this, identity = description.OnGetFeature](std::span<std::uint8_t> buffer) {
      if (buffer.size() == FEATURE_PACKET_SIZE && buffer[0] == ids_.PacketReportId) {
        return bootloader_.GetFeature(buffer);
      }
      return identity && identity(buffer);
    };
  }
  description.OnSetFeature = [this](std::span<const std::uint8_t> report) { return SetFeature(report); };
  return description;
}

// The emulator's answer is returned even when this report asked for a restart. The restart itself
// only starts RestartGoneMs later.
bool SimFeatureBootloader::SetFeature(std::span<const std::uint8_t> report) {
  const bool taken = bootloader_.SetFeature(report);
  if (bootloader_.RestartRequested) {
    bootloader_.RestartRequested = false;
    ScheduleRestart([this] { controller_.Unplug(*device_); },
                    [this] {
                      // The reset comes before ProgramVersion is read, so the description reflects
                      // the flash after the update.
                      bootloader_.Reset();
                      Show(device_, Description(bootloader_.ProgramVersion()));
                    });
  }
  return taken;
}

}  // namespace r36
