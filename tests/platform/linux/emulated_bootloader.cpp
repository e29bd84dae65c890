/*
 * Puts one VirtualBootloaderV1 behind whichever hidraw node is attached. Output reports arrive on
 * the EmulatedNode's thread and go to OnReport. Feature sets arrive on the ioctl thread through
 * Ioctl. Both paths reach the bootloader under mutex_. OnReport passes a BL_END restart request on
 * by counting up an eventfd, which TakeRestart drains.
 */
#include "emulated_bootloader.h"

#include <linux/hidraw.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>

#include "firmware/bootloader_protocol.h"

namespace r36::test {

EmulatedBootloaderV1::EmulatedBootloaderV1(std::uint16_t programVersion)
    : bootloader_(programVersion), restart_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

EmulatedBootloaderV1::~EmulatedBootloaderV1() {
  Detach();
  ::close(restart_);
}

void EmulatedBootloaderV1::Attach(int deviceFd) {
  // Joins any previous node's thread first, so two threads never feed the same bootloader.
  Detach();
  auto node = std::make_unique<EmulatedNode>(deviceFd, V1_PACKET_SIZE, mutex_,
                                             [this](std::span<const std::uint8_t> report) { OnReport(report); });
  {
    std::lock_guard lock(mutex_);
    bootloader_.Reset();
    node_ = std::move(node);
  }
  node_->Start();
}

void EmulatedBootloaderV1::Detach() {
  // Stop runs without the mutex, because the node's thread takes that mutex for each report and is
  // joined here.
  if (node_) node_->Stop();
  std::lock_guard lock(mutex_);
  node_.reset();
}

bool EmulatedBootloaderV1::TakeRestart() {
  std::uint64_t count = 0;
  // An eventfd read returns the summed count and resets it to zero, so two BL_ENDs before a read
  // give a single true.
  return ::read(restart_, &count, sizeof count) == static_cast<ssize_t>(sizeof count) && count > 0;
}

void EmulatedBootloaderV1::OnReport(std::span<const std::uint8_t> report) {
  // Runs on the node's thread with mutex_ held, which SendLocked requires.
  if (const auto reply = bootloader_.HandleOutput(report)) node_->SendLocked(V1_REPORT_ID, *reply);
  if (!bootloader_.RestartRequested) return;
  bootloader_.RestartRequested = false;
  const std::uint64_t one = 1;
  [[maybe_unused]] const ssize_t n = ::write(restart_, &one, sizeof one);
}

int EmulatedBootloaderV1::Ioctl(unsigned long request, UMockdevIoctlData* argument, int& error) {
  const std::size_t length = _IOC_SIZE(request);
  // The request must match HIDIOCSFEATURE of its own encoded size. For example, a 65-byte set is
  // accepted only as HIDIOCSFEATURE(65).
  if (request != static_cast<unsigned long>(HIDIOCSFEATURE(length)) || length == 0) {
    error = ENOTTY;
    return -1;
  }
  const auto buffer = IoctlBuffer(argument, length, error);
  if (!buffer) return -1;
  std::lock_guard lock(mutex_);
  if (!node_) {
    error = ENODEV;
    return -1;
  }
  if (!bootloader_.SetFeature(*buffer)) {
    error = EPIPE;
    return -1;
  }
  return static_cast<int>(length);
}

}  // namespace r36::test
