// Everything that reaches the main window from outside: device arrival and removal, input
// reports, private messages, the heartbeat.

#include "app/main_window.h"

#include "app/dialogs/light_sync_dialog.h"
#include "base/fixed_text.h"
#include "device/profile_data.h"
#include "skin/skin_event_depth.h"

namespace r36 {

namespace {

constexpr std::uint8_t HOST_ACTION_FLAG = 0x80;
constexpr std::uint8_t HOST_ACTION_TYPE_TEXT = 0x40;
constexpr std::uint8_t HOST_ACTION_KEY_MASK = 0x3F;

std::u16string ButtonText(std::optional<ButtonTextSpan> buffer) {
  if (!buffer) return {};
  return GetFixedText(*buffer, 0, BUTTON_TEXT_MAX_CHARS);
}

}  // namespace

void TForm1::HandleDeviceChange() {
  if (!hidReady_ || host_.terminating()) return;
  const bool wasAlive = devices_.AnyAlive();
  bool found = false;
  bool lost = false;
  int newDevice = -1;
  for (int i = 0; i < devices_.DeviceCount(); ++i) {
    TClassDevice* device = devices_.DeviceAt(i);
    const RefreshResult result = device->Refresh();
    if (result == RefreshResult::CONNECTED) {
      found = true;
      if (newDevice < 0 && device->IsAlive()) newDevice = i;
    } else if (result == RefreshResult::LOST) {
      lost = true;
    }
  }
  updater_->BootloaderDeviceChange();
  CheckOutRawInputSource();
  if (devices_.AnyAvailable()) {
    if (lost && !SelectDevice(devices_.CurrentDevice, false)) NextDevice();
    if (found) {
      SetTrayState(-1);
      if (wasAlive) {
        TClassDevice* target = devices_.DeviceAt(newDevice >= 0 ? newDevice : devices_.CurrentDevice);
        if (target != nullptr && (FirmwareUpdateRunning() || (newDevice >= 0 && newDevice != devices_.CurrentDevice)))
          target->OnWindowShown(false);
        RefreshDeviceInfo();
      } else {
        if (newDevice >= 0) SelectDevice(newDevice, false);
        ShowConfigWindow(showAtStart_, true);
        showAtStart_ = false;
      }
    }
    SendHeartbeat(-1);
    SetWatch(true, true);
  } else {
    SetWatch(false, true);
    SetTrayState(-1);
    FormClose();
  }
  if (!found && !lost) return;
  MarkPendingUpdates();
  if (lightSyncDialog_) lightSyncDialog_->SetZones(LightSyncZones());
}

void TForm1::HandleDeviceData(HidDevice& device, std::uint8_t reportId, std::span<const std::uint8_t> data) {
  if (!hidReady_ || host_.terminating()) return;
  if (HandleRawInputReport(device, reportId, data)) return;
  for (int i = 0; i < devices_.DeviceCount(); ++i)
    if (devices_.DeviceAt(i)->HandleInputReport(device, reportId, data)) break;
  updater_->HandleBootloaderReport(device, reportId, data);
}

// A receiver reports keys of the devices it serves through a collection of its own; its
// reports are raw input. A receiver that went away is given back so that its return can
// be taken again.
void TForm1::CheckOutRawInputSource() {
  if (rawSource_ != nullptr && !rawSource_->PluggedIn()) controller_.CheckIn(rawSource_);
  if (rawSource_ != nullptr || !rawInput_.IsActive()) return;
  rawSource_ = controller_.CheckOutByCallback([](HidDevice& device) {
    const HidAttributes ids = device.Attributes();
    const HidCaps caps = device.Caps();
    for (const RawInputSource& source : RAW_INPUT_SOURCES)
      if (ids.VendorId == source.VendorId && ids.ProductId == source.ProductId &&
          caps.UsagePage == source.UsagePage && caps.Usage == source.Usage)
        return true;
    return false;
  });
}

bool TForm1::HandleRawInputReport(HidDevice& device, std::uint8_t reportId, std::span<const std::uint8_t> data) {
  if (&device != rawSource_) return false;
  const HidAttributes ids = device.Attributes();
  const HidCaps caps = device.Caps();
  std::vector<std::uint8_t> report{reportId};
  report.insert(report.end(), data.begin(), data.end());
  const RawHidSource source{ids.VendorId, ids.ProductId, caps.UsagePage, caps.Usage};
  rawInput_.HidDataIn(source, {static_cast<std::uint32_t>(report.size()), 1, report});
  return true;
}

void TForm1::PostHostAction(std::uint32_t wParam) { PostMessage(MSG_HOST_ACTION, wParam, applicationHandle_); }

void TForm1::PostMessage(std::uint32_t message, std::uint32_t wParam, std::uint64_t lParam) {
  host_.post([this, alive = std::weak_ptr<bool>(alive_), message, wParam, lParam] {
    if (!alive.expired()) HandleMessage(message, wParam, lParam);
  });
}

bool TForm1::HandleMessage(std::uint32_t message, std::uint32_t wParam, std::uint64_t lParam) {
  const int low = static_cast<int>(wParam & 0xFF);
  const int deviceIndex = static_cast<int>((wParam >> 8) & 0xFF);
  switch (message) {
    case MSG_CLOSE_REQUEST:
      if (lParam != REQUEST_MARKER || (wParam != REQUEST_NORMAL && wParam != REQUEST_DELETE)) return false;
      deleteConfigOnExit_ = wParam == REQUEST_DELETE;
      Tag = 1;
      FormClose();
      return true;
    case MSG_PROFILE_SWITCH: {
      if (deviceIndex >= devices_.DeviceCount() || low >= PROFILE_COUNT || lParam != applicationHandle_) return false;
      SelectDeviceProfile(low, deviceIndex);
      devices_.DeviceAt(deviceIndex)->ApplySettings(false);
      SendHeartbeat(deviceIndex);
      return true;
    }
    case MSG_SHOW_REQUEST:
      if (lParam != REQUEST_MARKER || wParam != REQUEST_NORMAL || !hidReady_ || !initComplete_) return false;
      ShowConfigWindow(true, false);
      return true;
    case MSG_HOST_ACTION: {
      const auto code = static_cast<std::uint8_t>(low);
      if (deviceIndex >= devices_.DeviceCount() || (code & HOST_ACTION_FLAG) == 0 || lParam != applicationHandle_ ||
          (code >= 0xF0 && code <= 0xF3))
        return false;
      HandleHostAction(*devices_.DeviceAt(deviceIndex), code);
      return true;
    }
    case MSG_WINDOW_MOVED:
      if (wParam != REQUEST_NORMAL || lParam != REQUEST_MARKER) return false;
      for (int i = 0; i < devices_.DeviceCount(); ++i) devices_.DeviceAt(i)->OnExternalNotify();
      return true;
    default:
      return false;
  }
}

void TForm1::HandleHostAction(TClassDevice& device, std::uint8_t code) {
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

void TForm1::SendHeartbeat(int index) {
  if (TClassDevice* device = devices_.DeviceAt(index)) {
    device->SendTickCount();
  } else {
    for (int i = 0; i < devices_.DeviceCount(); ++i) devices_.DeviceAt(i)->SendTickCount();
  }
  heartbeatInterval_ = HEARTBEAT_MS;
  if (heartbeat_) StartHeartbeat(HEARTBEAT_MS);
}

void TForm1::StartHeartbeat(std::uint32_t intervalMs) {
  if (heartbeat_) host_.stopTimer(*heartbeat_);
  heartbeatInterval_ = intervalMs;
  heartbeat_ = host_.startTimer(intervalMs, [this, alive = std::weak_ptr<bool>(alive_)] {
    if (!alive.expired()) OnHeartbeatTimer();
  });
}

void TForm1::OnHeartbeatTimer() {
  if (host_.terminating() || !heartbeat_) return;
  if (FirmwareUpdateRunning() || uiDisableDepth_ > 0 || SkinEventDepth() > 0) {
    StartHeartbeat(HEARTBEAT_POSTPONED_MS);
    return;
  }
  SendHeartbeat(-1);
}

}  // namespace r36
