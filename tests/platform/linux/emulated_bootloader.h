#pragma once
// The keyboard's bootloader collection behind the device side of its own hidraw node:
// output reports 5 go to the virtual bootloader, its replies come back as input reports 5,
// and the feature reports 6 of the unlock arrive through the node's ioctl handler. BL_END
// makes RestartFd() readable; the owner then takes the device away and brings it back,
// and the flash outlives that: Attach() puts the same bootloader behind the new node.

#include <umockdev.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "emulated_node.h"
#include "emulator/virtual_bootloader_v1.h"
#include "emulator/virtual_r36_descriptors.h"

namespace r36::test {

// The bootloader collection (emulator/virtual_r36_descriptors.h).
inline const std::vector<std::uint8_t> BOOTLOADER_DESCRIPTOR(VIRTUAL_BOOT_DESCRIPTOR.begin(),
                                                             VIRTUAL_BOOT_DESCRIPTOR.end());

class EmulatedBootloaderV1 {
 public:
  // A flash that holds a program of `programVersion`.
  explicit EmulatedBootloaderV1(std::uint16_t programVersion);
  ~EmulatedBootloaderV1();
  EmulatedBootloaderV1(const EmulatedBootloaderV1&) = delete;
  EmulatedBootloaderV1& operator=(const EmulatedBootloaderV1&) = delete;

  // Answers on the node whose device side is `deviceFd`, after a restart as a new flashing
  // run (unlock and BL_INIT again).
  void Attach(int deviceFd);
  // The device has gone: no more answers, and ioctls fail as on an unplugged device.
  void Detach();

  // Readable after BL_END; TakeRestart() clears it and answers whether it was set.
  int RestartFd() const { return restart_; }
  bool TakeRestart();

  template <class F>
  auto With(F f) {
    std::lock_guard lock(mutex_);
    return f(bootloader_);
  }

  // The node's ioctls: feature report 6 goes to the bootloader, anything else is refused.
  int Ioctl(unsigned long request, UMockdevIoctlData* argument, int& error);

 private:
  void OnReport(std::span<const std::uint8_t> report);

  std::mutex mutex_;
  VirtualBootloaderV1 bootloader_;
  const int restart_;
  std::unique_ptr<EmulatedNode> node_;
};

}  // namespace r36::test
