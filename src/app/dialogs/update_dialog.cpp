/*
 * Runs the firmware update dialog as one modal loop over two skin screens: a list where each
 * check-button row is a device with a pending update, and an update screen that shows a pass with
 * a progress bar, a state caption and the path field. Run loads both screens and shows the first
 * one. For the automatic and local-file starts, it also arms a one-shot timer whose step runs
 * inside the modal loop. When the loop returns, the timer is stopped and both screens are freed.
 * Clicks arrive through OnButton, which toggles a device's deselected flag, starts a pass over the
 * ticked devices, or starts a single flash.
 */
#include "app/dialogs/update_dialog.h"

#include <algorithm>

#include "firmware/pending_updates.h"
#include "skin/dialog_captions.h"
#include "skin/skin_screen_loader.h"
#include "text/languages.h"
#include "text/text_ids.h"

namespace r36 {

namespace {

constexpr const char* PROGRESS_BAR = "ProgressBar";
constexpr const char* STATE_CAPTION = "Caption State";
constexpr const char* FILE_CAPTION = "Caption Download FileName";
constexpr std::string_view ROW_PREFIX = "DeviceSel";
constexpr std::uint32_t RED = 0x0000FF;

// Rows are numbered from 0 in code and from 1 in the skin: row 0 is "DeviceSel1", row 9 is
// "DeviceSel10".
std::string RowName(int row) { return std::string(ROW_PREFIX) + std::to_string(row + 1); }

// The row a control of the list is, or -1.
int RowOf(std::string_view name) {
  if (!name.starts_with(ROW_PREFIX)) return -1;
  const std::string_view number = name.substr(ROW_PREFIX.size());
  int row = 0;
  for (char digit : number) {
    if (digit < '0' || digit > '9') return -1;
    row = row * 10 + (digit - '0');
  }
  // The suffix must be all digits and name one of the UPDATE_ROW_COUNT rows: "DeviceSel10" gives
  // 9, while "DeviceSel0", "DeviceSel11" and a bare "DeviceSel" (which reads as 0) give -1.
  return row >= 1 && row <= UPDATE_ROW_COUNT ? row - 1 : -1;
}

// The update screen's path field as the firmware flow's progress edit.
class FieldProgressEdit : public ProgressEdit {
 public:
  // Holds the desktop by reference; each flow below makes one on the stack for a single updater
  // call.
  explicit FieldProgressEdit(DialogDesktop& desktop) : desktop_(desktop) {}
  void SetText(const std::u16string& text) override { desktop_.SetFieldText(LOCAL_FILE_FIELD.Name, text); }
  void SetEnabled(bool) override {}  // read-only all the time

