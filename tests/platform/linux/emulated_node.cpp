/*
 * Runs a thread that polls the pty's device side together with a stop eventfd. The thread appends
 * what it reads to a local buffer and cuts it into reports of reportSize_ bytes. It calls the
 * handler for each report with the owner's mutex held. Stop signals the eventfd and joins the
 * thread, so no handler call is running once Stop returns. Input reports go out as a single write
 * each. IoctlBuffer gives the ioctl handlers a span over an argument's memory.
 */
#include "emulated_node.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace r36::test {

namespace {

// How long the thread waits before trying again while the program has no open file on
// the node (reading the pty's device side fails then).
constexpr int NO_READER_RETRY_MS = 5;

}  // namespace

EmulatedNode::EmulatedNode(int deviceFd, std::size_t reportSize, std::mutex& mutex, ReportHandler onReport)
    : fd_(deviceFd),
      stop_(::eventfd(0, EFD_CLOEXEC)),
      reportSize_(reportSize),
      mutex_(mutex),
      onReport_(std::move(onReport)) {}

EmulatedNode::~EmulatedNode() {
  Stop();
  ::close(stop_);
}

void EmulatedNode::Start() {
  // After Stop the thread is joined and no longer joinable, so Start can run a new one; a second
  // Start while it runs does nothing.
  if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
}

void EmulatedNode::Stop() {
  if (!thread_.joinable()) return;
  const std::uint64_t one = 1;
  // Any nonzero count makes stop_ readable, which ends Run at its next poll.
  [[maybe_unused]] const ssize_t n = ::write(stop_, &one, sizeof one);
  thread_.join();
}

void EmulatedNode::SendLocked(std::uint8_t reportId, std::span<const std::uint8_t> data) const {
  // For example, an id plus 3 data bytes become a 4-byte write laid out as id, d0, d1, d2.
  std::vector<std::uint8_t> report(1 + data.size());
  report[0] = reportId;
  std::copy(data.begin(), data.end(), report.begin() + 1);
  [[maybe_unused]] const ssize_t n = ::write(fd_, report.data(), report.size());
}

void EmulatedNode::Run() {
  std::vector<std::uint8_t> pending;
  for (;;) {
    pollfd fds[2] = {{fd_, POLLIN, 0}, {stop_, POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    // A signal on stop_ or an invalid fd_ ends the thread, and bytes of an unfinished report in
    // pending are dropped.
    if (fds[1].revents != 0 || (fds[0].revents & POLLNVAL) != 0) return;
    std::uint8_t chunk[256];
    // Without POLLIN, n is -1. This happens, for example, when only POLLHUP is set while no
    // program has the node open. The thread then waits NO_READER_RETRY_MS, woken early by stop_,
    // instead of spinning.
    const ssize_t n = (fds[0].revents & POLLIN) != 0 ? ::read(fd_, chunk, sizeof chunk) : -1;
    if (n <= 0) {
      ::poll(&fds[1], 1, NO_READER_RETRY_MS);
      continue;
    }
    // Reads need not line up with reports. For example, 100 bytes with reportSize_ 64 give one
    // report and leave 36 bytes pending.
    pending.insert(pending.end(), chunk, chunk + n);
    Cut(pending);
  }
}

void EmulatedNode::Cut(std::vector<std::uint8_t>& pending) {
  while (pending.size() >= reportSize_) {
    const std::vector<std::uint8_t> report(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(reportSize_));
    pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(reportSize_));
    // The lock is taken per report, so an ioctl can run between two reports cut from one read.
    std::lock_guard lock(mutex_);
    onReport_(report);
  }
}

std::optional<std::span<std::uint8_t>> IoctlBuffer(UMockdevIoctlData* argument, std::size_t length, int& error) {
  GError* gerror = nullptr;
  UMockdevIoctlData* buffer = umockdev_ioctl_data_resolve(argument, 0, length, &gerror);
  // The GError is only freed; a null buffer alone decides the EFAULT.
  if (gerror != nullptr) g_error_free(gerror);
  if (buffer == nullptr) {
    error = EFAULT;
    return std::nullopt;
  }
  // The argument keeps its resolved memory (and writes it back) until the ioctl completes.
  const std::span<std::uint8_t> bytes(buffer->data, length);
  g_object_unref(buffer);
  return bytes;
}

}  // namespace r36::test
