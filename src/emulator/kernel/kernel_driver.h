#pragma once
// What serve_keyboard.cpp needs of a transport that makes the virtual keyboard a device of
// the running kernel: put it on the bus, take it off, the fds to watch while it is there,
// and input reports to send. uhid_keyboard.* and usbip_keyboard.* are the two.

#include <cstdint>
#include <string>
#include <vector>

#include "emulator/kernel/kernel_keyboard.h"

namespace r36 {

class KernelDriver {
 public:
  virtual ~KernelDriver() = default;

  // The device arrives with `version` as its firmware version; false with `error` set.
  virtual bool Plug(std::uint16_t version, std::string& error) = 0;
  // The device leaves: the kernel removes its nodes, open files hang up.
  virtual void Unplug() = 0;
  virtual bool Plugged() const = 0;
  virtual std::vector<int> Fds() const = 0;
  // Handles what waits on `fd`: requests of the kernel, answered through the keyboard.
  virtual void OnReadable(int fd) = 0;
  virtual void Send(const KernelInput& input) = 0;
};

}  // namespace r36
