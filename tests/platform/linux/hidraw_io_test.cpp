/*
 * Exercises the low-level hidraw helpers without umockdev. A SOCK_SEQPACKET socket pair keeps
 * report boundaries the way a hidraw node does, and its non-blocking node end lets
 * ReadPendingReports and WriteWithDeadline be driven from one thread. A pseudo-terminal supplies
 * the EIO a removed device gives. Invalid descriptors and oversized or empty buffers check that
 * the helpers report errors through their error out-parameter and a -1 or empty result.
 */
#include "platform/linux/hidraw_io.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

namespace r36 {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A socket pair that keeps message boundaries, as hidraw does for reports; the "node" end
// does not block.
class PacketPair {
 public:
  // On failure both ends become -1, so each test's ASSERT_GE on Node() stops it before any I/O.
  PacketPair() {
    if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, fds_) != 0) fds_[0] = fds_[1] = -1;
  }
  // CloseDevice skips an end a test already closed, so no descriptor is closed twice.
  ~PacketPair() {
    CloseDevice();
    if (fds_[0] >= 0) ::close(fds_[0]);
  }
  PacketPair(const PacketPair&) = delete;
  PacketPair& operator=(const PacketPair&) = delete;

  int Node() const { return fds_[0]; }
  int Device() const { return fds_[1]; }
  void Send(const Bytes& report) const {
    ASSERT_EQ(::send(fds_[1], report.data(), report.size(), 0), static_cast<ssize_t>(report.size()));
  }
  void CloseDevice() {
    if (fds_[1] >= 0) ::close(fds_[1]);
    // Reset to -1 so the destructor's CloseDevice does not close the number again.
    fds_[1] = -1;
  }
  // Fills the node's send buffer until a write would block.
  void FillNode() const {
    const Bytes chunk(512, 0x55);
    // Stops at the first send that fails, normally EAGAIN once the device end's receive queue is
    // full.
    while (::send(fds_[0], chunk.data(), chunk.size(), MSG_DONTWAIT) > 0) {
    }
  }

 private:
  int fds_[2] = {-1, -1};
};

TEST(HidrawReadReports, KeepsReportBoundariesAndStopsWhenNothingWaits) {
  PacketPair pair;
  ASSERT_GE(pair.Node(), 0);
  pair.Send({9, 1, 2, 3});
  pair.Send({5, 7});
  pair.Send({9, 4, 5, 6, 7, 8, 9});

  // The second argument caps the reports taken per call: three wait and two come back, leaving the
  // third queued.
  const PendingReports first = ReadPendingReports(pair.Node(), 2, 64);
  EXPECT_EQ(first.Reports, (std::vector<Bytes>{{9, 1, 2, 3}, {5, 7}}));
  EXPECT_FALSE(first.Gone);

  // The rest waits for the next call; a longer report is cut to the buffer.
  const PendingReports second = ReadPendingReports(pair.Node(), 10, 4);
  // With a 4-byte buffer the 7-byte report keeps its first 4 bytes; the seqpacket socket discards
  // the rest, which is why the next call finds nothing.
  EXPECT_EQ(second.Reports, (std::vector<Bytes>{{9, 4, 5, 6}}));
  EXPECT_FALSE(second.Gone);

  EXPECT_TRUE(ReadPendingReports(pair.Node(), 10, 64).Reports.empty());
}

TEST(HidrawReadReports, HangUpMeansGoneAfterTheReportsBeforeIt) {
  PacketPair pair;
  ASSERT_GE(pair.Node(), 0);
  pair.Send({9, 1});
  pair.CloseDevice();
  // The queued report is returned before the hang-up is seen, so data sent just before a removal
  // is not lost.
  const PendingReports pending = ReadPendingReports(pair.Node(), 10, 64);
  EXPECT_EQ(pending.Reports, (std::vector<Bytes>{{9, 1}}));
  EXPECT_TRUE(pending.Gone);
}

