/*
 * Owns every simulated device and carries its transfers. A write passes BeginTransfer, the length
 * and id checks and the device's OnOutput. ScheduleReply then applies the reply faults and Deliver
 * starts a Host timer. Each device's handle_, drawn from nextHandle_, changes on check-out,
 * check-in and removal, and a delivery whose handle no longer matches is dropped. Device changes
 * are posted through the Host and check alive_ before calling out.
 */
#include "platform/sim/sim_hid_controller.h"

#include <algorithm>

namespace r36 {

namespace {

constexpr std::uint32_t FRAME_MS = 1;

// An empty list declares nothing and so lets every id through.
bool Declared(const std::vector<std::uint8_t>& ids, std::uint8_t id) {
  return ids.empty() || std::find(ids.begin(), ids.end(), id) != ids.end();
}

// Counts a fault counter down; true when it was still running.
bool Consume(int& counter) {
  if (counter <= 0) return false;
  --counter;
  return true;
}

}  // namespace

SimHidController::SimHidController(Host& host) : host_(host) {}

SimHidController::~SimHidController() {
  for (const TimerId id : pending_) host_.stopTimer(id);
}

SimHidDevice& SimHidController::Plug(SimDeviceDescription description) {
  devices_.push_back(std::make_unique<SimHidDevice>(*this, std::move(description)));
  PostDeviceChange();
  return *devices_.back();
}

void SimHidController::Unplug(SimHidDevice& device) {
  if (!device.present_) return;
  device.present_ = false;
  // stale_ is set only when someone held the device at removal. PluggedIn then stays false until
  // CheckIn, even across PlugBackIn.
  device.stale_ = device.checkedOut_;
  device.handle_ = nextHandle_++;
  PostDeviceChange();
}

void SimHidController::PlugBackIn(SimHidDevice& device) {
  // The handle and stale_ are left as Unplug set them, so an old holder stays cut off.
  if (device.present_) return;
  device.present_ = true;
  PostDeviceChange();
}

void SimHidController::SendInput(SimHidDevice& device, std::uint8_t reportId, std::span<const std::uint8_t> data) {
  if (!device.PluggedIn()) return;
  Deliver(device, FRAME_MS, reportId, std::vector<std::uint8_t>(data.begin(), data.end()));
}

std::vector<SimHidDevice*> SimHidController::Devices() const {
  std::vector<SimHidDevice*> all;
  for (const auto& device : devices_) all.push_back(device.get());
  return all;
}

void SimHidController::DeviceChange() { PostDeviceChange(); }

// Takes the first present device that is not checked out and that the predicate accepts, with a
// fresh handle. Devices the predicate plugs in are appended and still visited, because the size is
// read on every pass.
HidDevice* SimHidController::CheckOutByCallback(const std::function<bool(HidDevice&)>& predicate) {
  // By index: the predicate may plug in further devices.
  for (std::size_t i = 0; i < devices_.size(); ++i) {
    SimHidDevice& device = *devices_[i];
    if (!device.present_ || device.checkedOut_ || !predicate(device)) continue;
    // The predicate may have unplugged it or checked it out through a nested call.
    if (!device.present_ || device.checkedOut_) continue;
    device.checkedOut_ = true;
    device.handle_ = nextHandle_++;
    return &device;
  }
  return nullptr;
}

// The caller's pointer is set to null even when it matches no device. A match also clears stale_,
// which makes a device that came back usable again.
void SimHidController::CheckIn(HidDevice*& device) {
  for (const auto& own : devices_) {
    if (own.get() != device) continue;
    own->checkedOut_ = false;
    own->stale_ = false;
    own->handle_ = nextHandle_++;
  }
  device = nullptr;
}

bool SimHidController::BeginTransfer(SimHidDevice& device) {
  ++device.transfers_;
  if (!device.PluggedIn()) return false;
  int& unplugAt = device.faults_.UnplugAtTransfer;
  if (unplugAt > 0 && --unplugAt == 0) {
    Unplug(device);
    return false;
  }
  return true;
}

int SimHidController::Write(SimHidDevice& device, std::span<const std::uint8_t> report) {
  // A write needs a check-out and a report exactly OutputReportByteLength long. It returns that
  // length whether or not a reply follows.
  if (!BeginTransfer(device) || !device.checkedOut_) return -1;
  const SimDeviceDescription& description = device.description_;
  if (report.empty() || report.size() != description.Caps.OutputReportByteLength) return -1;
  if (!Declared(description.OutputIds, report[0]) || !description.OnOutput) return -1;
  if (auto reply = description.OnOutput(report)) ScheduleReply(device, *reply);
  return static_cast<int>(report.size());
}

bool SimHidController::BeginFeatureTransfer(SimHidDevice& device, std::span<const std::uint8_t> buffer) {
  // Feature reports are reached without checking the device out, as a check-out
  // predicate does.
  if (!BeginTransfer(device)) return false;
  if (buffer.empty() || !Declared(device.description_.FeatureIds, buffer[0])) return false;
  // FailNextFeatures is used up only by transfers that passed the plug and id checks.
  return !Consume(device.faults_.FailNextFeatures);
}

bool SimHidController::GetFeature(SimHidDevice& device, std::span<std::uint8_t> buffer) {
  if (!BeginFeatureTransfer(device, buffer) || !device.description_.OnGetFeature) return false;
  return device.description_.OnGetFeature(buffer);
}

bool SimHidController::SetFeature(SimHidDevice& device, std::span<const std::uint8_t> buffer) {
  if (!BeginFeatureTransfer(device, buffer) || !device.description_.OnSetFeature) return false;
  return device.description_.OnSetFeature(buffer);
}

void SimHidController::ScheduleReply(SimHidDevice& device, std::array<std::uint8_t, 63> reply) {
  SimFaults& faults = device.faults_;
  // Every counter counts the replies, so a dropped reply uses up a corruption too.
  const bool drop = Consume(faults.DropNextReplies);
  if (Consume(faults.CorruptNextReplies))
    std::for_each(reply.begin() + 1, reply.end(), [](std::uint8_t& b) { b = static_cast<std::uint8_t>(~b); });
  if (Consume(faults.WrongCommandNextReplies)) reply[0] ^= 0x80;
  if (drop) return;
  // The input report carries as many data bytes as the device declares.
  const std::uint16_t inputLength = device.description_.Caps.InputReportByteLength;
  // The data excludes the report id byte. A length of 64 gives all 63 reply bytes, and shorter
  // lengths truncate them. A declared length of 0 or 1 falls back to 63 bytes, and lengths over 64
  // leave the extra bytes zero.
  std::vector<std::uint8_t> data(inputLength > 1 ? inputLength - 1u : reply.size());
  std::copy_n(reply.begin(), std::min(data.size(), reply.size()), data.begin());
  Deliver(device, FRAME_MS + faults.DelayMs, device.description_.ReplyReportId, std::move(data));
}

void SimHidController::Deliver(SimHidDevice& device, std::uint32_t delayMs, std::uint8_t reportId,
                               std::vector<std::uint8_t> data) {
  // The id is shared through a pointer because the callback needs the id that startTimer returns
  // only after the callback was built.
  auto timer = std::make_shared<TimerId>(0);
  const std::uint64_t handle = device.handle_;
  *timer = host_.startTimer(delayMs, [this, timer, &device, handle, reportId, data = std::move(data)] {
    host_.stopTimer(*timer);
    // Leaving pending_ means the destructor will not stop this timer again.
    pending_.erase(*timer);
    // The report is dropped when the device was checked out, checked in or unplugged since
    // scheduling. It is also dropped when the device is stale or no longer held, or when no
    // listener is set.
    if (device.handle_ != handle || !device.PluggedIn() || !device.checkedOut_ || !OnDeviceData) return;
    OnDeviceData(device, reportId, data);
  });
  pending_.insert(*timer);
}

void SimHidController::PostDeviceChange() {
  // The weak pointer expires once the controller and its alive_ are destroyed, so a change posted
  // before then does nothing.
  host_.post([this, alive = std::weak_ptr<bool>(alive_)] {
    if (alive.expired() || !OnDeviceChange) return;
    OnDeviceChange();
  });
}

}  // namespace r36
