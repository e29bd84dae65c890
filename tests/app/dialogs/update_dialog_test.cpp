// The update dialog in the main window over the virtual keyboard with its bootloader, in
// virtual time: which screen opens, its rows and buttons, a pass that flashes, one that
// fails, and the window's update count across device changes.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "app/dialogs/update_dialog.h"
#include "app/main_window_rig.h"
#include "skin/skin_control_role.h"
#include "skin/skin_focus.h"
#include "support/firmware_files.h"
#include "text/text_ids.h"

namespace r36::test {
namespace {

// The caption of a device row for the keyboard these tests plug in. The window's update
// description is a newline followed by this text.
constexpr std::u16string_view ROW = u"R36(R36 F/W file, V: 0.20)";

class UpdateDialogTest : public ::testing::Test {
 protected:
  // The version is set before plugging and starting, so the window finds the keyboard in that
  // state on its first look. In these tests 0x0010 is pending, and a successful pass brings it to
  // 0x0020.
  void Start(std::uint16_t firmware) {
    rig.Keyboard.FirmwareVersion = firmware;
    rig.PlugWithBootloader();
    rig.Start();
  }
  // `ShownScreen` is null once the dialog has closed, so `Shown` and the helpers built on it are
  // only usable inside an update script.
  TFormUpdate& Dialog() { return *rig.Window->Firmware().UpdateDialog(); }
  TSkin& Shown() { return *Dialog().ShownScreen(); }
  void Click(std::string_view name) { MainWindowRig::Click(Shown(), name); }
  bool Visible(std::string_view name) { return Shown().FindButton(name)->Visible; }
  bool Enabled(std::string_view name) { return Shown().IsButtonEnabled(name); }
  std::u16string Caption(std::string_view name) { return Shown().FindButton(name)->Caption; }
  void ClickMain(std::string_view name) { MainWindowRig::Click(*rig.Window->MainSkin(), name); }
  std::u16string UpdateToolCaption() { return rig.Window->MainSkin()->FindButton("Update Tool")->Caption; }

