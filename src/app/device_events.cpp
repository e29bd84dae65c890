// Input reports from the devices, the host actions their keys ask for, and the heartbeat.

#include "app/device_events.h"

#include "base/fixed_text.h"
#include "device/profile_data.h"
#include "skin/skin_event_depth.h"

namespace r36 {

namespace {

// When this bit is set in a host action code, the key's send text is typed. When it is clear, the
// key's launch path is opened. For example, 0x45 types the text of key 5, and 0x05 opens the path
// of key 5.
constexpr std::uint8_t HOST_ACTION_TYPE_TEXT = 0x40;
// The low six bits of the code are the key index, so keys 0 to 63 can be addressed.
constexpr std::uint8_t HOST_ACTION_KEY_MASK = 0x3F;

// An absent buffer gives an empty string, and HandleHostAction treats that as nothing to do.
// Otherwise at most BUTTON_TEXT_MAX_CHARS characters are read from the start of the buffer.
std::u16string ButtonText(std::optional<ButtonTextSpan> buffer) {
  if (!buffer) return {};
  return GetFixedText(*buffer, 0, BUTTON_TEXT_MAX_CHARS);
}

}  // namespace

DeviceEvents::DeviceEvents(Host& host, HidController& controller, ShellPlatform& platform, DeviceTable& devices,
                           FirmwareUpdater& updater, MainWindowServices& window, std::function<bool()> busy)
    : host_(host),
      controller_(controller),
      platform_(platform),
      devices_(devices),
      updater_(updater),
      window_(window),
      busy_(std::move(busy)) {}

void DeviceEvents::ListenToRawInput() {
  // Raw input batches are passed on with the device table and the window, which receives the host
  // actions they ask for.
  rawInput_.OnHidDataIn = [this](const RawHidSource& source, const RawHidBatch& batch) {
    WmInputHidDataIn(host_, source, batch, devices_, window_);
  };
  RegisterRawInputSources(rawInput_);
}

void DeviceEvents::Release() {
  if (rawSource_ != nullptr) controller_.CheckIn(rawSource_);
  // Clearing the pointer lets a later CheckOutRawInputSource take a receiver again.
  rawSource_ = nullptr;
}

void DeviceEvents::HandleDeviceData(HidDevice& device, std::uint8_t reportId, std::span<const std::uint8_t> data) {
  // A report from the raw input source is consumed there and goes nowhere else. Otherwise device
  // objects are tried in table order until one returns true. The bootloader updater still sees
  // every report that was not raw input, including ones a device handled.
  if (HandleRawInputReport(device, reportId, data)) return;
  for (int i = 0; i < devices_.DeviceCount(); ++i)
    if (devices_.DeviceAt(i)->HandleInputReport(device, reportId, data)) break;
  updater_.HandleBootloaderReport(device, reportId, data);
}

void DeviceEvents::CheckOutRawInputSource() {
  if (rawSource_ != nullptr && !rawSource_->PluggedIn()) controller_.CheckIn(rawSource_);
  // A new receiver is checked out only while none is held and raw input is active.
  if (rawSource_ != nullptr || !rawInput_.IsActive()) return;
  // The controller hands over a device for which the callback returns true: its vendor id, product
  // id, usage page and usage all match one RAW_INPUT_SOURCES entry.
  rawSource_ = controller_.CheckOutByCallback([](HidDevice& device) {
    const HidAttributes ids = device.Attributes();
    const HidCaps caps = device.Caps();
    for (const RawInputSource& source : RAW_INPUT_SOURCES)
      if (ids.VendorId == source.VendorId && ids.ProductId == source.ProductId && caps.UsagePage == source.UsagePage &&
          caps.Usage == source.Usage)
        return true;
    return false;
  });
}

bool DeviceEvents::HandleRawInputReport(HidDevice& device, std::uint8_t reportId, std::span<const std::uint8_t> data) {
  if (&device != rawSource_) return false;
  const HidAttributes ids = device.Attributes();
  const HidCaps caps = device.Caps();
  // The report id is put back in front of the data. For example, id 3 with 7 data bytes becomes an
  // 8-byte report, delivered as a batch of one report of 8 bytes.
  std::vector<std::uint8_t> report{reportId};
  report.insert(report.end(), data.begin(), data.end());
  const RawHidSource source{ids.VendorId, ids.ProductId, caps.UsagePage, caps.Usage};
  rawInput_.HidDataIn(source, {static_cast<std::uint32_t>(report.size()), 1, report});
  return true;
}

void DeviceEvents::HandleHostAction(TClassDevice& device, std::uint8_t code) {
  const int key = code & HOST_ACTION_KEY_MASK;
  const int profile = device.ActiveProfile;
  if ((code & HOST_ACTION_TYPE_TEXT) == 0) {
    const std::u16string path = ButtonText(device.LaunchPath(key, nullptr, profile));
    if (!path.empty()) platform_.OpenPath(path);
  } else {
    const std::u16string text = ButtonText(device.SendText(key, nullptr, profile));
    if (!text.empty()) platform_.TypeText(text);
  }
}

void DeviceEvents::SendHeartbeat(int index) {
  // An index with no device, such as -1, sends the tick count to every device. The interval goes
  // back to HEARTBEAT_MS, but the timer is restarted only if it was running, so a stopped
  // heartbeat stays stopped.
  if (TClassDevice* device = devices_.DeviceAt(index)) {
    device->SendTickCount();
  } else {
    for (int i = 0; i < devices_.DeviceCount(); ++i) devices_.DeviceAt(i)->SendTickCount();
  }
  heartbeatInterval_ = HEARTBEAT_MS;
  if (heartbeat_) StartHeartbeat(HEARTBEAT_MS);
}

void DeviceEvents::StartHeartbeat(std::uint32_t intervalMs) {
  // The old timer is stopped so only one runs. The weak pointer expires once this object and its
  // alive_ are destroyed, so a late tick does nothing.
  if (heartbeat_) host_.stopTimer(*heartbeat_);
  heartbeatInterval_ = intervalMs;
  heartbeat_ = host_.startTimer(intervalMs, [this, alive = std::weak_ptr<bool>(alive_)] {
    if (!alive.expired()) OnHeartbeatTimer();
  });
}

void DeviceEvents::StopHeartbeat() {
  if (heartbeat_) host_.stopTimer(*heartbeat_);
  // Resetting makes HeartbeatRunning false and makes OnHeartbeatTimer ignore a tick that is
  // already queued.
  heartbeat_.reset();
}

void DeviceEvents::OnHeartbeatTimer() {
  if (host_.terminating() || !heartbeat_) return;
  // While busy or inside a skin event, the tick is retried after HEARTBEAT_POSTPONED_MS (1000 ms).
  // Otherwise every device gets its heartbeat, and SendHeartbeat restarts the 10000 ms interval.
  if (busy_() || SkinEventDepth() > 0) {
    StartHeartbeat(HEARTBEAT_POSTPONED_MS);
    return;
  }
  SendHeartbeat(-1);
}

}  // namespace r36