 private:
  DialogDesktop& desktop_;
};

}  // namespace

TFormUpdate::TFormUpdate(DialogDesktop& desktop, Host& host, DeviceTable& devices, FirmwareUpdater& updater,
                         FirmwareUpdateWindow& ui, UpdateDownloader& downloader, UpdateDialogSetup setup)
    : ModalDialog(desktop, setup.SkinsFolder, setup.ModalNotify),
      host_(host),
      devices_(devices),
      updater_(updater),
      ui_(ui),
      downloader_(downloader),
      setup_(std::move(setup)) {
  rowDevice_.fill(-1);
}

TFormUpdate::~TFormUpdate() {
  // A timer still armed here is stopped; the callback's alive token also turns a late firing into
  // a no-op.
  if (automaticTimer_) host_.stopTimer(*automaticTimer_);
  FreeScreens();
}

void TFormUpdate::ShowUpdateDialog(bool showList, bool automatic) {
  // The list is skipped when nothing is pending, and in automatic mode unless showList asks for
  // it: (false, true) opens AUTOMATIC even with pending devices, while (false, false) opens LIST
  // when something is pending, else MANUAL.
  if ((showList || !automatic) && AnyPending()) return Run(Screen::LIST);
  Run(automatic ? Screen::AUTOMATIC : Screen::MANUAL);
}

void TFormUpdate::ShowLocalFileDialog(TClassDevice& device) {
  // Run blocks until the dialog closes, so the pointer is set only while the dialog is open, which
  // is when RunManual reads it.
  localFileDevice_ = &device;
  Run(Screen::LOCAL_FILE);
  localFileDevice_ = nullptr;
}

bool TFormUpdate::AnyPending() const {
  for (int i = 0; i < devices_.DeviceCount(); ++i)
    if (devices_.DeviceAt(i)->FirmwareUpdatePending) return true;
  return false;
}

void TFormUpdate::Run(Screen first) {
  // ShowScreens returns when the modal loop ends; the timer is stopped before the screens are
  // freed because its step uses update_. The result is always DIALOG_CANCEL.
  RunOpen([&] {
    ShowScreens(first);
    if (automaticTimer_) host_.stopTimer(*automaticTimer_);
    automaticTimer_.reset();
    FreeScreens();
    return DIALOG_CANCEL;
  });
}

void TFormUpdate::ShowScreens(Screen first) {
  FreeScreens();
  list_ = LoadScreen(UPDATE_LIST_SCREEN);
  // The update screen is loaded only when the list loaded; if either fails, nothing is placed and
  // no modal loop runs, so Run returns at once.
  update_ = list_ ? LoadScreen(UPDATE_PASS_SCREEN) : nullptr;
  if (!list_ || !update_) return;
  StyleList(*list_);
  StyleUpdate(*update_);
  if (first == Screen::LIST) {
    mode_ = Screen::LIST;
    shown_ = list_.get();
    desktop_.PlaceDialog(*list_);
    FillRows();
  } else {
    // The local file is chosen on the manual screen, with "Borwse" for another try.
    ShowUpdateScreen(first == Screen::AUTOMATIC ? Screen::AUTOMATIC : Screen::MANUAL);
  }
  // The timer is armed before RunModal starts, so the step fires inside the modal loop after the
  // screen is placed; LOCAL_FILE has shown the MANUAL screen and starts the file choice by itself.
  if (first == Screen::AUTOMATIC) StartAfterDelay(&TFormUpdate::RunAutomatic);
  if (first == Screen::LOCAL_FILE) StartAfterDelay(&TFormUpdate::RunManual);
  desktop_.RunModal();
}

void TFormUpdate::StartAfterDelay(void (TFormUpdate::*step)()) {
  // The timer is stopped and cleared before the step runs, so each StartAfterDelay runs its step
  // once.
  automaticTimer_ = host_.startTimer(AUTOMATIC_UPDATE_DELAY_MS, [this, step, alive = AliveToken()] {
    if (alive.expired()) return;
    host_.stopTimer(*automaticTimer_);
    automaticTimer_.reset();
    (this->*step)();
  });
}

std::u16string TFormUpdate::UpdateDescription() {
  // Each pending device adds a newline and then its row text, so two pending devices give "\nA\nB"
  // and none gives empty text.
  std::u16string text;
  for (int i = 0; i < devices_.DeviceCount(); ++i)
    if (devices_.DeviceAt(i)->FirmwareUpdatePending) text += u"\n" + RowText(*devices_.DeviceAt(i));
  return text;
}

void TFormUpdate::FreeScreens() {
  FreeScreen();
  shown_ = nullptr;
  list_.reset();
  update_.reset();
}

void TFormUpdate::StyleList(TSkin& skin) {
  SetDialogTitle(skin, "Caption Title", GetText(TEXT_UPDATE));
  SetDialogButton(skin, "Cancel", GetText(TEXT_CANCEL));
  SetDialogButton(skin, "Update", GetText(TEXT_UPDATE_216));
  SetDialogButton(skin, "Download", GetText(TEXT_DOWNLOAD));
  // Every row starts as a hidden, unchecked check button; FillRows shows only the rows it gives a
  // device.
  for (int row = 0; row < UPDATE_ROW_COUNT; ++row) {
    ButtonStyle style;
    style.Alignment = ALIGN_LEFT;
    style.Fonts = SameFonts(12, SKIN_NO_COLOR, 0);
    skin.SetButtonStyle(RowName(row), style);
    skin.MakeCheckButton(RowName(row), -1, false);
    skin.SetButtonVisible(RowName(row), false);
  }
}

void TFormUpdate::StyleUpdate(TSkin& skin) {
  SetDialogTitle(skin, "Caption Title", GetText(TEXT_UPDATE));
  SetDialogLabel(skin, "Caption Path", GetText(TEXT_PATH_LOCAL), ALIGN_LEFT, 10);
  SetDialogButton(skin, "Close", GetText(TEXT_CLOSE));
  // A picture of a folder, and a name the skin misspells.
  skin.SetSpokenName("Borwse", GetText(TEXT_BROWSE));
  skin.MakeProgress(PROGRESS_BAR, 0, 100, 0, 0, true, false);
  skin.SetButtonVisible(PROGRESS_BAR, false);
  SetDialogLabel(skin, STATE_CAPTION, u"", ALIGN_LEFT, 12);
  SetDialogLabel(skin, FILE_CAPTION, u"", ALIGN_LEFT, 10);
  SetDialogLabel(skin, "Caption Hint", GetText(TEXT_WHEN_UPDATING_DO_NOT_POWER), ALIGN_LEFT, 14, RED, true);
}

// The pending devices in table order, one per row; the rows left over are hidden.
void TFormUpdate::FillRows() {
  // Example: with pending devices at table indices 1 and 4, rowDevice_ becomes {1, 4, -1, ...} and
  // rows DeviceSel1 and DeviceSel2 are shown. Pending devices past the UPDATE_ROW_COUNT-th get no
  // row.
  rowDevice_.fill(-1);
  int row = 0;
  for (int i = 0; i < devices_.DeviceCount() && row < UPDATE_ROW_COUNT; ++i) {
    TClassDevice& device = *devices_.DeviceAt(i);
    if (!device.FirmwareUpdatePending) continue;
    rowDevice_[static_cast<std::size_t>(row)] = i;
    list_->SetButtonText(RowName(row), RowText(device));
    list_->SetButtonVisible(RowName(row), true);
    // A row is ticked unless the device was deselected earlier; the flag is kept on the device,
    // not in the row.
    list_->SetButtonChecked(RowName(row), !device.FirmwareUpdateDeselected);
    ++row;
  }
  RefreshButtons();
}

std::vector<TClassDevice*> TFormUpdate::TickedDevices() {
  std::vector<TClassDevice*> ticked;
  // The flags are read again at call time, so a device that stopped pending or was unticked since
  // the fill is left out; the order is row order, which is table order.
  for (int index : rowDevice_) {
    if (index < 0) continue;
    TClassDevice* device = devices_.DeviceAt(index);
    if (device != nullptr && device->FirmwareUpdatePending && !device->FirmwareUpdateDeselected)
      ticked.push_back(device);
  }
  return ticked;
}

void TFormUpdate::RefreshButtons() {
  if (!list_) return;
  const std::vector<TClassDevice*> ticked = TickedDevices();
  // Update needs one ticked device; Download needs a ticked device whose firmware comes from a
  // file.
  list_->SetButtonEnabled("Update", !ticked.empty());
  list_->SetButtonEnabled("Download",
                          std::ranges::any_of(ticked, [](const TClassDevice* d) { return d->FirmwareFromFile; }));
}

void TFormUpdate::ShowUpdateScreen(Screen mode) {
  mode_ = mode;
  shown_ = update_.get();
  desktop_.PlaceDialog(*update_);
  TSkin& skin = *update_;
  skin.SetButtonText("Caption Title", GetText(mode == Screen::DOWNLOAD ? TEXT_DATA_DOWNLOAD : TEXT_UPDATE));
  skin.SetButtonText(FILE_CAPTION, u"");
  // Close stays disabled in PASS and DOWNLOAD until RunPass enables it at the end.
  SetCloseEnabled(mode == Screen::MANUAL || mode == Screen::AUTOMATIC);
  skin.SetButtonEnabled("Borwse", mode == Screen::MANUAL);
  skin.SetButtonVisible("Caption Hint", true);
  desktop_.ShowField(LOCAL_FILE_FIELD, "local file name");
  desktop_.SetFieldText(LOCAL_FILE_FIELD.Name, u"");
}

void TFormUpdate::SetCloseEnabled(bool enabled) {
  if (!update_) return;
  update_->SetButtonEnabled("Close", enabled);
  update_->SetButtonEnabled("Exit", enabled);
}

void TFormUpdate::OnButton(TSkinButton& button) {
  const std::string_view name = button.Name;
  // Row clicks count only while the list is the shown screen.
  if (const int row = RowOf(name); row >= 0 && shown_ == list_.get()) return ToggleRow(row, button.Checked);
  if (name == "Close") return desktop_.EndModal(DIALOG_CANCEL);
  if (name == "Update" && !TickedDevices().empty()) return RunPass(false);
  if (name == "Download") return RunPass(true);
  if (name == "Borwse") {
    // On the MANUAL screen Browse starts a file flash; otherwise it opens the path field's text as
    // a folder, which a download pass sets, when OpenPath is given.
    if (mode_ == Screen::MANUAL) return RunManual();
    const std::u16string folder = desktop_.FieldText(LOCAL_FILE_FIELD.Name);
    if (!folder.empty() && setup_.OpenPath) setup_.OpenPath(folder);
  }
}

void TFormUpdate::ToggleRow(int row, bool ticked) {
  const int index = rowDevice_[static_cast<std::size_t>(row)];
  if (TClassDevice* device = index >= 0 ? devices_.DeviceAt(index) : nullptr)
    device->FirmwareUpdateDeselected = !ticked;
  RefreshButtons();
}

// Flashes (or only downloads) the ticked devices in table order on the update screen.
void TFormUpdate::RunPass(bool downloadOnly) {
  const std::vector<TClassDevice*> items = TickedDevices();
  std::filesystem::path folder;
  if (downloadOnly) {
    // A download pass needs a file-backed device and a chosen folder; a missing ChooseFolder
    // counts as a cancel, and either return leaves the list screen shown.
    if (std::ranges::none_of(items, [](const TClassDevice* d) { return d->FirmwareFromFile; })) return;
    const auto chosen = setup_.ChooseFolder ? setup_.ChooseFolder() : std::nullopt;
    if (!chosen) return;
    folder = *chosen;
  }
  ShowUpdateScreen(downloadOnly ? Screen::DOWNLOAD : Screen::PASS);
  if (downloadOnly) desktop_.SetFieldText(LOCAL_FILE_FIELD.Name, folder.u16string());
  // MarkPending runs before every pass but after a flash pass only; passRunning_ stays true for
  // the whole loop.
  if (setup_.MarkPending) setup_.MarkPending();
  passRunning_ = true;
  for (TClassDevice* device : items)
    if (!PassItem(*device, downloadOnly, folder)) break;
  passRunning_ = false;
  if (!downloadOnly && setup_.MarkPending) setup_.MarkPending();
  SetCloseEnabled(true);
  ui_.UnbindProgress();
}

// False when the pass must end (a download failed).
bool TFormUpdate::PassItem(TClassDevice& device, bool downloadOnly, const std::filesystem::path& folder) {
  const std::string name = device.BuiltInFirmwareName;
  // A device without a built-in firmware name is skipped without ending the pass.
  if (name.empty()) return true;
  UpdateProgress& progress = ui_.BindProgress(update_.get(), PROGRESS_BAR, STATE_CAPTION);
  update_->SetButtonVisible(PROGRESS_BAR, true);
  // File-backed firmware is downloaded first, and FirmwareLines is emptied before the download and
  // again after the flash; a failed download ends the whole pass.
  if (device.FirmwareFromFile) {
    update_->SetButtonText(FILE_CAPTION, std::u16string(name.begin(), name.end()));
    progress.ShowStatus(TEXT_DATA_DOWNLOAD_233);
    progress.SetRange(100);
    device.FirmwareLines.clear();
    if (!downloader_.Download(name, folder)) {
      progress.ShowStatus(TEXT_DATA_DOWNLOAD_FAILED);
      return false;
    }
    progress.ShowStatus(TEXT_DATA_DOWNLOAD_IS_COMPLETE);
  }
  // A download pass flashes nothing; a device not from a file only had its progress bound.
  if (downloadOnly) return true;
  update_->SetButtonText(FILE_CAPTION, RowText(device));
  FieldProgressEdit edit(desktop_);
  updater_.RunFirmwareUpdate(device, &edit, {.BuiltIn = true}, PROGRESS_BAR, STATE_CAPTION, update_.get());
  device.FirmwareLines.clear();
  return true;
}

// "Borwse" without a list: a local file for the device it was opened for (by default the
// current one), after asking.
void TFormUpdate::RunManual() {
  // localFileDevice_ is set only during ShowLocalFileDialog; otherwise the current device is used,
  // and with none nothing happens.
  TClassDevice* device = localFileDevice_ != nullptr ? localFileDevice_ : devices_.CurrentDeviceObject();
  if (device == nullptr) return;
  SetCloseEnabled(false);
  update_->SetButtonEnabled("Borwse", false);
  update_->SetButtonVisible(PROGRESS_BAR, true);
  FieldProgressEdit edit(desktop_);
  updater_.RunFirmwareUpdate(*device, &edit, {.Confirm = true}, PROGRESS_BAR, STATE_CAPTION, update_.get());
  // When update_ is gone by the time the updater returns, nothing more is touched.
  if (!update_) return;
  SetCloseEnabled(true);
  update_->SetButtonEnabled("Borwse", true);
}

// The built-in image for the current device, after asking; the dialog closes when nothing
// was flashed.
void TFormUpdate::RunAutomatic() {
  TClassDevice* device = devices_.CurrentDeviceObject();
  if (device == nullptr || !update_) return desktop_.EndModal(DIALOG_CANCEL);
  SetCloseEnabled(false);
  update_->SetButtonVisible(PROGRESS_BAR, true);
  FieldProgressEdit edit(desktop_);
  const int result = updater_.RunFirmwareUpdate(*device, &edit, {.Confirm = true, .BuiltIn = true}, PROGRESS_BAR,
                                                STATE_CAPTION, update_.get());
  // Any result other than UPDATE_FLASHED closes the dialog; after a flash it stays open with Close
  // enabled.
  if (result != UPDATE_FLASHED) return desktop_.EndModal(DIALOG_CANCEL);
  SetCloseEnabled(true);
}

}  // namespace r36
