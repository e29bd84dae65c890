#pragma once
// One top-level application collection of a hidraw node, as a HidDevice. The collections
// of one node share its fd; the HidrawController opens it on check-out and routes the
// input reports read from it to the collection that declares their id.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "device/hid.h"
#include "platform/linux/hidraw_node.h"

namespace r36 {

class HidrawController;

class HidrawDevice : public HidDevice {
 public:
  // Writes that the device does not take within this time fail.
  static constexpr int WRITE_TIMEOUT_MS = 1000;

  HidrawDevice(HidrawController& controller, std::shared_ptr<HidrawNode> node, std::size_t collection);

  bool PluggedIn() const override { return node_->Present; }
  bool CheckedOut() const override { return checkedOut_; }
  HidAttributes Attributes() const override { return node_->Record.Attributes; }
  HidCaps Caps() const override;
  std::optional<std::vector<std::uint8_t>> DeclaredReportIds(HidReportType type) const override;
  std::u16string ProductName() const override { return node_->Record.ProductName; }
  int BusNumber() const override { return node_->Record.BusNumber; }
  std::optional<std::string> StringDescriptor(int index) override;
  int Write(std::span<const std::uint8_t> report) override;
  bool GetFeature(std::span<std::uint8_t> buffer) override;
  bool SetFeature(std::span<const std::uint8_t> buffer) override;
  // flock() on the node's fd: every process that opens the node shares the lock.
  bool TryLockTransactions() override;
  void UnlockTransactions() override;

  const std::string& NodePath() const { return node_->Record.Node; }

 private:
  friend class HidrawController;

  // Null when the node's report descriptor could not be read or parsed.
  const HidCollectionCaps* Collection() const;
  // Runs a feature transfer on the node's fd, or on a briefly opened one when no
  // collection of the node is checked out (devices are told apart by feature reports
  // before they are checked out). Answers the transfer's result, -1 on failure.
  int FeatureTransfer(const std::function<int(int fd, int& error)>& transfer);
  void Failed(int error);

  HidrawController& controller_;
  std::shared_ptr<HidrawNode> node_;
  std::size_t collection_;
  bool checkedOut_ = false;
};

}  // namespace r36
