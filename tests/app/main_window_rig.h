/*
 * Builds the main window over a simulated HID controller in virtual time, with FakeShell standing
 * in for the platform and recording each request. A test constructs the rig, plugs devices with
 * Plug, PlugWithBootloader or PlugLight, then calls Start, which builds the device objects and
 * runs the window's start; lights must be plugged first because Start makes one object per light
 * plugged so far. Settle advances virtual time so timers and device traffic run, and Click drives
 * a screen with the mouse. Helpers find a menu tag and read the function a virtual key holds.
 */
#pragma once
// The main window over the virtual keyboard in virtual time, with a desktop that records
// what the window asked of it and answers menus and dialogs as the test says.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/dialogs/setup_dialog.h"
#include "app/fake_dialog_desktop.h"
#include "app/main_window.h"
#include "device/key_image.h"
#include "drivers/light_test/light_test_device.h"
#include "drivers/r36/keyboard_r36.h"
#include "drivers/r36/r36_protocol.h"
#include "emulator/virtual_light_device.h"
#include "emulator/virtual_r36.h"
#include "platform/sim/sim_hid_controller.h"
#include "platform/sim/sim_hid_device.h"
#include "platform/sim/sim_host.h"
#include "platform/sim/sim_light_device.h"
#include "platform/sim/sim_virtual_r36.h"
#include "support/temp_folder.h"

namespace r36::test {

class FakeShell : public ShellPlatform {
 public:
  void ShowMainWindow() override {
    // Each show is counted, so a test can see a repeated show.
    Shown = true;
    ++ShowCount;
  }
  void HideMainWindow() override { Shown = false; }
  bool MainWindowShown() const override { return Shown; }
  // Follows Shown, so a shown window always reads as in the foreground.
  bool MainWindowInForeground() const override { return Shown; }
  void MinimiseMainWindow() override {}
  SkinRect MainWindowRect() const override { return {100, 50, 900, 650}; }
  void SetWindowBusy(bool busy) override { Busy = busy; }
  SkinEnvironment MainSkinEnvironment() override { return {nullptr, nullptr, Text, {}}; }
  SkinEnvironment PageSkinEnvironment(int, int) override { return {nullptr, nullptr, Text, {}}; }
  void AttachPage(TSkin&) override {}
  void PlaceMainWindow(TSkin&) override {}
  void ForgetPages() override {}
  void SetSkinFontName(const std::string& face) override { FontName = face; }
  bool FontInstalled(const std::string& face) const override { return InstalledFonts.contains(face); }
  const SystemKeyNames* SystemKeyNameSource() const override { return KeyNameSource; }
  // Each dialog gets its own fake desktop, so the scripts and results of the setup, update and
  // edit dialogs stay apart.
  DialogDesktop* SetupDialogDesktop() override { return &Setup; }
  DialogDesktop* UpdateDialogDesktop() override { return &Update; }
  DialogDesktop* EditDialogDesktop() override { return &Edit; }

  void SetTrayVisible(bool visible) override { TrayVisible = visible; }
  void SetTrayIcon(bool plugged) override { TrayPlugged = plugged; }
  void SetTrayConfigEnabled(bool enabled) override { ConfigEnabled = enabled; }
  void SetTrayEventsEnabled(bool enabled) override { TrayEvents = enabled; }
  void SetTrayTexts(const std::u16string& config, const std::u16string&) override { ConfigText = config; }

