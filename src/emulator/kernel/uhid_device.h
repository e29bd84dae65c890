#pragma once
// One HID device that this process is to the kernel through /dev/uhid: created with its
// ids and report descriptor, fed input reports, asked for output and feature reports.
// Closing the file removes the device, as unplugging would.

#include <linux/uhid.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace r36 {

struct UhidIdentity {
  std::string Name;  // HID_NAME
  std::string Phys;  // HID_PHYS
  std::string Uniq;  // HID_UNIQ
  std::uint16_t Bus = 0;
  std::uint32_t Vendor = 0;
  std::uint32_t Product = 0;
  std::uint32_t Version = 0;
};

class UhidDevice {
 public:
  UhidDevice() = default;
  ~UhidDevice() { Destroy(); }
  UhidDevice(const UhidDevice&) = delete;
  UhidDevice& operator=(const UhidDevice&) = delete;

  // Opens /dev/uhid and creates the device; false with `error` set when that failed.
  bool Create(const UhidIdentity& identity, std::span<const std::uint8_t> descriptor, std::string& error);
  // The device leaves the kernel: open hidraw files hang up.
  void Destroy();
  bool Created() const { return fd_ >= 0; }
  // The fd to watch for events; -1 while there is no device.
  int Fd() const { return fd_; }

  // The next event, without waiting; nullopt when none is waiting or the device is gone.
  std::optional<uhid_event> ReadEvent();
  bool SendInput(std::span<const std::uint8_t> report);
  void ReplyGetReport(std::uint32_t id, int error, std::span<const std::uint8_t> data);
  void ReplySetReport(std::uint32_t id, int error);

 private:
  bool Write(const uhid_event& event);

  int fd_ = -1;
};

}  // namespace r36
