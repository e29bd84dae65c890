#pragma once
// The virtual keyboard behind the device side of its hidraw node: the output reports the
// program writes go to the keyboard, its replies come back as input reports 9, and
// umockdev's worker thread asks it for feature reports through the node's ioctl handler.

#include <umockdev.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

#include "emulated_node.h"
#include "emulator/virtual_r36.h"
#include "emulator/virtual_r36_descriptors.h"

namespace r36::test {

// The keyboard's vendor collection (emulator/virtual_r36_descriptors.h).
inline const std::vector<std::uint8_t> R36_DESCRIPTOR(VIRTUAL_R36_DESCRIPTOR.begin(), VIRTUAL_R36_DESCRIPTOR.end());

class EmulatedR36 {
 public:
  explicit EmulatedR36(int deviceFd);

  void Start() { node_.Start(); }
  // The keyboard unplugged: no more answers.
  void Stop() { node_.Stop(); }

  template <class F>
  auto With(F f) {
    std::lock_guard lock(mutex_);
    return f(keyboard_);
  }

  // A report the keyboard sends by itself.
  void Send(const VirtualR36Reply& data);

  int OutputReports() const { return outputs_; }
  int FeatureReads() const { return featureReads_; }
  // READ commands for the settings header's addresses.
  int HeaderReadCommands() const { return headerReadCommands_; }

  // The node's ioctls: feature report reads go to the keyboard, anything else is refused.
  int Ioctl(unsigned long request, UMockdevIoctlData* argument, int& error);

 private:
  void OnReport(std::span<const std::uint8_t> report);

  std::mutex mutex_;
  VirtualR36 keyboard_;
  std::atomic<int> outputs_ = 0;
  std::atomic<int> featureReads_ = 0;
  std::atomic<int> headerReadCommands_ = 0;
  // Last: its thread ends before the keyboard goes.
  EmulatedNode node_;
};

}  // namespace r36::test
