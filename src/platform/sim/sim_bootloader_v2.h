#pragma once
// A device of bootloader variant 2 on the simulated bus: the running program with the ids of
// its device class, and the separate bootloader device (BOOT_VID/BOOT_PID_2, usage page
// 0xFF32, 37-byte reports) it turns into when the entry descriptors are read. After the
// restart command the bootloader device goes away and the program comes back with the
// version its flash now holds, or the bootloader again when there is no program.

#include <cstdint>
#include <span>

#include "emulator/virtual_bootloader_v2.h"
#include "platform/sim/sim_boot_target.h"

namespace r36 {

class SimBootloaderV2 : public SimBootTarget {
 public:
  // Plugs the program in, or with version 0 the bootloader device.
  SimBootloaderV2(Host& host, SimHidController& controller, std::uint16_t vendorId, std::uint16_t productId,
                  std::uint16_t version);

  // Null until shown for the first time.
  SimHidDevice* ApplicationDevice() { return application_; }
  SimHidDevice* BootDevice() { return boot_; }
  VirtualBootloaderV2& Bootloader() { return bootloader_; }
  VariantBootFaults& Faults() override { return bootloader_.Faults; }
  std::span<const std::uint8_t> Flash() const override { return bootloader_.Flash(); }

  // Time from the last entry descriptor until the program is gone, and until the
  // bootloader device is there.
  std::uint32_t EnterGoneMs = 20;
  std::uint32_t EnterBackMs = 500;

 private:
  SimDeviceDescription ApplicationDescription(std::uint16_t version);
  SimDeviceDescription BootDescription();
  void Enter();
  // The program the flash holds, or the bootloader when there is none.
  void Start();

  std::uint16_t vendorId_;
  std::uint16_t productId_;
  VirtualBootloaderV2 bootloader_;
  SimHidDevice* application_ = nullptr;
  SimHidDevice* boot_ = nullptr;
};

}  // namespace r36
