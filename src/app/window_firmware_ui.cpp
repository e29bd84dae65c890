/*
 * Connects the main window to the firmware updater. The constructor builds the updater with this
 * object as its window, and builds the update dialog only when the platform offers a dialog
 * desktop. MarkPendingUpdates feeds its count into SetUpdateCount, which redraws the update tool
 * and then calls RefreshUpdateControls for the hint, the enabled state and the update button.
 * OpenUpdateDialog sends a device with no built-in image to OfferLocalFile before any update list
 * is shown. The override methods answer the updater with skinned message boxes, the platform's
 * file chooser and the one progress binding.
 */
#include "app/window_firmware_ui.h"

#include "base/utf.h"
#include "firmware/pending_updates.h"
#include "skin/dialog_result.h"
#include "text/text_ids.h"

namespace r36 {

WindowFirmwareUi::WindowFirmwareUi(Host& host, HidController& controller, ShellPlatform& platform,
                                   MainWindowServices& window, DeviceTable& devices, MainScreen& screen,
                                   const MainWindowSetup& setup, std::function<void(bool)> modalNotify,
                                   std::function<bool()> dialogOpen)
    : platform_(platform),
      devices_(devices),
      screen_(screen),
      setup_(setup),
      dialogOpen_(std::move(dialogOpen)),
      updater_(std::make_unique<FirmwareUpdater>(host, controller, window, *this)) {
  // Without a desktop, updateDialog_ stays null. MarkPendingUpdates, RefreshUpdateControls and
  // OpenUpdateDialog check for that before using it.
  if (DialogDesktop* desktop = platform_.UpdateDialogDesktop()) {
    // The dialog's mark callback reruns MarkPendingUpdates, so the count on the tool follows what
    // the dialog changes.
    UpdateDialogSetup dialog{setup_.SkinsFolder, std::move(modalNotify), [this] { MarkPendingUpdates(); },
                             [this] { return platform_.ChooseFolder(); },
                             [this](const std::u16string& path) { platform_.OpenPath(path); }};
    updateDialog_ =
        std::make_unique<TFormUpdate>(*desktop, host, devices_, *updater_, *this, noUpdateService_, std::move(dialog));
  }
}

WindowFirmwareUi::~WindowFirmwareUi() = default;

void WindowFirmwareUi::MarkPendingUpdates() {
  // Whether the dialog's pass is running goes to the shared marking routine, and the count it
  // finds comes back through SetUpdateCount.
  r36::MarkPendingUpdates(devices_, updateDialog_ && updateDialog_->PassRunning(), false,
                          [this](int count) { SetUpdateCount(count); });
}

void WindowFirmwareUi::SetUpdateCount(int count) {
  updateCount_ = count;
  if (TSkin* main = screen_.Skin()) {
    TSkinButton& tool = *screen_.Controls().UpdateTool;
    // A count of zero or less picks the plain picture set. For example, count 0 loads
    // Main_UpdateToolButton_normal.bmp with no caption, and count 3 loads
    // Main_UpdateToolButton-1_normal.bmp with caption "3".
    const std::string_view suffix = count <= 0 ? "" : "-1";
    const std::string base = "Main_UpdateToolButton" + std::string(suffix);
    main->SetButtonPictures(tool, setup_.SkinsFolder, base + "_normal.bmp", base + "_over.bmp", base + "_down.bmp", "",
                            false);
    main->SetButtonText(tool, count <= 0 ? std::u16string() : Utf8ToUtf16(std::to_string(count)));
    // Only enabling happens here. With no updates, RefreshUpdateControls decides, and it keeps the
    // tool enabled while the current device is alive.
    if (count > 0) main->SetButtonEnabled(tool, true);
  }
  RefreshUpdateControls();
}

void WindowFirmwareUi::RefreshUpdateControls() {
  TSkin* main = screen_.Skin();
  if (main == nullptr) return;
  const MainControls& controls = screen_.Controls();
  TClassDevice* device = devices_.CurrentDeviceObject();
  const bool alive = device != nullptr && device->IsAlive();
  std::u16string hint = GetText(TEXT_VERSION_UPDATE);
  // The dialog's description is added only while updates are pending.
  if (updateCount_ > 0 && updateDialog_) hint += u"\n" + updateDialog_->UpdateDescription();
  main->SetButtonHint(*controls.UpdateTool, hint, true, false);
  // Its caption is only the count of updates.
  main->SetSpokenName(*controls.UpdateTool, GetText(TEXT_VERSION_UPDATE));
  main->SetButtonText(*controls.UpdateButton, GetText(TEXT_FIRMWARE_UPDATE));
  main->SetButtonEnabled(*controls.UpdateTool, updateCount_ > 0 || alive);
  // The && stops before device is read when it is null or not alive.
  main->SetButtonVisible(*controls.UpdateButton, alive && device->FirmwareUpdatePending);
}

void WindowFirmwareUi::OpenUpdateDialog(bool currentDevice) {
  if (!updateDialog_) return;
  TClassDevice* device = devices_.CurrentDeviceObject();
  // When currentDevice is false, no device is passed, so every pending device is searched.
  if (TClassDevice* withoutImage = PendingWithoutImage(currentDevice ? device : nullptr))
    return OfferLocalFile(*withoutImage);
  // With updates pending, the flags are (!currentDevice, currentDevice). With none, only the tool
  // opens the dialog, and only for a live current device; the update button then does nothing.
  if (updateCount_ > 0)
    updateDialog_->ShowUpdateDialog(!currentDevice, currentDevice);
  else if (!currentDevice && device != nullptr && device->IsAlive())
    updateDialog_->ShowUpdateDialog(false, false);
}

// A pending device that this build carries no image for: `device` when given, else the first
// one when no pending device has an image (a list would offer nothing to flash).
TClassDevice* WindowFirmwareUi::PendingWithoutImage(TClassDevice* device) const {
  const auto withoutImage = [](TClassDevice* d) {
    return d != nullptr && d->FirmwareUpdatePending && d->BuiltInFirmwareName.empty();
  };
  if (device != nullptr) return withoutImage(device) ? device : nullptr;
  TClassDevice* found = nullptr;
  for (int i = 0; i < devices_.DeviceCount(); ++i) {
    TClassDevice* pending = devices_.DeviceAt(i);
    if (!pending->FirmwareUpdatePending) continue;
    // One pending device with an image is enough to return null, so the list opens instead. For
    // example, A (no image) with B (image) gives null, while A alone gives A.
    if (!withoutImage(pending)) return nullptr;
    if (found == nullptr) found = pending;
  }
  return found;
}

// Says why the built-in update cannot run and offers the local-file route instead. The
// language tables hold no text for this, so it is in English.
void WindowFirmwareUi::OfferLocalFile(TClassDevice& device) {
  const std::u16string reason = u"This build of r36plus carries no firmware image for " + device.DisplayName() + u".";
  const std::u16string offer = u"Choose a firmware file for it?";
  // Any answer but OK, closing the box included, ends here.
  if (platform_.ShowMessageBox("skin_message.ini", reason, device.DisplayName(), offer) != DIALOG_OK) return;
  updateDialog_->ShowLocalFileDialog(device);
}

// The filter is "caption|pattern".
std::optional<std::filesystem::path> WindowFirmwareUi::ChooseFirmwareFile(const std::u16string& filter) {
  // Without a bar, find gives npos, so the whole filter becomes the caption and the pattern stays
  // empty. For example, u"Firmware|*.bin" gives caption "Firmware" and pattern "*.bin".
  const std::size_t bar = filter.find(u'|');
  const std::u16string caption = filter.substr(0, bar);
  const std::string pattern = bar == std::u16string::npos ? std::string() : Utf16ToUtf8(filter.substr(bar + 1));
  return platform_.ChooseFirmwareFile(caption, pattern);
}

bool WindowFirmwareUi::ConfirmUpdate(const std::u16string& question, const std::u16string& title) {
  return platform_.ShowMessageBox("skin_message.ini", question, title, {}) == DIALOG_OK;
}

void WindowFirmwareUi::ShowFirmwareFileError(const std::u16string& text, const std::u16string& title) {
  platform_.ShowMessageBox("skin_message_hint.ini", text, title, {});
}

UpdateProgress& WindowFirmwareUi::BindProgress(TSkin* page, const std::string& progressBarName,
                                               const std::string& stateCaptionName) {
  // A null page falls back to the main screen's skin. Every call binds the same progress_ member
  // and returns it.
  progress_.Bind(page != nullptr ? page : screen_.Skin(), progressBarName, stateCaptionName);
  return progress_;
}

}  // namespace r36