  MainWindowRig rig;
};

TEST_F(UpdateDialogTest, WhichScreenOpens) {
  struct Case {
    std::uint16_t Firmware;
    bool ShowList, Automatic;
    bool ListShown;
  };
  // Only a pending keyboard gets the list, and not when the list is declined and the pass is
  // automatic. For example, {0x0010, false, true} opens the update screen. With 0x0020 nothing is
  // pending and the list never opens.
  const Case cases[] = {
      {0x0010, true, false, true},  {0x0010, false, false, true}, {0x0010, true, true, true},
      {0x0010, false, true, false}, {0x0020, true, false, false}, {0x0020, false, false, false},
  };
  for (const Case& c : cases) {
    // A fresh rig per case, so no dialog state carries over between cases.
    MainWindowRig local;
    local.Keyboard.FirmwareVersion = c.Firmware;
    local.PlugWithBootloader();
    local.Start();
    TFormUpdate& dialog = *local.Window->Firmware().UpdateDialog();
    bool listShown = false;
    local.Shell.Update.Script = [&] {
      listShown = dialog.ShownScreen() == dialog.ListScreen();
      // Ending the modal loop makes `ShowUpdateDialog` return so the case can be checked.
      local.Shell.Update.EndModal(DIALOG_CANCEL);
    };
    dialog.ShowUpdateDialog(c.ShowList, c.Automatic);
    EXPECT_EQ(listShown, c.ListShown) << c.Firmware << c.ShowList << c.Automatic;
    EXPECT_EQ(dialog.ShownScreen(), nullptr) << "the screens go when the dialog closes";
  }
}

TEST_F(UpdateDialogTest, PendingKeyboardIsCountedListedAndFlashedByAPass) {
  Start(0x0010);
  EXPECT_EQ(rig.Window->Firmware().UpdateCount(), 1);
  EXPECT_EQ(UpdateToolCaption(), u"1");
  EXPECT_EQ(Dialog().UpdateDescription(), u"\n" + std::u16string(ROW));
  EXPECT_TRUE(rig.Window->MainSkin()->FindButton("Update Button")->Visible);

  rig.Shell.Update.Script = [&] {
    EXPECT_EQ(Caption("DeviceSel1"), ROW);
    // A row must be ticked before Update is enabled.
    EXPECT_FALSE(Shown().IsButtonChecked("DeviceSel1")) << "a row is ticked by the user";
    EXPECT_FALSE(Visible("DeviceSel2"));
    EXPECT_FALSE(Enabled("Update"));
    Click("DeviceSel1");
    EXPECT_TRUE(Enabled("Update"));
    EXPECT_FALSE(Enabled("Download")) << "the built-in image needs no download";
    // The flash with the built-in image runs to completion within this click, so the state caption
    // already reads success.
    Click("Update");
    EXPECT_EQ(Dialog().ShownScreen(), Dialog().UpdateScreen());
    EXPECT_EQ(Caption("Caption State"), GetText(TEXT_FIRMWARE_UPDATE_IS_SUCCESSFUL));
    EXPECT_EQ(Caption("Caption Download FileName"), ROW);
    EXPECT_TRUE(Enabled("Close"));
    EXPECT_FALSE(Dialog().PassRunning());
    Click("Close");
  };
  ClickMain("Update Tool");
  EXPECT_TRUE(rig.Shell.Update.Shown);
  EXPECT_EQ(rig.Keyboard.FirmwareVersion, 0x0020);
  // Virtual time has to pass before the restarted keyboard is seen at its new version and drops
  // out of the count.
  rig.Settle(100);
  EXPECT_EQ(rig.Window->Firmware().UpdateCount(), 0);
  EXPECT_EQ(UpdateToolCaption(), u"");
  EXPECT_FALSE(rig.Window->MainSkin()->FindButton("Update Button")->Visible);
  EXPECT_FALSE(rig.Window->FirmwareUpdateRunning());
}

TEST_F(UpdateDialogTest, AFlashCutShortLeavesTheKeyboardPendingAndItIsOfferedAgainWhenItReturns) {
  Start(0x0010);
  // The boot device unplugs during the flash, so the pass ends with a write failure and the
  // keyboard stays pending.
  rig.Controller.Faults(rig.Virtual->BootDevice()).UnplugAtTransfer = 200;
  rig.Shell.Update.Script = [&] {
    Click("DeviceSel1");
    Click("Update");
    EXPECT_EQ(Caption("Caption State"), GetText(TEXT_DATA_WRITE_FAILED));
    EXPECT_TRUE(Enabled("Close")) << "the user can leave after a failure";
    Click("Close");
  };
  ClickMain("Update Tool");
  EXPECT_EQ(rig.Keyboard.FirmwareVersion, 0x0010);
  EXPECT_EQ(rig.Window->Firmware().UpdateCount(), 1);

  // Unplugged, the keyboard is not offered; back (in its bootloader), it is at once.
  rig.Unplug();
  rig.Settle(100);
  EXPECT_EQ(rig.Window->Firmware().UpdateCount(), 0);
  rig.Virtual.reset();
  rig.Keyboard.FirmwareVersion = 0;
  rig.PlugWithBootloader();
  rig.Settle(100);
  EXPECT_EQ(rig.Window->Firmware().UpdateCount(), 1);
  rig.Shell.Update.Script = [&] {
    Click("DeviceSel1");
    Click("Update");
    Click("Close");
  };
  ClickMain("Update Tool");
  EXPECT_EQ(rig.Keyboard.FirmwareVersion, 0x0020);
}

TEST_F(UpdateDialogTest, UpdateButtonFlashesTheCurrentKeyboardAfterAsking) {
  Start(0x0010);
  // The Update Button asks first in `skin_message.ini`; OK lets the automatic pass start. The pass
  // waits `AUTOMATIC_UPDATE_DELAY_MS`, so the script lets that much virtual time pass and a bit
  // more.
  rig.Shell.MessageBoxAnswer = DIALOG_OK;
  rig.Shell.Update.Script = [&] {
    EXPECT_EQ(Dialog().ShownScreen(), Dialog().UpdateScreen());
    EXPECT_FALSE(Enabled("Borwse")) << "automatic mode flashes the built-in image";
    rig.Settle(AUTOMATIC_UPDATE_DELAY_MS + 50);
    EXPECT_EQ(Caption("Caption State"), GetText(TEXT_FIRMWARE_UPDATE_IS_SUCCESSFUL));
    Click("Close");
  };
  ClickMain("Update Button");
  ASSERT_EQ(rig.Shell.MessageBoxes.size(), 1u);
  EXPECT_EQ(rig.Shell.MessageBoxes[0].first, "skin_message.ini");
  EXPECT_EQ(rig.Keyboard.FirmwareVersion, 0x0020);

  // Declined, the dialog closes by itself and nothing is flashed.
  MainWindowRig declined;
  declined.Keyboard.FirmwareVersion = 0x0010;
  declined.PlugWithBootloader();
  declined.Start();
  // No answer is set for this rig's message box, and the test expects the question to count as
  // declined: zero transfers and the old version.
  declined.Shell.Update.Script = [&] { declined.Settle(AUTOMATIC_UPDATE_DELAY_MS + 50); };
  MainWindowRig::Click(*declined.Window->MainSkin(), "Update Button");
  ASSERT_EQ(declined.Shell.MessageBoxes.size(), 1u) << "the question only, no error after it";
  EXPECT_EQ(declined.Shell.MessageBoxes[0].first, "skin_message.ini");
  EXPECT_EQ(declined.Keyboard.FirmwareVersion, 0x0010);
  EXPECT_EQ(declined.Controller.TransferCount(declined.Virtual->BootDevice()), 0);
}

// A keyboard user ticks the row with Space and starts the pass with Enter; a screen reader
// hears names for the update tool, whose caption is only the count, and for the folder
// picture "Borwse".
TEST_F(UpdateDialogTest, ByKeyboardAloneWithSpokenNamesForTheCountAndTheFolderPicture) {
  Start(0x0010);
  TSkin& main = *rig.Window->MainSkin();
  EXPECT_EQ(AccessibleName(main, *main.FindButton("Update Tool")), GetText(TEXT_VERSION_UPDATE));
  rig.Shell.Update.Script = [&] {
    SkinFocus focus;
    // Focus runs over the one shown screen; `key` answers whether the focus handler used the key.
    const auto screens = [&] { return std::vector<PlacedScreen>{{&Shown(), {}}}; };
    const auto key = [&](SkinKey pressed) { return focus.HandleKey(screens(), pressed); };
    // Tabs at most ten times to reach a button by name, and fails the assertion if it is never
    // reached.
    const auto tabTo = [&](std::string_view name) {
      for (int i = 0; i < 10; ++i) {
        if (const auto current = focus.Current(screens()); current && current->Button->Name == name) return true;
        key(SkinKey::TAB);
      }
      return false;
    };
    ASSERT_TRUE(tabTo("DeviceSel1"));
    key(SkinKey::ACTIVATE);
    EXPECT_TRUE(Shown().IsButtonChecked("DeviceSel1"));
    ASSERT_TRUE(tabTo("Update"));
    key(SkinKey::ACTIVATE);
    EXPECT_EQ(Caption("Caption State"), GetText(TEXT_FIRMWARE_UPDATE_IS_SUCCESSFUL));
    EXPECT_EQ(AccessibleName(Shown(), *Shown().FindButton("Borwse")), GetText(TEXT_BROWSE));
    // Escape has to be handled, which closes the dialog so `ClickMain` can return.
    EXPECT_TRUE(key(SkinKey::ESCAPE));
  };
  ClickMain("Update Tool");
  EXPECT_EQ(rig.Keyboard.FirmwareVersion, 0x0020);
  EXPECT_EQ(AccessibleName(main, *main.FindButton("Update Tool")), GetText(TEXT_VERSION_UPDATE));
}

// With nothing pending, the update tool offers the keyboard a local firmware file.
TEST_F(UpdateDialogTest, BrowseRefusesADamagedFileBeforeAnyPacket) {
  // At 0x0020 nothing is pending, so the update tool offers a local file. The file written here is
  // a single line the test treats as damaged, and the fake picker returns it.
  Start(0x0020);
  const std::filesystem::path file = rig.Config.Path() / "Q-Lumen-QLR36Plus-KV207QX-230529-1.00-0020-8FD3.hex";
  std::ofstream(file) << ":10000000DEADBEEF\n";
  rig.Shell.ChosenFirmware = file;
  rig.Shell.Update.Script = [&] {
    EXPECT_TRUE(Enabled("Borwse"));
    Click("Borwse");
    EXPECT_EQ(rig.Shell.Update.FieldText(LOCAL_FILE_FIELD.Name), file.u16string());
    Click("Exit");
  };
  ClickMain("Update Tool");
  EXPECT_TRUE(rig.Shell.Update.Shown);
  ASSERT_EQ(rig.Shell.MessageBoxes.size(), 1u);
  EXPECT_EQ(rig.Shell.MessageBoxes[0].second, GetText(TEXT_FIRMWARE_FILE_ERROR));
  // The file is refused with one error box before anything is sent, and the picker was opened
  // once.
  EXPECT_EQ(rig.Controller.TransferCount(rig.Virtual->BootDevice()), 0);
  EXPECT_EQ(rig.Shell.FirmwareFilters.size(), 1u);
}

}  // namespace
}  // namespace r36::test

