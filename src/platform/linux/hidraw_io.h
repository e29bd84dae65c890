#pragma once
// Transfers on the file descriptors of hidraw and usbfs nodes. Every call returns within a
// bounded time: reads never wait, a write waits until its deadline, ioctls carry the
// kernel's own time-outs.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace r36 {

// True for an error that says the device behind a node has gone (unplugged, driver unbound).
bool IsDeviceGoneError(int error);

// Writes `bytes` with one write() to a non-blocking fd, waiting for the fd to become
// writable until timeoutMs have passed. Answers the bytes written, or -1 with `error` set
// (ETIMEDOUT when the deadline passed).
int WriteWithDeadline(int fd, std::span<const std::uint8_t> bytes, int timeoutMs, int& error);

struct PendingReports {
  std::vector<std::vector<std::uint8_t>> Reports;
  // The fd hung up or failed: the device has gone.
  bool Gone = false;
};

// Reads the reports already waiting on a non-blocking fd without waiting for more: at most
// maxReports, each cut to maxLength bytes.
PendingReports ReadPendingReports(int fd, std::size_t maxReports, std::size_t maxLength);

// HIDIOCGFEATURE / HIDIOCSFEATURE with the report id in buffer[0]. Answer the ioctl's
// result (bytes transferred), or -1 with `error` set.
int GetFeatureReport(int fd, std::span<std::uint8_t> buffer, int& error);
int SetFeatureReport(int fd, std::span<const std::uint8_t> buffer, int& error);

// The report descriptor through HIDIOCGRDESC; empty on failure.
std::vector<std::uint8_t> ReadReportDescriptorFromNode(int fd);

// String descriptor `index` (US English) by a GET_DESCRIPTOR request to the device through
// its usbfs node ("/dev/bus/usb/001/005"), so that the device sees the request. Nullopt
// with `error` set on failure.
std::optional<std::string> ReadUsbStringDescriptor(const std::string& usbNode, int index, int& error);

}  // namespace r36