  int PopupMenu(const PopupRequest& request) override {
    Menus.push_back(request);
    // Without OnMenu every menu is dismissed with -1.
    return OnMenu ? OnMenu(request) : -1;
  }
  int ShowMessageBox(const std::string& skinFile, const std::u16string& message, const std::u16string& title,
                     const std::u16string& secondMessage) override {
    // Only the skin file and the message are recorded; the title and second message reach
    // OnMessageBox alone.
    MessageBoxes.push_back({skinFile, message});
    // OnMessageBox, when set, takes precedence over MessageBoxAnswer.
    return OnMessageBox ? OnMessageBox(skinFile, message, title, secondMessage) : MessageBoxAnswer;
  }
  int EditText(TextEntryRequest& request) override {
    TextRequests.push_back(request);
    // Without a handler the request is recorded, left untouched and cancelled.
    if (!OnEditText) return DIALOG_CANCEL;
    return OnEditText(request);
  }
  std::optional<std::filesystem::path> ChooseProfileFile(const ProfileFileRequest& request) override {
    FileRequests.push_back(request);
    return ChosenFile;
  }
  std::optional<std::filesystem::path> ChooseFirmwareFile(const std::u16string& caption,
                                                          const std::string& pattern) override {
    // Caption and pattern are joined with "|"; each char of the pattern becomes one UTF-16 unit.
    FirmwareFilters.push_back(caption + u"|" + std::u16string(pattern.begin(), pattern.end()));
    return ChosenFirmware;
  }
  std::optional<std::filesystem::path> ChooseProgramFile(const std::u16string& current) override {
    ProgramRequests.push_back(current);
    return ChosenProgram;
  }
  // Never chooses a folder.
  std::optional<std::filesystem::path> ChooseFolder() override { return std::nullopt; }
  void ShowPlainMessage(const std::u16string& text) override { PlainMessages.push_back(text); }
  void OpenPath(const std::u16string& path) override { Opened.push_back(path); }
  void TypeText(const std::u16string& text) override { Typed.push_back(text); }
  void SetForegroundWatchActive(bool active) override { WatchActive = active; }
  void SetAutoSwitchWanted(bool wanted) override { AutoSwitchWanted = wanted; }
  // Only records the call; the event loop keeps running.
  void Quit() override { QuitCalled = true; }
  void WatchFolder(const std::filesystem::path& folder, std::function<void()> changed) override {
    WatchedFolder = folder;
    // The callback is kept so that a test can fire it through FolderChanged.
    FolderChanged = std::move(changed);
  }

  bool Shown = false;
  int ShowCount = 0;
  bool Busy = false;
  std::string FontName;
  bool TrayVisible = false;
  bool TrayPlugged = false;
  bool ConfigEnabled = false;
  bool TrayEvents = false;
  std::u16string ConfigText;
  std::vector<PopupRequest> Menus;
  std::function<int(const PopupRequest&)> OnMenu;
  std::vector<std::pair<std::string, std::u16string>> MessageBoxes;
  // Cancel unless the test sets another answer.
  int MessageBoxAnswer = DIALOG_CANCEL;
  std::function<int(const std::string& skinFile, const std::u16string& message, const std::u16string& title,
                    const std::u16string& secondMessage)>
      OnMessageBox;
  // What the screens measure and draw their captions with; none by default.
  TextRenderer* Text = nullptr;
  std::vector<TextEntryRequest> TextRequests;
  std::function<int(TextEntryRequest&)> OnEditText;
  std::vector<ProfileFileRequest> FileRequests;
  std::optional<std::filesystem::path> ChosenFile;
  std::vector<std::u16string> PlainMessages;
  std::set<std::string> InstalledFonts;
  const SystemKeyNames* KeyNameSource = nullptr;
  FakeDialogDesktop Setup;
  FakeDialogDesktop Update;
  FakeDialogDesktop Edit;
  std::vector<std::u16string> ProgramRequests;
  std::optional<std::filesystem::path> ChosenProgram;
  std::vector<std::u16string> FirmwareFilters;
  std::optional<std::filesystem::path> ChosenFirmware;
  std::vector<std::u16string> Opened;
  std::vector<std::u16string> Typed;
  bool WatchActive = false;
  bool AutoSwitchWanted = false;
  bool QuitCalled = false;
  std::filesystem::path WatchedFolder;
  // Tells the window that its folder changed; empty when it watches none.
  std::function<void()> FolderChanged;
};

// The tag of the leaf whose caption is `caption`, searched through sub-menus; -1 if none.
inline int FindMenuTag(const std::vector<PopupItem>& items, std::u16string_view caption) {
  // Depth-first in item order, returning the first match; only an item without children matches,
  // so a sub-menu with that caption is searched rather than returned. A leaf with a negative tag
  // reads as not found.
  for (const PopupItem& item : items) {
    if (item.Children.empty() && item.Caption == caption) return item.Tag;
    if (int tag = FindMenuTag(item.Children, caption); tag >= 0) return tag;
  }
  return -1;
}

// The function the virtual keyboard holds for a key.
inline FunctionEntry KeyboardFunction(const VirtualR36& keyboard, int key) {
  KeyImage image{};
  const auto memory = keyboard.Memory();
  // Key images lie back to back from R36_KEY_IMAGES_ADDRESS, so key 1's image starts
  // KEY_IMAGE_SIZE bytes after key 0's.
  std::copy_n(memory.begin() + R36_KEY_IMAGES_ADDRESS + key * KEY_IMAGE_SIZE, KEY_IMAGE_SIZE, image.begin());
  return FunctionFromKeyImage(image);
}

class MainWindowRig {
 public:
  explicit MainWindowRig(CommandLineOptions options = {}, std::string skinsFolder = R36_DEFAULT_SKINS_DIR "/",
                         const SystemKeyNames* keyNames = nullptr) {
    // The rig's languages stay active for the rig's lifetime and are cleared again in the
    // destructor.
    SetActiveLanguages(&Texts);
    Shell.KeyNameSource = keyNames;
    // The configuration folder is passed with a trailing slash.
    MainWindowSetup setup{
        std::move(skinsFolder), Config.Path().string() + "/", options, "1.2.3", u"https://example.org/r36",
        SystemLanguageId{}};
    // The window is created here, but it gets its devices only in Start.
    Window = std::make_unique<TForm1>(Host, Controller, Shell, Texts, setup);
  }
  ~MainWindowRig() {
    // The window goes first, then the bootloader keyboard, and the languages are cleared last
    // while Texts still exists.
    Window.reset();
    Virtual.reset();
    SetActiveLanguages(nullptr);
  }