namespace r36::test {
namespace {

// Two keyboards on two buses, both behind: one pass flashes both, in table order. The
// first one's flash fails its verification, so the pass's last word must be the second's.
TEST(UpdateDialogPass, TwoTickedKeyboardsAreFlashedInTableOrder) {
  MainWindowRig rig;
  VirtualR36 secondKeyboard;
  rig.Keyboard.FirmwareVersion = 0x0010;
  secondKeyboard.FirmwareVersion = 0x0010;
  rig.PlugWithBootloader();
  SimDeviceDescription onBus2 = VirtualR36Description(secondKeyboard);
  // The second keyboard is put on bus 2; each device object gets its own config subfolder.
  onBus2.Bus = 2;
  SimVirtualR36 second(rig.Host, rig.Controller, secondKeyboard, onBus2);
  std::vector<std::unique_ptr<TClassDevice>> devices;
  for (const char* folder : {"first", "second"}) {
    std::filesystem::create_directories(rig.Config.Path() / folder);
    devices.push_back(
        std::make_unique<TClassDeviceR36>(rig.Host, rig.Controller, *rig.Window, rig.Config.Path() / folder));
  }
  ASSERT_TRUE(rig.Window->Construct(std::move(devices)));
  rig.Window->AfterFormsStart();
  rig.Settle();
  ASSERT_EQ(rig.Window->Firmware().UpdateCount(), 2);

  TClassDevice& first = *rig.Window->Devices().DeviceAt(0);
  // Table order need not match plug order, so the first row's keyboard is found by its bus number.
  SimVirtualR36& firstKeyboard = first.Device->BusNumber() == 2 ? second : *rig.Virtual;
  // The first keyboard's reads keep mismatching, so its verification fails. Success must therefore
  // come from the second flash, the pass's last word.
  firstKeyboard.Bootloader().Faults.MismatchNextReads = 100000;
  TFormUpdate& dialog = *rig.Window->Firmware().UpdateDialog();
  rig.Shell.Update.Script = [&] {
    MainWindowRig::Click(*dialog.ShownScreen(), "DeviceSel1");
    MainWindowRig::Click(*dialog.ShownScreen(), "DeviceSel2");
    MainWindowRig::Click(*dialog.ShownScreen(), "Update");
    EXPECT_EQ(dialog.ShownScreen()->FindButton("Caption State")->Caption, GetText(TEXT_FIRMWARE_UPDATE_IS_SUCCESSFUL));
    MainWindowRig::Click(*dialog.ShownScreen(), "Close");
  };
  MainWindowRig::Click(*rig.Window->MainSkin(), "Update Tool");
  EXPECT_EQ(firstKeyboard.Restarts(), 0);
  // Picks whichever `VirtualR36` backs the other keyboard and checks that it was flashed.
  EXPECT_EQ((&firstKeyboard == rig.Virtual.get() ? secondKeyboard : rig.Keyboard).FirmwareVersion, 0x0020);
}

}  // namespace
}  // namespace r36::test

