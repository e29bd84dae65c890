/*
 * Wraps the system calls used on hidraw and usbfs fds and hands errno back through an
 * out-parameter, so callers can test it with IsDeviceGoneError afterwards. Waiting happens only
 * through poll up to a fixed deadline or through the kernel's own time-outs. ScopedFd closes the
 * usbfs fd on every return path.
 */
#include "platform/linux/hidraw_io.h"

#include <fcntl.h>
#include <linux/hidraw.h>
#include <linux/usbdevice_fs.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <time.h>
#include <unistd.h>

#include <array>
#include <cerrno>

#include "platform/linux/hidraw_reports.h"

namespace r36 {

namespace {

// The size field of the feature ioctls has 14 bits.
constexpr std::size_t MAX_FEATURE_LENGTH = (1u << _IOC_SIZEBITS) - 1;
constexpr unsigned USB_STRING_TIMEOUT_MS = 1000;
constexpr std::uint16_t USB_LANGUAGE_US_ENGLISH = 0x0409;

std::int64_t MonotonicMs() {
  timespec ts{};
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  // The monotonic clock is not moved by changes to the wall clock, so the write deadline cannot
  // jump.
  return static_cast<std::int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

class ScopedFd {
 public:
  explicit ScopedFd(int fd) : fd_(fd) {}
  ~ScopedFd() {
    if (fd_ >= 0) ::close(fd_);
  }
  ScopedFd(const ScopedFd&) = delete;
  ScopedFd& operator=(const ScopedFd&) = delete;
  int Get() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

bool IsDeviceGoneError(int error) { return error == ENODEV || error == EIO || error == ENXIO || error == ESHUTDOWN; }

int WriteWithDeadline(int fd, std::span<const std::uint8_t> bytes, int timeoutMs, int& error) {
  // The deadline is fixed once, so every retry shares one budget: with timeoutMs 1000 and a first
  // poll that returns after 600 ms, the next wait is at most about 400 ms.
  const std::int64_t deadline = MonotonicMs() + timeoutMs;
  for (;;) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written >= 0) return static_cast<int>(written);
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) {
      error = errno;
      return -1;
    }
    const std::int64_t left = deadline - MonotonicMs();
    if (left <= 0) {
      error = ETIMEDOUT;
      return -1;
    }
    pollfd pfd{fd, POLLOUT, 0};
    // After an interrupted or timed-out poll the loop tries the write again, and the deadline
    // check then answers ETIMEDOUT once the time is used up.
    if (::poll(&pfd, 1, static_cast<int>(left)) < 0 && errno != EINTR) {
      error = errno;
      return -1;
    }
    // A hang-up shows in the next write's error.
  }
}

PendingReports ReadPendingReports(int fd, std::size_t maxReports, std::size_t maxLength) {
  PendingReports pending;
  // One buffer of maxLength bytes is reused, and each read takes one report, cut to the buffer's
  // size.
  std::vector<std::uint8_t> buffer(maxLength);
  while (pending.Reports.size() < maxReports) {
    const ssize_t n = ::read(fd, buffer.data(), buffer.size());
    if (n > 0) {
      pending.Reports.emplace_back(buffer.begin(), buffer.begin() + n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
    // End of file or any other error: a watched fd would report it again at once, so the
    // node counts as gone rather than being read in a loop.
    pending.Gone = true;
    break;
  }
  return pending;
}

int GetFeatureReport(int fd, std::span<std::uint8_t> buffer, int& error) {
  // The length is encoded in the ioctl number itself, so a buffer longer than that field can hold
  // is refused with EINVAL.
  if (buffer.empty() || buffer.size() > MAX_FEATURE_LENGTH) {
    error = EINVAL;
    return -1;
  }
  const int result = ::ioctl(fd, HIDIOCGFEATURE(buffer.size()), buffer.data());
  if (result < 0) error = errno;
  return result;
}

int SetFeatureReport(int fd, std::span<const std::uint8_t> buffer, int& error) {
  if (buffer.empty() || buffer.size() > MAX_FEATURE_LENGTH) {
    error = EINVAL;
    return -1;
  }
  // The ioctl takes a non-const pointer, so the const span is first copied into a writable vector.
  std::vector<std::uint8_t> copy(buffer.begin(), buffer.end());
  const int result = ::ioctl(fd, HIDIOCSFEATURE(copy.size()), copy.data());
  if (result < 0) error = errno;
  return result;
}

std::vector<std::uint8_t> ReadReportDescriptorFromNode(int fd) {
  int size = 0;
  // Sizes above HID_MAX_DESCRIPTOR_SIZE would not fit the fixed array in hidraw_report_descriptor,
  // so they count as unreadable.
  if (::ioctl(fd, HIDIOCGRDESCSIZE, &size) < 0 || size <= 0 || size > HID_MAX_DESCRIPTOR_SIZE) return {};
  hidraw_report_descriptor descriptor{};
  descriptor.size = static_cast<__u32>(size);
  if (::ioctl(fd, HIDIOCGRDESC, &descriptor) < 0) return {};
  return std::vector<std::uint8_t>(descriptor.value, descriptor.value + size);
}

std::optional<std::string> ReadUsbStringDescriptor(const std::string& usbNode, int index, int& error) {
  if (index < 0 || index > 0xFF || usbNode.empty()) {
    error = EINVAL;
    return std::nullopt;
  }
  const ScopedFd fd(::open(usbNode.c_str(), O_RDWR | O_CLOEXEC));
  if (fd.Get() < 0) {
    error = errno;
    return std::nullopt;
  }
  std::array<std::uint8_t, 255> buffer{};
  usbdevfs_ctrltransfer transfer{};
  transfer.bRequestType = 0x80;  // device to host, standard, device
  transfer.bRequest = 6;         // GET_DESCRIPTOR
  // The high byte 3 is the USB string descriptor type and the low byte is the index; the check
  // above keeps the index within one byte.
  transfer.wValue = static_cast<__u16>((3 << 8) | index);
  transfer.wIndex = USB_LANGUAGE_US_ENGLISH;
  transfer.wLength = static_cast<__u16>(buffer.size());
  transfer.timeout = USB_STRING_TIMEOUT_MS;
  transfer.data = buffer.data();
  const int received = ::ioctl(fd.Get(), USBDEVFS_CONTROL, &transfer);
  if (received < 0) {
    error = errno;
    return std::nullopt;
  }
  // Only the bytes actually received are parsed, and a reply the parser rejects sets EPROTO.
  auto text = ParseUsbStringDescriptor(std::span(buffer).first(static_cast<std::size_t>(received)));
  if (!text) error = EPROTO;
  return text;
}

}  // namespace r36
