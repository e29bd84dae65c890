/*
 * Serves one collection of a hidraw node as a HidDevice. Caps and report ids come from the node's
 * parsed collections, while writes, feature transfers and locks use the node's fd. An errno that
 * says the device has gone goes to Failed, which has the controller mark the node gone and post a
 * device change.
 */
#include "platform/linux/hidraw_device.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "platform/linux/hidraw_controller.h"
#include "platform/linux/hidraw_io.h"
#include "platform/linux/hidraw_reports.h"

namespace r36 {

HidrawDevice::HidrawDevice(HidrawController& controller, std::shared_ptr<HidrawNode> node, std::size_t collection)
    : controller_(controller), node_(std::move(node)), collection_(collection) {}

const HidCollectionCaps* HidrawDevice::Collection() const {
  // collection_ can lie past the list when the descriptor could not be read or parsed, because the
  // controller still makes one device at index 0 for such a node.
  return collection_ < node_->Collections.size() ? &node_->Collections[collection_] : nullptr;
}

HidCaps HidrawDevice::Caps() const {
  HidCaps caps;
  if (const HidCollectionCaps* collection = Collection()) {
    caps.Usage = collection->Usage;
    caps.UsagePage = collection->UsagePage;
    caps.InputReportByteLength = collection->InputReportByteLength;
    caps.OutputReportByteLength = collection->OutputReportByteLength;
    caps.FeatureReportByteLength = collection->FeatureReportByteLength;
  }
  return caps;
}

std::optional<std::vector<std::uint8_t>> HidrawDevice::DeclaredReportIds(HidReportType type) const {
  const HidCollectionCaps* collection = Collection();
  if (collection == nullptr) return std::nullopt;
  switch (type) {
    case HidReportType::INPUT:
      return collection->InputReportIds;
    case HidReportType::OUTPUT:
      return collection->OutputReportIds;
    case HidReportType::FEATURE:
      return collection->FeatureReportIds;
  }
  return std::nullopt;
}

std::optional<std::string> HidrawDevice::StringDescriptor(int index) {
  if (!node_->Present) return std::nullopt;
  int error = 0;
  // The request goes to the usbfs node rather than the hidraw fd, so it does not depend on
  // check-out.
  auto text = ReadUsbStringDescriptor(node_->Record.UsbNode, index, error);
  if (!text) Failed(error);
  return text;
}

int HidrawDevice::Write(std::span<const std::uint8_t> report) {
  const HidCollectionCaps* collection = Collection();
  // Writes need the fd opened at check-out; unlike feature transfers, they never open a temporary
  // one.
  if (!checkedOut_ || !node_->Present || node_->Fd < 0 || collection == nullptr) return -1;
  if (!FitsOutputReport(*collection, report)) return -1;
  // The id byte goes to the kernel even when it is 0: hidraw drops it itself for devices
  // without report ids.
  int error = 0;
  const int written = WriteWithDeadline(node_->Fd, report, WRITE_TIMEOUT_MS, error);
  if (written < 0) Failed(error);
  // A short write counts as failure: 5 of 9 bytes answers -1, though Failed is not told because
  // there is no errno.
  return written == static_cast<int>(report.size()) ? written : -1;
}

bool HidrawDevice::GetFeature(std::span<std::uint8_t> buffer) {
  const HidCollectionCaps* collection = Collection();
  if (buffer.empty() || collection == nullptr || !DeclaresReportId(collection->FeatureReportIds, buffer[0]))
    return false;
  const std::uint8_t reportId = buffer[0];
  const int result = FeatureTransfer([&](int fd, int& error) { return GetFeatureReport(fd, buffer, error); });
  // The id is checked again after the transfer because the kernel writes the answer into the same
  // buffer; a reply carrying another id counts as failure.
  return result > 0 && buffer[0] == reportId;
}

bool HidrawDevice::SetFeature(std::span<const std::uint8_t> buffer) {
  const HidCollectionCaps* collection = Collection();
  if (buffer.empty() || collection == nullptr || !DeclaresReportId(collection->FeatureReportIds, buffer[0]))
    return false;
  // Zero bytes transferred still counts as success here, whereas GetFeature needs a positive
  // result.
  return FeatureTransfer([&](int fd, int& error) { return SetFeatureReport(fd, buffer, error); }) >= 0;
}

bool HidrawDevice::TryLockTransactions() {
  if (node_->Fd < 0) return true;  // not checked out: nothing is sent on it
  for (;;) {
    if (::flock(node_->Fd, LOCK_EX | LOCK_NB) == 0) return true;
    // Another open fd already holds the lock.
    if (errno == EWOULDBLOCK) return false;
    // A node on a file system without locks cannot be shared safely, but must still work.
    if (errno != EINTR) return true;
  }
}

void HidrawDevice::UnlockTransactions() {
  if (node_->Fd >= 0) ::flock(node_->Fd, LOCK_UN);
}

int HidrawDevice::FeatureTransfer(const std::function<int(int fd, int& error)>& transfer) {
  if (!node_->Present) return -1;
  int fd = node_->Fd;
  int temporary = -1;
  if (fd < 0) {
    temporary = ::open(node_->Record.Node.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (temporary < 0) {
      node_->Record.AccessErrno = errno;
      Failed(errno);
      return -1;
    }
    fd = temporary;
  }
  int error = 0;
  const int result = transfer(fd, error);
  // The temporary fd is closed before Failed runs, so a gone device never leaves it open.
  if (temporary >= 0) ::close(temporary);
  if (result < 0) Failed(error);
  return result;
}

void HidrawDevice::Failed(int error) {
  // Other errors, such as timeouts or rejected requests, leave the node present.
  if (IsDeviceGoneError(error)) controller_.NodeGone(node_);
}

}  // namespace r36
