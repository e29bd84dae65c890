#pragma once
// HidController over simulated devices, on a Host's clock. Timing follows a full-speed
// USB device with 1 ms frames: a write is accepted at once and its reply arrives through
// OnDeviceData at the next frame boundary (at least 1 ms later) plus the device's
// SimFaults::DelayMs; feature accesses complete at once. Every event (device change,
// input data) comes from the Host, never from inside the call that caused it.

#include <cstdint>
#include <memory>
#include <set>
#include <span>
#include <vector>

#include "base/host.h"
#include "device/hid.h"
#include "platform/sim/sim_hid_device.h"

namespace r36 {

class SimHidController : public HidController {
 public:
  explicit SimHidController(Host& host);
  ~SimHidController() override;
  SimHidController(const SimHidController&) = delete;
  SimHidController& operator=(const SimHidController&) = delete;

  // Arrival; OnDeviceChange is posted. The device lives as long as the controller.
  SimHidDevice& Plug(SimDeviceDescription description);
  // Removal; OnDeviceChange is posted. Replies on their way are lost.
  void Unplug(SimHidDevice& device);
  // Arrival of an unplugged device; OnDeviceChange is posted. A holder that has not
  // checked it in since the removal must do so before it can be checked out again.
  void PlugBackIn(SimHidDevice& device);
  // A report the device sends by itself, delivered through OnDeviceData one frame later
  // if the device is still checked out then.
  void SendInput(SimHidDevice& device, std::uint8_t reportId, std::span<const std::uint8_t> data);
  SimFaults& Faults(SimHidDevice& device) { return device.faults_; }
  // Write, GetFeature and SetFeature calls the device received so far, whatever their outcome.
  int TransferCount(const SimHidDevice& device) const { return device.transfers_; }
  // The devices plugged in so far, in order of arrival, unplugged ones included.
  std::vector<SimHidDevice*> Devices() const;

  void DeviceChange() override;
  HidDevice* CheckOutByCallback(const std::function<bool(HidDevice&)>& predicate) override;
  void CheckIn(HidDevice*& device) override;

 private:
  friend class SimHidDevice;

  int Write(SimHidDevice& device, std::span<const std::uint8_t> report);
  bool GetFeature(SimHidDevice& device, std::span<std::uint8_t> buffer);
  bool SetFeature(SimHidDevice& device, std::span<const std::uint8_t> buffer);
  // Counts the transfer and applies UnplugAtTransfer; false when it cannot go ahead.
  bool BeginTransfer(SimHidDevice& device);
  bool BeginFeatureTransfer(SimHidDevice& device, std::span<const std::uint8_t> buffer);
  void ScheduleReply(SimHidDevice& device, std::array<std::uint8_t, 63> reply);
  void Deliver(SimHidDevice& device, std::uint32_t delayMs, std::uint8_t reportId, std::vector<std::uint8_t> data);
  void PostDeviceChange();

  Host& host_;
  std::vector<std::unique_ptr<SimHidDevice>> devices_;
  std::set<TimerId> pending_;
  std::uint64_t nextHandle_ = 1;
  // Posted calls cannot be withdrawn; they check that the controller still exists.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace r36
