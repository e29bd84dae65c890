// Which device the window shows, its pages and the texts about it.

#include <cstdio>

#include "app/device_pages.h"
#include "base/text_helpers.h"
#include "base/utf.h"
#include "text/text_ids.h"

namespace r36 {

namespace {

// Device texts are drawn in WHITE when the shown device is usable and in RED when it is not.
constexpr std::uint32_t WHITE = 0xFFFFFF;
constexpr std::uint32_t RED = 0x0000FF;

// Each hidden page button gets a name unique to its slot; k = 7 gives "[Kiv-Remove-Page-7]".
std::string RemovedPageName(int k) { return "[Kiv-Remove-Page-" + std::to_string(k) + "]"; }

}  // namespace

DevicePages::DevicePages(DeviceTable& devices, MainScreen& screen, WindowFirmwareUi& firmware,
                         const MainWindowSetup& setup, std::function<void()> deviceShown)
    : devices_(devices), screen_(screen), firmware_(firmware), setup_(setup), deviceShown_(std::move(deviceShown)) {}

bool DevicePages::SelectDevice(int index, bool force) {
  // A missing or unavailable device changes nothing and returns false.
  TClassDevice* device = devices_.DeviceAt(index);
  if (device == nullptr || !device->IsAvailable(true)) return false;
  bool changed = false;
  // Page buttons are rebuilt and the page shown only on an actual change or when forced.
  // deviceShown_ and the info refresh run on every successful call.
  if (force || index != devices_.CurrentDevice) {
    devices_.CurrentDevice = index;
    RebuildPageButtons();
    changed = true;
  }
  deviceShown_();
  RefreshDeviceInfo();
  if (changed) ShowDevicePage(device->ShownPage);
  return true;
}

bool DevicePages::NextDevice() {
  // The devices after the current one are tried in order, wrapping around, with the current device
  // last (step == count). For count 4 and current 2 the order is 3, 0, 1, 2. An empty table
  // returns false without any modulo.
  const int count = devices_.DeviceCount();
  for (int step = 1; step <= count; ++step)
    if (SelectDevice((devices_.CurrentDevice + step) % count, false)) return true;
  return false;
}

bool DevicePages::PreviousDevice() {
  const int count = devices_.DeviceCount();
  // C++ % keeps the sign of a negative operand, so count is added back in. For current 0, step 1
  // and count 4: (-1 % 4 + 4) % 4 = 3.
  for (int step = 1; step <= count; ++step)
    if (SelectDevice(((devices_.CurrentDevice - step) % count + count) % count, false)) return true;
  return false;
}

void DevicePages::PopupDeviceMenu() {
  std::vector<PopupItem> items;
  // Only available devices are listed, each tagged with its table index.
  for (int i = 0; i < devices_.DeviceCount(); ++i) {
    TClassDevice* device = devices_.DeviceAt(i);
    if (device->IsAvailable(true)) items.push_back({.Caption = device->DisplayName(), .Tag = i});
  }
  const int chosen = screen_.PopupAtControl(*screen_.Skin(), *screen_.Controls().DeviceSelect, std::move(items), false);
  // A negative result selects nothing. A chosen device that can no longer be selected makes the
  // next available one shown instead.
  if (chosen >= 0 && !SelectDevice(chosen, false)) NextDevice();
}

void DevicePages::RebuildPageButtons() {
  TSkin* main = screen_.Skin();
  if (main == nullptr) return;
  const MainControls& controls = screen_.Controls();
  TClassDevice* device = devices_.CurrentDeviceObject();
  // The page count is capped at PAGE_BUTTON_COUNT, and with no device it is 0, so every button is
  // hidden.
  const int pages =
      device != nullptr ? std::min<int>(static_cast<int>(device->PageTable().size()), PAGE_BUTTON_COUNT) : 0;
  for (TSkinButton* button : controls.PageButtons) {
    // DrawWhenHidden is forced on only for the duration of the hide, and each button's own setting
    // is restored afterwards.
    const bool mark = button->DrawWhenHidden;
    button->DrawWhenHidden = true;
    main->SetButtonVisible(*button, false);
    button->DrawWhenHidden = mark;
  }
  // Buttons within the page count get their page name back and become visible again. Every button
  // gets its caption cleared and its tab text set, or GetText(-1) when no device is shown.
  for (int k = 0; k < PAGE_BUTTON_COUNT; ++k) {
    TSkinButton* button = controls.PageButtons[static_cast<std::size_t>(k)];
    if (k < pages) {
      button->Name = PAGE_BUTTON_NAMES[static_cast<std::size_t>(k)];
      button->Visible = true;
    } else {
      // Under this name nothing can address the button until it gets its page name back.
      button->Name = RemovedPageName(k);
    }
    button->Caption.clear();
    main->SetButtonText(*button, GetText(device != nullptr ? device->PageTabId(k) : -1));
  }
  // A single redraw follows once all buttons are changed.
  main->RedrawButtons({}, false);
}

void DevicePages::ShowDevicePage(int index) {
  TClassDevice* device = devices_.CurrentDeviceObject();
  if (device == nullptr) return;
  // A negative index resolves to the requested page, else the shown page. If both are negative,
  // the range check below shows nothing.
  if (index < 0) index = device->RequestedPage >= 0 ? device->RequestedPage : device->ShownPage;
  TSkin* main = screen_.Skin();
  if (main == nullptr || index < 0 || index >= PAGE_BUTTON_COUNT) return;
  device->ShowPage(index);
  TSkinButton& tab = *screen_.Controls().PageButtons[static_cast<std::size_t>(index)];
  // The tab is checked only when it is not checked already.
  if (!tab.Checked) main->SetButtonChecked(tab, true);
  main->SetButtonText(*screen_.Controls().PageCaption, GetText(device->PageCaptionId(index)));
}

std::u16string DevicePages::FirmwareText() const {
  TClassDevice* device = devices_.CurrentDeviceObject();
  // The checks run in order. An unavailable device gives "---". A device that is not alive gives
  // "(Virtual Device)" unless a firmware update is running, in which case its version is read as
  // usual. A negative version gives "---".
  if (device == nullptr || !device->IsAvailable(true)) return u"---";
  // A device that is shown but not attached (demo mode) has no version to read.
  if (!device->IsAlive() && !firmware_.Updater().UpdateRunning()) return u"(Virtual Device)";
  if (device->FirmwareVersion < 0) return u"---";
  return VersionText(static_cast<std::uint16_t>(device->FirmwareVersion));
}

void DevicePages::RefreshDeviceInfo() {
  if (screen_.Skin() == nullptr) return;
  TSkin& main = *screen_.Skin();
  const MainControls& controls = screen_.Controls();
  // Only available devices count. The next, previous and select controls are enabled only when
  // more than one can be chosen.
  int selectable = 0;
  for (int i = 0; i < devices_.DeviceCount(); ++i)
    if (devices_.DeviceAt(i)->IsAvailable(true)) ++selectable;
  TClassDevice* device = devices_.CurrentDeviceObject();
  const std::u16string firmware = FirmwareText();
  const bool usable = device != nullptr && device->Usable;
  const std::u16string name = device != nullptr ? device->DisplayName() : std::u16string();
  if (device != nullptr) {
    // The caption uses the same page choice as ShowDevicePage with a negative index.
    const int page = device->RequestedPage >= 0 ? device->RequestedPage : device->ShownPage;
    main.SetButtonText(*controls.PageCaption, GetText(device->PageCaptionId(page)));
  }
  main.SetButtonText("Device Caption1", name);
  main.SetButtonText(*controls.DeviceCaption, name);
  main.SetButtonText(*controls.DeviceSelect, name);
  main.SetTextColor(*controls.DeviceSelect, usable ? WHITE : RED, true);
  // In demo mode, with program version "2.1" and firmware "1.53", this reads "DEMO-SW: 2.1\nFW:
  // 1.53".
  main.SetButtonText(*controls.FirmwareVersion, std::u16string(setup_.Options.AppDemoMode ? u"DEMO-SW" : u"SW") +
                                                    u": " + Utf8ToUtf16(setup_.ProgramVersion) + u"\nFW: " + firmware);
  main.SetButtonText(*controls.HardwareVersion, u"FW: " + firmware);
  main.SetTextColor(*controls.HardwareVersion, usable ? WHITE : RED, true);
  for (TSkinButton* control : {controls.NextDevice, controls.PreviousDevice, controls.DeviceSelect})
    main.SetButtonEnabled(*control, selectable > 1);
  main.SetButtonEnabled(*controls.LightSync, device != nullptr && device->SupportsLightSync());
  firmware_.RefreshUpdateControls();
  // Without a device, the previous picture stays as it is.
  if (device != nullptr) main.SetPicture(*controls.DeviceImage, setup_.SkinsFolder, device->DeviceImageFile());
  // The unsupported-firmware notice is shown only when the device is not usable; otherwise the
  // caption is emptied.
  main.SetButtonText(*controls.NotSupportCaption,
                     usable ? std::u16string() : GetText(TEXT_UNSUPPORTED_FIRMWARE_DETECTED));
}

}  // namespace r36
