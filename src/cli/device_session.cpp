/*
 * Builds the device side of one r36ctl run. Open chooses the hidraw controller, or the simulated
 * one with the virtual keyboard restored from its state file. Attach then loads the ids, creates
 * the R36 device object and routes the controller's data and change events through that object,
 * the firmware updater and the command's callbacks. Connect triggers a device change and waits for
 * the refresh, and Close saves the virtual keyboard.
 */
#include "cli/device_session.h"

#include <algorithm>
#include <iostream>
#include <stdexcept>

#include "app/folders.h"
#include "base/utf.h"
#include "base/waits.h"
#include "drivers/device_classes.h"

namespace r36::cli {

namespace {

constexpr const char* DEFAULT_STATE_FILE = "virtual-keyboard.bin";
// Long enough for the posted arrival to be handled.
constexpr std::uint32_t SETTLE_MS = 50;

// r36ctl speaks to the R36 keyboard: its device object comes from the table of device
// classes like the tray program's.
std::unique_ptr<TClassDeviceR36> CreateKeyboard(Host& host, HidController& controller, MainWindowServices& window,
                                                const std::filesystem::path& configFolder,
                                                const DeviceIdsRegistry& ids) {
  // Takes the first class named "R36" whose object is a TClassDeviceR36; an object of another type
  // is destroyed with device and the search goes on. Ownership moves by release into the returned
  // pointer, and ids found for the class replace the object's own.
  for (const DeviceClass& deviceClass : DeviceClasses()) {
    if (deviceClass.Name != "R36") continue;
    std::unique_ptr<TClassDevice> device = deviceClass.Create(host, controller, window, configFolder);
    if (auto* keyboard = dynamic_cast<TClassDeviceR36*>(device.get())) {
      device.release();
      if (const DeviceIds* classIds = ids.Find(deviceClass.Name)) keyboard->Ids = *classIds;
      return std::unique_ptr<TClassDeviceR36>(keyboard);
    }
  }
  throw std::logic_error("the table of device classes has no R36 keyboard");
}

}  // namespace

std::vector<std::filesystem::path> CliIdsFiles(const CliContext& context) {
  return IdsFiles(SystemFolderEnvironment().DataFolder, SYSTEM_IDS_FOLDER, context.ConfigFolder);
}

DeviceIdsRegistry LoadCliDeviceIds(const CliContext& context) {
  std::vector<std::string> refused;
  DeviceIdsRegistry registry = LoadDeviceIds(CliIdsFiles(context), refused);
  // Refused lines are only reported; the registry built from the accepted ones is still used.
  for (const std::string& line : refused) std::cerr << "r36ctl: ids file refused: " << line << "\n";
  return registry;
}

bool TellUnconfigured(DeviceSession& session, std::ostream& out) {
  const std::vector<UnconfiguredDevice> found = session.Unconfigured();
  for (const UnconfiguredDevice& device : found) out << UnconfiguredHint(device) << "\n";
  return !found.empty();
}

std::filesystem::path VirtualStateFile(const CliContext& context) {
  // --virtual without a file gives an empty path: "--virtual=/tmp/k.bin" uses that file, while
  // "--virtual" alone uses the default one in the configuration folder.
  if (context.VirtualState && !context.VirtualState->empty()) return *context.VirtualState;
  return context.ConfigFolder / DEFAULT_STATE_FILE;
}

Result<std::unique_ptr<DeviceSession>> DeviceSession::Open(const CliContext& context) {
  std::unique_ptr<DeviceSession> session(new DeviceSession());
  if (!context.VirtualState) {
    auto controller = std::make_unique<HidrawController>(session->host_);
    session->hidraw_ = controller.get();
    session->Attach(context, std::move(controller));
    return session;
  }
  session->stateFile_ = VirtualStateFile(context);
  session->virtual_ = std::make_unique<VirtualR36>();
  std::error_code ec;
  // A missing state file starts a fresh virtual keyboard; a file that fails to load aborts the
  // whole session.
  if (std::filesystem::exists(session->stateFile_, ec)) {
    auto loaded = VirtualR36::LoadState(session->stateFile_);
    if (!loaded) return Error{loaded.ErrorText()};
    *session->virtual_ = loaded.Value();
  }
  // The overrides apply after loading, so they replace the stored values and are saved with them
  // by Close.
  if (context.VirtualFirmware) session->virtual_->FirmwareVersion = *context.VirtualFirmware;
  if (context.VirtualIds) {
    session->virtual_->VendorId = context.VirtualIds->Vendor;
    session->virtual_->ProductId = context.VirtualIds->Product;
  }
  auto controller = std::make_unique<SimHidController>(session->host_);
  session->sim_ = controller.get();
  session->virtualDevice_ = std::make_unique<SimVirtualR36>(session->host_, *session->sim_, *session->virtual_);
  session->Attach(context, std::move(controller));
  return session;
}

void DeviceSession::Attach(const CliContext& context, std::unique_ptr<HidController> controller) {
  controller_ = std::move(controller);
  ids_ = std::make_unique<DeviceIdsRegistry>(LoadCliDeviceIds(context));
  keyboard_ = CreateKeyboard(host_, *controller_, *this, context.ConfigFolder, *ids_);
  // Every report reaches OnReport first; a report the keyboard object does not handle goes to the
  // updater when one was created.
  controller_->OnDeviceData = [this](HidDevice& device, std::uint8_t reportId, std::span<const std::uint8_t> data) {
    if (OnReport) OnReport(reportId, data);
    if (!keyboard_->HandleInputReport(device, reportId, data) && updater_) {
      updater_->HandleBootloaderReport(device, reportId, data);
    }
  };
  controller_->OnDeviceChange = [this] {
    const RefreshResult result = keyboard_->Refresh();
    if (updater_) updater_->BootloaderDeviceChange();
    if (OnDeviceChanged) OnDeviceChanged(result);
  };
}

DeviceSession::~DeviceSession() {
  // The device object goes first: it holds a device of the controller.
  updater_.reset();
  keyboard_.reset();
  virtualDevice_.reset();
}

FirmwareUpdater& DeviceSession::Updater(FirmwareUpdateWindow& ui) {
  if (!updater_) updater_ = std::make_unique<FirmwareUpdater>(host_, *controller_, *this, ui);
  return *updater_;
}

std::vector<HidNodeInfo> DeviceSession::Nodes() const {
  return hidraw_ ? hidraw_->Nodes() : std::vector<HidNodeInfo>();
}

std::vector<UnconfiguredDevice> DeviceSession::Unconfigured() {
  if (!hidraw_) return FindUnconfigured(*controller_, *ids_);
  std::vector<UnconfiguredDevice> found;
  for (const HidNodeInfo& node : hidraw_->Nodes())
    AddUnconfigured(found, {node.Attributes.VendorId, node.Attributes.ProductId}, node.Collections, *ids_);
  return found;
}

bool DeviceSession::Connect() {
  // DeviceChange leads to OnDeviceChange and Refresh. WaitUntil then waits at most SETTLE_MS for
  // Refreshed, and if that runs out the answer is whatever IsAlive says.
  controller_->DeviceChange();
  WaitUntil(
      host_, [this] { return keyboard_->Refreshed; }, SETTLE_MS);
  return keyboard_->IsAlive();
}

Status DeviceSession::Close() {
  // Only the virtual keyboard has anything to keep; the folder is created with errors ignored, and
  // SaveState's result is returned.
  if (!virtual_) return {};
  std::error_code ec;
  std::filesystem::create_directories(stateFile_.parent_path(), ec);
  return virtual_->SaveState(stateFile_);
}

void DeviceSession::ShowErrorMessage(const std::u16string& text) {
  std::cerr << "r36ctl: " << Utf16ToUtf8(text) << "\n";
}

void DeviceSession::SetUiEnabled(bool enabled) { uiDisableDepth_ += enabled ? -1 : 1; }

void DeviceSession::PostHostAction(std::uint32_t wParam) {
  // The action is posted to the event loop, so OnHostAction runs later, while events are
  // processed, not inside the caller.
  host_.post([this, wParam] {
    if (OnHostAction) OnHostAction(wParam);
  });
}

}  // namespace r36::cli
