#pragma once
// The device side of an emulated hidraw node. The node is a pty, so what the program writes
// arrives here as a byte stream; a thread of its own cuts it into output reports of a fixed
// size and hands each to a handler. Input reports go back as one write each: the report id,
// then the data. The owner's mutex guards its device state and the writes to the node.

#include <umockdev.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <thread>
#include <vector>

namespace r36::test {

class EmulatedNode {
 public:
  using ReportHandler = std::function<void(std::span<const std::uint8_t> report)>;

  // `onReport` runs on the node's thread with `mutex` held.
  EmulatedNode(int deviceFd, std::size_t reportSize, std::mutex& mutex, ReportHandler onReport);
  ~EmulatedNode();
  EmulatedNode(const EmulatedNode&) = delete;
  EmulatedNode& operator=(const EmulatedNode&) = delete;

  void Start();
  // No more reports are taken once this returns.
  void Stop();

  // Writes one input report; the caller holds the mutex.
  void SendLocked(std::uint8_t reportId, std::span<const std::uint8_t> data) const;

 private:
  void Run();
  void Cut(std::vector<std::uint8_t>& pending);

  const int fd_;
  const int stop_;
  const std::size_t reportSize_;
  std::mutex& mutex_;
  ReportHandler onReport_;
  std::thread thread_;
};

// The `length` bytes an ioctl's argument points to, in the caller's memory (written back
// when the ioctl completes); nullopt with `error` set when they cannot be reached.
std::optional<std::span<std::uint8_t>> IoctlBuffer(UMockdevIoctlData* argument, std::size_t length, int& error);

}  // namespace r36::test
