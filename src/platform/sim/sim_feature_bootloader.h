#pragma once
// A device of bootloader variant 3 or 4 on the simulated bus. Running a program it shows the
// ids of its device class with 135-byte feature reports; without a valid program it shows
// its bootloader collection (BootloaderDescription), which names the device class it belongs to.
// Either way the feature reports reach its emulated bootloader, and after BL_END it goes
// away and comes back running what its flash now holds.

#include <cstdint>
#include <span>
#include <string>

#include "emulator/virtual_feature_bootloader.h"
#include "platform/sim/sim_boot_target.h"

namespace r36 {

struct SimFeatureDeviceIds {
  int Variant = 3;
  std::uint16_t VendorId = 0;
  std::uint16_t ProductId = 0;
  std::uint8_t EnterReportId = 0;
  std::uint8_t PacketReportId = 0;
};

class SimFeatureBootloader : public SimBootTarget {
 public:
  // Plugs the device in, running a program of `version` that names `identity`; version 0
  // starts it in its bootloader.
  SimFeatureBootloader(Host& host, SimHidController& controller, const SimFeatureDeviceIds& ids,
                       const std::string& identity, std::uint16_t version);

  SimHidDevice& Device() { return *device_; }
  VirtualFeatureBootloader& Bootloader() { return bootloader_; }
  VariantBootFaults& Faults() override { return bootloader_.Faults; }
  std::span<const std::uint8_t> Flash() const override { return bootloader_.Flash(); }

 private:
  SimDeviceDescription Description(std::uint16_t version);
  bool SetFeature(std::span<const std::uint8_t> report);

  SimFeatureDeviceIds ids_;
  VirtualFeatureBootloader bootloader_;
  SimHidDevice* device_ = nullptr;
};

}  // namespace r36
