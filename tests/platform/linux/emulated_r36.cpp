/*
 * Connects a VirtualR36 to its node. Output reports come in on the EmulatedNode thread and feature
 * reads come in through Ioctl. Both reach the keyboard under mutex_ and bump atomic counters the
 * tests read.
 */
#include "emulated_r36.h"

#include <linux/hidraw.h>
#include <sys/ioctl.h>

#include <cerrno>

#include "device/settings_header.h"
#include "drivers/r36/r36_protocol.h"

namespace r36::test {

EmulatedR36::EmulatedR36(int deviceFd)
    : node_(deviceFd, VIRTUAL_R36_OUTPUT_SIZE, mutex_,
            [this](std::span<const std::uint8_t> report) { OnReport(report); }) {}

void EmulatedR36::Send(const VirtualR36Reply& data) {
  std::lock_guard lock(mutex_);
  node_.SendLocked(R36_COMMAND_REPORT_ID, data);
}

void EmulatedR36::OnReport(std::span<const std::uint8_t> report) {
  ++outputs_;
  // Byte 1 is the command and bytes 2 and 3 a little-endian address. For example, 0x10, 0x00 is
  // address 16, counted when below SETTINGS_HEADER_SIZE.
  if (report[1] == READ && (report[2] | report[3] << 8) < static_cast<int>(SETTINGS_HEADER_SIZE)) ++headerReadCommands_;
  if (const auto reply = keyboard_.HandleOutput(report)) node_.SendLocked(R36_COMMAND_REPORT_ID, *reply);
}

int EmulatedR36::Ioctl(unsigned long request, UMockdevIoctlData* argument, int& error) {
  const std::size_t length = _IOC_SIZE(request);
  // Only feature reads of the request's own length are served; feature sets and all other requests
  // get ENOTTY.
  if (request != static_cast<unsigned long>(HIDIOCGFEATURE(length)) || length == 0) {
    error = ENOTTY;
    return -1;
  }
  const auto buffer = IoctlBuffer(argument, length, error);
  if (!buffer) return -1;
  std::lock_guard lock(mutex_);
  // Counted before the keyboard answers, so refused reads count too.
  ++featureReads_;
  if (!keyboard_.GetFeature(*buffer)) {
    error = EPIPE;
    return -1;
  }
  return static_cast<int>(length);
}

}  // namespace r36::test