namespace r36::test {
namespace {

// The keyboard as a build for other USB ids without an image sees it.
class KeyboardWithoutImage : public TClassDeviceR36 {
 public:
  using TClassDeviceR36::TClassDeviceR36;
  // Calls `TClassDevice`'s version rather than `TClassDeviceR36`'s; the tests rely on this leaving
  // the device without a built-in image.
  void LoadBuiltInFirmware() override { TClassDevice::LoadBuiltInFirmware(); }
};

// A keyboard in its bootloader is counted, but this build carries no image for it: both
// update controls say so in the skinned message box and, when the user agrees, go the
// local-file way, which flashes a release file the user chooses.
TEST(UpdateWithoutBuiltInImage, SaysWhyAndOffersALocalFile) {
  struct Case {
    const char* Control;
    int Answer;
    bool Flashed;
  };
  // Both controls explain the missing image in `skin_message.ini`. OK goes on to the local file
  // and flashes it; Cancel on the Update Button flashes nothing and opens no dialog.
  const Case cases[] = {
      {"Update Tool", DIALOG_OK, true},
      {"Update Button", DIALOG_OK, true},
      {"Update Button", DIALOG_CANCEL, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.Control) + (c.Answer == DIALOG_OK ? ", yes" : ", no"));
    MainWindowRig rig;
    rig.Keyboard.FirmwareVersion = 0;
    rig.PlugWithBootloader();
    std::vector<std::unique_ptr<TClassDevice>> devices;
    devices.push_back(std::make_unique<KeyboardWithoutImage>(rig.Host, rig.Controller, *rig.Window, rig.Config.Path()));
    ASSERT_TRUE(rig.Window->Construct(std::move(devices)));
    rig.Window->AfterFormsStart();
    rig.Settle();
    ASSERT_EQ(rig.Window->Firmware().UpdateCount(), 1);

    const std::filesystem::path release = rig.Config.Path() / "Q-Lumen-QLR36Plus-KV207QX-230529-1.00-0020-8FD3.hex";
    // The release file holds the same flash image as the built-in one, so a correct local pass
    // succeeds.
    WriteHexFile(release, BuiltInFlash());
    rig.Shell.ChosenFirmware = release;
    // Only the explaining box gets the case's answer; any other box answers OK.
    rig.Shell.OnMessageBox = [&](const std::string& skin, const std::u16string&, const std::u16string&,
                                 const std::u16string&) { return skin == "skin_message.ini" ? c.Answer : DIALOG_OK; };
    TFormUpdate& dialog = *rig.Window->Firmware().UpdateDialog();
    rig.Shell.Update.Script = [&] {
      ASSERT_EQ(dialog.ShownScreen(), dialog.UpdateScreen());
      rig.Settle(AUTOMATIC_UPDATE_DELAY_MS + 50);
      EXPECT_EQ(dialog.ShownScreen()->FindButton("Caption State")->Caption,
                GetText(TEXT_FIRMWARE_UPDATE_IS_SUCCESSFUL));
      MainWindowRig::Click(*dialog.ShownScreen(), "Close");
    };
    MainWindowRig::Click(*rig.Window->MainSkin(), c.Control);

    ASSERT_FALSE(rig.Shell.MessageBoxes.empty());
    EXPECT_EQ(rig.Shell.MessageBoxes[0].first, "skin_message.ini");
    EXPECT_NE(rig.Shell.MessageBoxes[0].second.find(u"carries no firmware image"), std::u16string::npos);
    EXPECT_EQ(rig.Shell.Update.Shown, c.Flashed);
    EXPECT_EQ(rig.Shell.FirmwareFilters.size(), c.Flashed ? 1u : 0u);
    EXPECT_EQ(rig.Keyboard.FirmwareVersion, c.Flashed ? 0x0020 : 0);
    // No message box may report a bad firmware file, since the chosen file is valid.
    for (const auto& [skin, text] : rig.Shell.MessageBoxes) EXPECT_NE(text, GetText(TEXT_FIRMWARE_FILE_ERROR));
  }
}

}  // namespace
}  // namespace r36::test
