/*
 * Wraps one /dev/uhid file descriptor, where fd_ of -1 means no device. Create opens the file and
 * sends UHID_CREATE2 with the identity and descriptor, and Destroy sends UHID_DESTROY and closes
 * it. ReadEvent takes the kernel's requests without blocking. SendInput and the two Reply methods
 * send events back. Every event goes through Write as one whole uhid_event.
 */
#include "emulator/kernel/uhid_device.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace r36 {

namespace {

// The text is cut to N-1 bytes and always terminated, so a text of N or more bytes keeps its first
// N-1.
template <std::size_t N>
void CopyText(__u8 (&field)[N], const std::string& text) {
  const std::size_t length = std::min(text.size(), N - 1);
  std::memcpy(field, text.data(), length);
  field[length] = '\0';
}

}  // namespace

bool UhidDevice::Create(const UhidIdentity& identity, std::span<const std::uint8_t> descriptor, std::string& error) {
  // Destroy runs first, so a second Create replaces the old device instead of keeping its
  // descriptor open.
  Destroy();
  // rd_data holds at most HID_MAX_DESCRIPTOR_SIZE bytes, and an empty descriptor is refused too.
  if (descriptor.empty() || descriptor.size() > HID_MAX_DESCRIPTOR_SIZE) {
    error = "report descriptor of " + std::to_string(descriptor.size()) + " bytes";
    return false;
  }
  // Non-blocking, so ReadEvent gives nullopt as soon as the queue is empty instead of waiting.
  fd_ = ::open("/dev/uhid", O_RDWR | O_NONBLOCK | O_CLOEXEC);
  if (fd_ < 0) {
    error = std::string("/dev/uhid: ") + std::strerror(errno);
    return false;
  }
  uhid_event event{};
  event.type = UHID_CREATE2;
  uhid_create2_req& create = event.u.create2;
  CopyText(create.name, identity.Name);
  CopyText(create.phys, identity.Phys);
  CopyText(create.uniq, identity.Uniq);
  create.rd_size = static_cast<__u16>(descriptor.size());
  create.bus = identity.Bus;
  create.vendor = identity.Vendor;
  create.product = identity.Product;
  create.version = identity.Version;
  std::copy(descriptor.begin(), descriptor.end(), create.rd_data);
  if (!Write(event)) {
    error = std::string("UHID_CREATE2: ") + std::strerror(errno);
    // The half-made device is removed, and fd_ goes back to -1.
    Destroy();
    return false;
  }
  return true;
}

void UhidDevice::Destroy() {
  if (fd_ < 0) return;
  uhid_event event{};
  event.type = UHID_DESTROY;
  Write(event);
  ::close(fd_);
  fd_ = -1;
}

std::optional<uhid_event> UhidDevice::ReadEvent() {
  if (fd_ < 0) return std::nullopt;
  uhid_event event{};
  for (;;) {
    // A read interrupted by a signal is retried; an empty queue or end of file gives nullopt.
    const ssize_t n = ::read(fd_, &event, sizeof event);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return std::nullopt;
    return event;
  }
}

bool UhidDevice::SendInput(std::span<const std::uint8_t> report) {
  // Reports larger than UHID_DATA_MAX are refused rather than cut.
  if (fd_ < 0 || report.size() > UHID_DATA_MAX) return false;
  uhid_event event{};
  event.type = UHID_INPUT2;
  event.u.input2.size = static_cast<__u16>(report.size());
  std::copy(report.begin(), report.end(), event.u.input2.data);
  return Write(event);
}

// There is no fd check here because Write returns false when fd_ is -1. Data beyond UHID_DATA_MAX
// is cut.
void UhidDevice::ReplyGetReport(std::uint32_t id, int error, std::span<const std::uint8_t> data) {
  uhid_event event{};
  event.type = UHID_GET_REPORT_REPLY;
  event.u.get_report_reply.id = id;
  event.u.get_report_reply.err = static_cast<__u16>(error);
  const std::size_t size = std::min<std::size_t>(data.size(), UHID_DATA_MAX);
  event.u.get_report_reply.size = static_cast<__u16>(size);
  std::copy_n(data.begin(), size, event.u.get_report_reply.data);
  Write(event);
}

void UhidDevice::ReplySetReport(std::uint32_t id, int error) {
  uhid_event event{};
  event.type = UHID_SET_REPORT_REPLY;
  event.u.set_report_reply.id = id;
  event.u.set_report_reply.err = static_cast<__u16>(error);
  Write(event);
}

bool UhidDevice::Write(const uhid_event& event) {
  if (fd_ < 0) return false;
  for (;;) {
    // uhid takes each event in one write of the whole structure.
    const ssize_t n = ::write(fd_, &event, sizeof event);
    if (n < 0 && errno == EINTR) continue;
    // A short write counts as a failure.
    return n == static_cast<ssize_t>(sizeof event);
  }
}

}  // namespace r36