  // Constructs the window with its keyboard object, one light test object for each light
  // test device plugged in so far, and runs the after-forms start.
  void Start() {
    std::vector<std::unique_ptr<TClassDevice>> devices;
    // R36 keeps a plain pointer to the keyboard object, which the window owns after Construct.
    auto keyboard = std::make_unique<TClassDeviceR36>(Host, Controller, *Window, Config.Path());
    R36 = keyboard.get();
    devices.push_back(std::move(keyboard));
    // One object for each light plugged so far; lights plugged after Start get none.
    for (std::size_t i = 0; i < Lights.size(); ++i) {
      auto light = std::make_unique<TClassDeviceLightTest>(Host, Controller, *Window, Config.Path());
      LightObjects.push_back(light.get());
      devices.push_back(std::move(light));
    }
    // On failure the ASSERT returns from Start, so AfterFormsStart does not run.
    ASSERT_TRUE(Window->Construct(std::move(devices)));
    Window->AfterFormsStart();
    // Lets the start's timers and device traffic run.
    Settle();
  }
  // The device is kept for Unplug and for fault settings on the controller.
  void Plug() { Device = &Controller.Plug(VirtualR36Description(Keyboard)); }
  // The keyboard with its bootloader collection, which a firmware update restarts.
  void PlugWithBootloader() {
    // Device points at the keyboard collection of the bootloader-capable keyboard.
    Virtual = std::make_unique<SimVirtualR36>(Host, Controller, Keyboard);
    Device = &Virtual->KeyboardDevice();
  }
  // Needs a device plugged first.
  void Unplug() { Controller.Unplug(*Device); }
  // A light test device of the given zone bits; it records what it receives.
  VirtualLightDevice& PlugLight(std::uint32_t zones) {
    // The rig owns the device and hands the controller only its description.
    Lights.push_back(std::make_unique<VirtualLightDevice>(zones));
    Controller.Plug(VirtualLightDescription(*Lights.back()));
    return *Lights.back();
  }
  // Runs the event loop for `ms` of virtual time.
  void Settle(std::uint32_t ms = 50) {
    const std::uint32_t start = Host.tickMs();
    while (Host.tickMs() - start < ms) Host.processEvents(ms - (Host.tickMs() - start));
  }
  // Clicks a control of a screen the way the mouse does: moves onto its centre, presses
  // and releases.
  static void Click(TSkin& skin, std::string_view name) {
    TSkinButton* button = skin.FindButton(name);
    ASSERT_NE(button, nullptr) << name;
    // The integer midpoint, e.g. Left 10 and Right 21 give 15.
    const int x = (button->MainArea.Left + button->MainArea.Right) / 2;
    const int y = (button->MainArea.Top + button->MainArea.Bottom) / 2;
    skin.HandleMouse(x, y, false, true);
    skin.HandleMouse(x, y, true, true);
    skin.HandleMouse(x, y, false, true);
  }

  // Declared first so that it is destroyed last, after everything that writes into the folder.
  TempFolder Config;
  SimHost Host;
  // Declared after Host because it is built on it.
  SimHidController Controller{Host};
  VirtualR36 Keyboard;
  SimHidDevice* Device = nullptr;
  std::unique_ptr<SimVirtualR36> Virtual;
  std::vector<std::unique_ptr<VirtualLightDevice>> Lights;
  // Not owning; the window owns these objects after Start.
  std::vector<TClassDeviceLightTest*> LightObjects;
  r36::Languages Texts;
  FakeShell Shell;
  std::unique_ptr<TForm1> Window;
  // Set by Start; null before it.
  TClassDeviceR36* R36 = nullptr;
};

}  // namespace r36::test