TEST(HidrawReadReports, InputErrorMeansGone) {
  // A terminal whose other side closed answers EIO, as hidraw does for a removed device.
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  ASSERT_GE(master, 0);
  ASSERT_EQ(::grantpt(master), 0);
  ASSERT_EQ(::unlockpt(master), 0);
  const int node = ::open(::ptsname(master), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(node, 0);
  // An empty queue gives EAGAIN, which must not be read as removal.
  EXPECT_FALSE(ReadPendingReports(node, 10, 64).Gone) << "nothing waiting is not gone";
  ::close(master);
  EXPECT_TRUE(ReadPendingReports(node, 10, 64).Gone);
  ::close(node);
}

TEST(HidrawWrite, WritesTheWholeReportAtOnce) {
  PacketPair pair;
  ASSERT_GE(pair.Node(), 0);
  const Bytes report = {9, 0xAA, 0xBB, 0xCC};
  int error = 0;
  EXPECT_EQ(WriteWithDeadline(pair.Node(), report, 1000, error), 4);
  Bytes received(16);
  // One recv returning exactly 4 bytes shows the report went out as a single message.
  const ssize_t n = ::recv(pair.Device(), received.data(), received.size(), MSG_DONTWAIT);
  ASSERT_EQ(n, 4);
  received.resize(4);
  EXPECT_EQ(received, report);
}

TEST(HidrawWrite, FailsWhenTheDeviceTakesNothingUntilTheDeadline) {
  PacketPair pair;
  ASSERT_GE(pair.Node(), 0);
  pair.FillNode();
  int error = 0;
  // The full queue never drains, so after the 20 ms deadline the call gives -1 with ETIMEDOUT.
  EXPECT_EQ(WriteWithDeadline(pair.Node(), Bytes{9, 1, 2}, 20, error), -1);
  EXPECT_EQ(error, ETIMEDOUT);
}

TEST(HidrawWrite, WaitsForTheDeviceToTakeTheReport) {
  PacketPair pair;
  ASSERT_GE(pair.Node(), 0);
  pair.FillNode();
  // The device side drains its queue a little later, as a device busy for a moment would.
  std::thread device([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    Bytes buffer(1024);
    while (::recv(pair.Device(), buffer.data(), buffer.size(), MSG_DONTWAIT) > 0) {
    }
  });
  int error = 0;
  // The 10 s deadline is far above the thread's 30 ms delay, so the write only fails if waiting
  // does not work.
  const int written = WriteWithDeadline(pair.Node(), Bytes{9, 1, 2}, 10000, error);
  // Joined before the check so the thread never outlives the pair it reads from.
  device.join();
  EXPECT_EQ(written, 3) << "errno " << error;
}

TEST(HidrawWrite, ErrorOtherThanBusyFailsAtOnce) {
  int error = 0;
  // EBADF comes back as is rather than as ETIMEDOUT, showing only a busy device is waited on.
  EXPECT_EQ(WriteWithDeadline(-1, Bytes{9, 1}, 1000, error), -1);
  EXPECT_EQ(error, EBADF);
}

TEST(HidrawFeature, RejectsBuffersTheIoctlCannotCarry) {
  int error = 0;
  Bytes empty;
  EXPECT_EQ(GetFeatureReport(0, empty, error), -1);
  EXPECT_EQ(error, EINVAL);
  error = 0;
  // 1 << 14 is one past the largest size the ioctl number's 14-bit size field can encode.
  Bytes huge(1u << 14, 0);
  EXPECT_EQ(SetFeatureReport(0, huge, error), -1);
  EXPECT_EQ(error, EINVAL);
}

TEST(HidrawStringDescriptorRead, FailsWithoutAUsbNode) {
  int error = 0;
  EXPECT_FALSE(ReadUsbStringDescriptor("", 1, error).has_value());
  EXPECT_EQ(error, EINVAL);
  // Index 256 does not fit the one-byte string index, so even an openable path is refused with
  // EINVAL.
  EXPECT_FALSE(ReadUsbStringDescriptor("/dev/null", 256, error).has_value());
  EXPECT_EQ(error, EINVAL);
}

}  // namespace
}  // namespace r36
