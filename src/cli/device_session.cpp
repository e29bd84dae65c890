#include "cli/device_session.h"

#include "base/waits.h"

namespace r36::cli {

namespace {

constexpr const char* kDefaultStateFile = "virtual-keyboard.bin";
// Long enough for the posted arrival to be handled.
constexpr std::uint32_t kSettleMs = 50;

}  // namespace

std::filesystem::path VirtualStateFile(const CliContext& context) {
  if (context.VirtualState && !context.VirtualState->empty()) return *context.VirtualState;
  return context.ConfigFolder / kDefaultStateFile;
}

Result<std::unique_ptr<DeviceSession>> DeviceSession::Open(const CliContext& context) {
  if (!context.VirtualState)
    return Error{"no HID backend for real keyboards is available yet; use --virtual for the virtual keyboard"};
  const std::filesystem::path stateFile = VirtualStateFile(context);
  VirtualR36 keyboard;
  std::error_code ec;
  if (std::filesystem::exists(stateFile, ec)) {
    auto loaded = VirtualR36::LoadState(stateFile);
    if (!loaded) return Error{loaded.ErrorText()};
    keyboard = loaded.Value();
  }
  return std::unique_ptr<DeviceSession>(new DeviceSession(context, stateFile, keyboard));
}

DeviceSession::DeviceSession(const CliContext& context, std::filesystem::path stateFile, VirtualR36 keyboard)
    : controller_(host_), stateFile_(std::move(stateFile)), virtual_(std::make_unique<VirtualR36>(keyboard)) {
  keyboard_ = std::make_unique<TClassDeviceR36>(host_, controller_, *this, context.ConfigFolder);
  controller_.OnDeviceData = [this](HidDevice& device, std::uint8_t reportId, std::span<const std::uint8_t> data) {
    if (OnReport) OnReport(reportId, data);
    keyboard_->HandleInputReport(device, reportId, data);
  };
  controller_.OnDeviceChange = [this] {
    const int result = keyboard_->Refresh();
    if (OnDeviceChanged) OnDeviceChanged(result);
  };
  virtualDevice_ = &controller_.Plug(VirtualR36Spec(*virtual_));
}

DeviceSession::~DeviceSession() = default;

bool DeviceSession::Connect() {
  controller_.DeviceChange();
  WaitUntil(host_, [this] { return keyboard_->Refreshed; }, kSettleMs);
  return keyboard_->IsAlive();
}

Status DeviceSession::Close() {
  std::error_code ec;
  std::filesystem::create_directories(stateFile_.parent_path(), ec);
  return virtual_->SaveState(stateFile_);
}

void DeviceSession::SetUiEnabled(bool enabled) { uiDisableDepth_ += enabled ? -1 : 1; }

void DeviceSession::PostHostAction(std::uint32_t wParam) {
  host_.post([this, wParam] {
    if (OnHostAction) OnHostAction(wParam);
  });
}

}  // namespace r36::cli
