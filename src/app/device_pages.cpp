// Which device the window shows, its pages and the texts about it, and showing the window.

#include <cstdio>

#include "app/main_window.h"
#include "base/text_helpers.h"
#include "base/utf.h"
#include "text/text_ids.h"

namespace r36 {

namespace {

constexpr std::uint32_t WHITE = 0xFFFFFF;
constexpr std::uint32_t RED = 0x0000FF;
constexpr int FOREGROUND_CHECKS = 101;
constexpr std::uint32_t FOREGROUND_CHECK_MS = 10;

std::string RemovedPageName(int k) { return "[Kiv-Remove-Page-" + std::to_string(k) + "]"; }

}  // namespace

bool TForm1::SelectDevice(int index, bool force) {
  TClassDevice* device = devices_.DeviceAt(index);
  if (device == nullptr || !device->IsAvailable(true)) return false;
  bool changed = false;
  if (force || index != devices_.CurrentDevice) {
    devices_.CurrentDevice = index;
    RebuildPageButtons();
    changed = true;
  }
  RefreshProfileMenu();
  RefreshDeviceInfo();
  if (changed) ShowDevicePage(device->ShownPage);
  return true;
}

bool TForm1::NextDevice() {
  const int count = devices_.DeviceCount();
  for (int step = 1; step <= count; ++step)
    if (SelectDevice((devices_.CurrentDevice + step) % count, false)) return true;
  return false;
}

bool TForm1::PreviousDevice() {
  const int count = devices_.DeviceCount();
  for (int step = 1; step <= count; ++step)
    if (SelectDevice(((devices_.CurrentDevice - step) % count + count) % count, false)) return true;
  return false;
}

void TForm1::RebuildPageButtons() {
  if (!mainSkin_) return;
  TClassDevice* device = devices_.CurrentDeviceObject();
  const int pages = device != nullptr ? std::min<int>(static_cast<int>(device->PageTable().size()), PAGE_BUTTON_COUNT) : 0;
  for (TSkinButton* button : controls_.PageButtons) {
    const bool mark = button->DrawWhenHidden;
    button->DrawWhenHidden = true;
    mainSkin_->SetButtonVisible(*button, false);
    button->DrawWhenHidden = mark;
  }
  for (int k = 0; k < PAGE_BUTTON_COUNT; ++k) {
    TSkinButton* button = controls_.PageButtons[static_cast<std::size_t>(k)];
    if (k < pages) {
      button->Name = PAGE_BUTTON_NAMES[static_cast<std::size_t>(k)];
      button->Visible = true;
    } else {
      // Under this name nothing can address the button until it gets its page name back.
      button->Name = RemovedPageName(k);
    }
    button->Caption.clear();
    mainSkin_->SetButtonText(*button, GetText(device != nullptr ? device->PageTabId(k) : -1));
  }
  mainSkin_->RedrawButtons({}, false);
}

void TForm1::ShowDevicePage(int index) {
  TClassDevice* device = devices_.CurrentDeviceObject();
  if (device == nullptr) return;
  if (index < 0) index = device->RequestedPage >= 0 ? device->RequestedPage : device->ShownPage;
  if (!mainSkin_ || index < 0 || index >= PAGE_BUTTON_COUNT) return;
  device->ShowPage(index);
  TSkinButton& tab = *controls_.PageButtons[static_cast<std::size_t>(index)];
  if (!tab.Checked) mainSkin_->SetButtonChecked(tab, true);
  mainSkin_->SetButtonText(*controls_.PageCaption, GetText(device->PageCaptionId(index)));
}

std::u16string TForm1::FirmwareText() const {
  TClassDevice* device = devices_.CurrentDeviceObject();
  if (device == nullptr || !device->IsAvailable(true)) return u"---";
  // A device that is shown but not attached (demo mode) has no version to read.
  if (!device->IsAlive() && !FirmwareUpdateRunning()) return u"(Virtual Device)";
  if (device->FirmwareVersion < 0) return u"---";
  return VersionText(static_cast<std::uint16_t>(device->FirmwareVersion));
}

void TForm1::RefreshDeviceInfo() {
  if (!mainSkin_) return;
  TSkin& main = *mainSkin_;
  int selectable = 0;
  for (int i = 0; i < devices_.DeviceCount(); ++i)
    if (devices_.DeviceAt(i)->IsAvailable(true)) ++selectable;
  TClassDevice* device = devices_.CurrentDeviceObject();
  const std::u16string firmware = FirmwareText();
  const bool usable = device != nullptr && device->Usable;
  const std::u16string name = device != nullptr ? device->DisplayName() : std::u16string();
  if (device != nullptr) {
    const int page = device->RequestedPage >= 0 ? device->RequestedPage : device->ShownPage;
    main.SetButtonText(*controls_.PageCaption, GetText(device->PageCaptionId(page)));
  }
  main.SetButtonText("Device Caption1", name);
  main.SetButtonText(*controls_.DeviceCaption, name);
  main.SetButtonText(*controls_.DeviceSelect, name);
  main.SetTextColor(*controls_.DeviceSelect, usable ? WHITE : RED, true);
  main.SetButtonText(*controls_.FirmwareVersion, std::u16string(demoMode_ ? u"DEMO-SW" : u"SW") + u": " +
                                          Utf8ToUtf16(setup_.ProgramVersion) + u"\nFW: " + firmware);
  main.SetButtonText(*controls_.HardwareVersion, u"FW: " + firmware);
  main.SetTextColor(*controls_.HardwareVersion, usable ? WHITE : RED, true);
  for (TSkinButton* control : {controls_.NextDevice, controls_.PreviousDevice, controls_.DeviceSelect})
    main.SetButtonEnabled(*control, selectable > 1);
  main.SetButtonEnabled(*controls_.LightSync, device != nullptr && device->SupportsLightSync());
  RefreshUpdateControls();
  if (device != nullptr) main.SetPicture(*controls_.DeviceImage, setup_.SkinsFolder, device->DeviceImageFile());
  main.SetButtonText(*controls_.NotSupportCaption, usable ? std::u16string() : GetText(TEXT_UNSUPPORTED_FIRMWARE_DETECTED));
}

void TForm1::ShowConfigWindow(bool show, bool force) {
  if (!hidReady_ || !trayConfigEnabled_ || showConfigRunning_) return;
  showConfigRunning_ = true;
  if (!show) show = platform_.MainWindowShown();
  RedrawAllScreens();
  if (devices_.AnyAvailable()) {
    bool wasVisible = platform_.MainWindowShown();
    if (force || !wasVisible) {
      if (!show && wasVisible) platform_.HideMainWindow();
      for (int i = 0; i < devices_.DeviceCount(); ++i) devices_.DeviceAt(i)->OnWindowShown(show);
      if (SelectDevice(devices_.CurrentDevice, true)) {
        wasVisible = platform_.MainWindowShown();
      } else {
        NextDevice();
        wasVisible = false;
      }
    }
    if (show) {
      platform_.ShowMainWindow();
      if (!wasVisible) {
        if (!WaitForForeground()) {
          showConfigRunning_ = false;
          return;
        }
        SelectDevice(devices_.CurrentDevice, false);
      }
    }
    SendHeartbeat(-1);
  }
  showConfigRunning_ = false;
}

// Waits for the window manager to bring the window to the front; false when meanwhile no
// device is left.
bool TForm1::WaitForForeground() {
  for (int check = 0; check < FOREGROUND_CHECKS && !host_.terminating(); ++check) {
    if (platform_.MainWindowInForeground()) break;
    const std::uint32_t start = host_.tickMs();
    while (host_.tickMs() - start < FOREGROUND_CHECK_MS && !host_.terminating())
      host_.processEvents(FOREGROUND_CHECK_MS - (host_.tickMs() - start));
    if (!devices_.AnyAvailable()) return false;
  }
  return true;
}

}  // namespace r36
