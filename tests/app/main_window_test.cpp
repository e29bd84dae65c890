// The main window over the virtual keyboard: start, arrival and removal, the private
// messages and their checks, the heartbeat, the main screen's controls, the assignment menu
// and the automatic profile switch.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

#include "assign/function_catalogue.h"
#include "base/binary_file.h"
#include "base/fixed_text.h"
#include "base/text_helpers.h"
#include "base/utf.h"
#include "device/key_image.h"
#include "device/profile_data.h"
#include "device/usb_ids.h"
#include "drivers/r36/r36_protocol.h"
#include "main_window_rig.h"
#include "skin/skin_screen_loader.h"
#include "text/main_settings.h"
#include "text/text_ids.h"

namespace r36::test {
namespace {

// Drives the main window through a test rig that stands in for the desktop shell and a simulated
// R36 keyboard, and checks what the shell sees: shown state, tray, menus, messages, typed and
// opened texts. Most tests call Plug before Start so the keyboard is present when the window
// constructs its devices; others call Construct themselves to stop before HID handling begins.
// Changes made through the window stay in the device's records until Apply, and Settle lets queued
// work reach the simulated keyboard. CALCULATOR_ENTRY is the catalogue index the tests expect the
// menu's Calculator item to produce.
constexpr int CALCULATOR_ENTRY = 42;

TEST(MainWindowStart, KeyboardPresentAtStartShowsTheWindowWithTrayPlugged) {
  MainWindowRig rig;
  rig.Plug();
  rig.Start();
  EXPECT_TRUE(rig.Window->HidReady());
  EXPECT_TRUE(rig.Shell.Shown);
  EXPECT_TRUE(rig.Shell.TrayPlugged);
  EXPECT_TRUE(rig.Shell.ConfigEnabled);
  EXPECT_TRUE(rig.Shell.WatchActive);
  EXPECT_TRUE(rig.Window->Events().HeartbeatRunning());
  EXPECT_FALSE(rig.Window->ShowAtStart());
  EXPECT_EQ(rig.Shell.ConfigText, u"Configuration");
  // FindButton returns null for a control the skin lacks, so the Page2 check below relies on that.
  TSkin& main = *rig.Window->MainSkin();
  EXPECT_EQ(main.FindButton("Device Caption")->Caption, u"R36");
  EXPECT_EQ(main.FindButton("HW Version")->Caption, u"FW: " + VersionText(rig.Keyboard.FirmwareVersion));
  EXPECT_TRUE(main.FindButton("Page1")->Visible);
  EXPECT_EQ(main.FindButton("Page2"), nullptr) << "a one-page device hides and renames the other tabs";
}

// A skins folder spoilt in one way; returns the text the start-up message must hold.
struct BrokenSkinCase {
  // Becomes the instantiation's test name, so it must be a valid identifier.
  std::string Name;
  // Spoils the copied folder and returns the reason text expected in the message; a non-empty
  // failure text from the spoiling itself is returned instead so the comparison fails and shows
  // it.
  std::function<std::string(const std::filesystem::path& skins)> Spoil;
};

// Deletes each line that contains one of the controls, reading at most 1 << 20 bytes. The line
// runs from just after the previous newline up to and including its own newline. For "a\nb=Page
// Pos,1\nc" the match is at 3, the previous newline at 1 and the next at 14, so 13 characters are
// erased from 2. On the first line rfind gives npos and the unsigned wrap makes the start 0.
// Returns an empty string on success, else the first control not found.
std::string RemoveLines(const std::filesystem::path& ini, std::initializer_list<std::string_view> controls) {
  const auto bytes = ReadWholeFile(ini, 1 << 20);
  std::string text(bytes.Value().begin(), bytes.Value().end());
  for (const std::string_view control : controls) {
    const std::size_t at = text.find(control);
    if (at == std::string::npos) return "no " + std::string(control) + " in " + ini.string();
    text.erase(text.rfind('\n', at) + 1, text.find('\n', at) - text.rfind('\n', at));
  }
  EXPECT_TRUE(WriteFileAtomic(ini, std::string_view(text)));
  return {};
}

// Carries no state of its own; each case supplies its spoiling through GetParam.
class BrokenSkinTest : public ::testing::TestWithParam<BrokenSkinCase> {};

// The start is refused with "Application Init Fail!!", what is wrong and where the skins are.
TEST_P(BrokenSkinTest, StartSaysWhatIsWrongAndWhere) {
  // The defaults are copied so that each case spoils only its own temporary folder.
  TempFolder skins;
  std::filesystem::copy(R36_DEFAULT_SKINS_DIR, skins.Path(), std::filesystem::copy_options::recursive);
  const std::string reason = GetParam().Spoil(skins.Path());

  // The trailing slash is kept because the expected message repeats the folder exactly as passed.
  MainWindowRig rig({}, skins.Path().string() + "/");
  std::vector<std::unique_ptr<TClassDevice>> devices;
  devices.push_back(std::make_unique<TClassDeviceR36>(rig.Host, rig.Controller, *rig.Window, rig.Config.Path()));
  // Construct is called directly rather than Start so that its refusal can be checked.
  EXPECT_FALSE(rig.Window->Construct(std::move(devices)));
  // Exactly one plain message must appear; none means the failure was silent.
  ASSERT_EQ(rig.Shell.PlainMessages.size(), 1u);
  EXPECT_EQ(Utf16ToUtf8(rig.Shell.PlainMessages.front()),
            "Application Init Fail!!\n" + reason + "\nSkins folder: " + skins.Path().string() + "/");
}

INSTANTIATE_TEST_SUITE_P(
    MainWindowStart, BrokenSkinTest,
    ::testing::Values(BrokenSkinCase{"AControlTheWindowUsesIsMissing",
                                     [](const std::filesystem::path& skins) {
                                       const std::filesystem::path ini = skins / "skin_main.ini";
                                       // Both controls are removed together, and the expected text
                                       // names them in that order.
                                       const std::string failed = RemoveLines(ini, {"=Page Pos,", "=Light Sync,"});
                                       return failed.empty()
                                                  ? ini.generic_string() +
                                                        ": the skin lacks the controls \"Page Pos\", \"Light Sync\""
                                                  : failed;
                                     }},
                      BrokenSkinCase{"TheMainScreenIsMissing",
                                     [](const std::filesystem::path& skins) {
                                       std::filesystem::remove(skins / "skin_main.ini");
                                       // The expected reason comes from the loader itself, so the
                                       // window must pass the loader's error text through
                                       // unchanged.
                                       return LoadSkinScreen(skins / "skin_main.ini").ErrorText();
                                     }},
                      BrokenSkinCase{"ItsPictureIsDamaged",
                                     [](const std::filesystem::path& skins) {
                                       // The image stays present but unreadable, unlike the
                                       // removed file in the case before.
                                       EXPECT_TRUE(WriteFileAtomic(skins / "main_normal.bmp",
                                                                   std::string_view("not a picture")));
                                       return LoadSkinScreen(skins / "skin_main.ini").ErrorText();
                                     }}),
    [](const auto& param) { return param.param.Name; });

// Two independent rigs: one with a keyboard but told to stay hidden, one with nothing plugged.
TEST(MainWindowStart, HideKeepsTheWindowHiddenAndNoKeyboardLeavesTheTrayUnplugged) {
  CommandLineOptions hide;
  hide.ShowAtStart = false;
  MainWindowRig hidden(hide);
  hidden.Plug();
  hidden.Start();
  EXPECT_FALSE(hidden.Shell.Shown);
  EXPECT_TRUE(hidden.Shell.TrayPlugged);

  MainWindowRig empty;
  empty.Start();
  EXPECT_FALSE(empty.Shell.Shown);
  EXPECT_FALSE(empty.Shell.TrayPlugged);
  EXPECT_FALSE(empty.Shell.ConfigEnabled);
  EXPECT_FALSE(empty.Shell.WatchActive);
  // The click must do nothing while Config is disabled.
  empty.Window->ConfigClick();
  EXPECT_FALSE(empty.Shell.Shown) << "Config is disabled without a keyboard";
}

TEST(MainWindowDevices, UnplugHidesAndALaterArrivalDoesNotShowAgain) {
  MainWindowRig rig;
  rig.Plug();
  rig.Start();
  rig.Unplug();
  rig.Settle();
  EXPECT_FALSE(rig.Shell.Shown);
  EXPECT_FALSE(rig.Shell.TrayPlugged);
  EXPECT_FALSE(rig.Shell.ConfigEnabled);
  EXPECT_FALSE(rig.Shell.WatchActive);
  // The device is plugged back in rather than re-created, so this counts as a later arrival.
  rig.Controller.PlugBackIn(*rig.Device);
  rig.Settle(200);
  EXPECT_TRUE(rig.Shell.TrayPlugged);
  EXPECT_FALSE(rig.Shell.Shown) << "only the first arrival shows the window";
  rig.Window->ConfigClick();
  EXPECT_TRUE(rig.Shell.Shown);
}

TEST(MainWindowMessages, ChecksOfEveryPrivateMessage) {
  MainWindowRig rig;
  rig.Plug();
  rig.Start();
  TForm1& window = *rig.Window;
  // An LParam equal to this handle marks a host action as coming from this program; show and close
  // requests must carry REQUEST_MARKER instead, as the accepted rows show.
  const std::uint64_t handle = window.ApplicationHandle();
  struct Case {
    std::uint32_t Message;
    std::uint32_t WParam;
    std::uint64_t LParam;
    bool Accepted;
  } cases[] = {
      {MSG_HOST_ACTION, 0x81, handle + 1, false},  // not from this program
      {MSG_HOST_ACTION, 0x01, handle, false},      // bit 7 clear
      {MSG_HOST_ACTION, 0xF1, handle, false},      // handled by the keyboard itself
      {MSG_HOST_ACTION, 0x181, handle, false},     // device 1 does not exist
      {MSG_HOST_ACTION, 0x81, handle, true},
      {MSG_PROFILE_SWITCH, 5, handle, false},  // profile out of range
      {MSG_PROFILE_SWITCH, 2, REQUEST_MARKER, false},
      {MSG_SHOW_REQUEST, REQUEST_DELETE, REQUEST_MARKER, false},
      {MSG_SHOW_REQUEST, REQUEST_NORMAL, handle, false},
      {MSG_SHOW_REQUEST, REQUEST_NORMAL, REQUEST_MARKER, true},
      {MSG_WINDOW_MOVED, REQUEST_NORMAL, REQUEST_MARKER, true},
      {MSG_CLOSE_REQUEST, 7, REQUEST_MARKER, false},
      {MSG_CLOSE_REQUEST, REQUEST_NORMAL, handle, false},
      {0x0400, 0, 0, false},
  };
  // All cases run in order on the same window; the hex stream identifies the failing row.
  for (const Case& c : cases)
    EXPECT_EQ(window.HandleMessage(c.Message, c.WParam, c.LParam), c.Accepted)
        << std::hex << c.Message << " " << c.WParam << " " << c.LParam;
  // No row, accepted or not, may end the program.
  EXPECT_FALSE(rig.Shell.QuitCalled);
}

TEST(MainWindowMessages, ShowRequestBeforeHidHandlingIsIgnored) {
  MainWindowRig rig;
  rig.Plug();
  std::vector<std::unique_ptr<TClassDevice>> devices;
  devices.push_back(std::make_unique<TClassDeviceR36>(rig.Host, rig.Controller, *rig.Window, rig.Config.Path()));
  // Start is not called, so HID handling never begins and the show request has to be refused.
  ASSERT_TRUE(rig.Window->Construct(std::move(devices)));
  EXPECT_FALSE(rig.Window->HandleMessage(MSG_SHOW_REQUEST, REQUEST_NORMAL, REQUEST_MARKER));
  EXPECT_FALSE(rig.Shell.Shown);
}

TEST(MainWindowMessages, HostActionsLaunchAndTypeTheKeysTextsOfTheActiveProfile) {
  MainWindowRig rig;
  rig.Plug();
  rig.Start();
  TClassDeviceR36& r36 = *rig.R36;
  // Both texts go into key index 1 of the active profile, the profile the host actions read.
  PutFixedText(*r36.LaunchPath(1, nullptr, r36.ActiveProfile), 0, BUTTON_TEXT_MAX_CHARS, u"/usr/bin/true");
  PutFixedText(*r36.SendText(1, nullptr, r36.ActiveProfile), 0, BUTTON_TEXT_MAX_CHARS, u"Hello, wörld €");
  const std::uint64_t handle = rig.Window->ApplicationHandle();
  // By the expectations below, 0x81 opens key 1's launch path and 0xC1 types its send text; the
  // non-ASCII characters check the UTF-16 text reaches the shell intact.
  rig.Window->HandleMessage(MSG_HOST_ACTION, 0x81, handle);
  rig.Window->HandleMessage(MSG_HOST_ACTION, 0xC1, handle);
  rig.Window->HandleMessage(MSG_HOST_ACTION, 0x82, handle);  // key 2 has no path: nothing
  EXPECT_EQ(rig.Shell.Opened, std::vector<std::u16string>{u"/usr/bin/true"});
  EXPECT_EQ(rig.Shell.Typed, std::vector<std::u16string>{u"Hello, wörld €"});
}

TEST(MainWindowMessages, CloseRequestWithDeleteEndsTheProgramAndWipesTheConfiguration) {
  MainWindowRig rig;
  rig.Plug();
  rig.Start();
  const std::filesystem::path folder = rig.Config.Path();
  // Saving the language index makes sure config_main.ini exists before the wipe.
  ASSERT_TRUE(SaveLanguageIndex(folder, 0));
  ASSERT_TRUE(std::filesystem::exists(folder / "config_main.ini"));
  EXPECT_TRUE(rig.Window->HandleMessage(MSG_CLOSE_REQUEST, REQUEST_DELETE, REQUEST_MARKER));
  EXPECT_TRUE(rig.Shell.QuitCalled);
  EXPECT_TRUE(rig.Window->DeleteConfigOnExit());
  // The files are deleted at FormDestroy, not when the message is accepted.
  rig.Window->FormDestroy();
  EXPECT_FALSE(std::filesystem::exists(folder / "config_main.ini"));
  EXPECT_FALSE(std::filesystem::exists(folder / "Default1.R36"));
}

TEST(MainWindowMessages, ClosingOtherwiseOnlyHides) {
  MainWindowRig rig;
  rig.Plug();
  rig.Start();
  // The skin's Exit button only hides; quitting takes ExitClick.
  MainWindowRig::Click(*rig.Window->MainSkin(), "Exit");
  EXPECT_FALSE(rig.Shell.Shown);
  EXPECT_FALSE(rig.Shell.QuitCalled);
  rig.Window->ExitClick();
  EXPECT_TRUE(rig.Shell.QuitCalled);
}

TEST(MainWindowHeartbeat, PostponedWhileTheWindowIsDisabledAndNestingCounts) {
  MainWindowRig rig;
  rig.Plug();
  rig.Start();
  TForm1& window = *rig.Window;
  // Disabling twice raises the nesting depth to two, which two enables must undo.
  window.SetUiEnabled(false);
  window.SetUiEnabled(false);
  EXPECT_TRUE(rig.Shell.Busy);
  EXPECT_FALSE(rig.Shell.WatchActive) << "the watch pauses while the window is disabled";
  // Waiting past one heartbeat lets it fire while disabled, so it reschedules at the postponed
  // interval.
  rig.Settle(HEARTBEAT_MS + 10);
  EXPECT_EQ(window.Events().HeartbeatInterval(), HEARTBEAT_POSTPONED_MS);
  window.SetUiEnabled(true);
  EXPECT_TRUE(rig.Shell.Busy) << "one enable of two disables does not act";
  window.SetUiEnabled(true);
  EXPECT_FALSE(rig.Shell.Busy);
  EXPECT_TRUE(rig.Shell.WatchActive);
  // After one postponed period with the window enabled, the heartbeat returns to its normal
  // interval.
  rig.Settle(HEARTBEAT_POSTPONED_MS + 10);
  EXPECT_EQ(window.Events().HeartbeatInterval(), HEARTBEAT_MS);
}

TEST(MainWindowAssignment, CalculatorOnKeyTwoThenApplyWritesTheKeyboard) {
  MainWindowRig rig;
  rig.Plug();
  rig.Start();
  // The menu answer is the tag of the Calculator item, as the real menu would return on a click.
  rig.Shell.OnMenu = [](const PopupRequest& request) { return FindMenuTag(request.Items, u"Calculator"); };
  TSkin* page = rig.R36->Pages[0];
  ASSERT_NE(page, nullptr);
  // Only the function part of the record may change, so the name is kept for comparison.
  const auto nameBefore = rig.R36->KeyRecord(1, -1)->Name();
  MainWindowRig::Click(*page, "Macro Button2");
  ASSERT_EQ(rig.Shell.Menus.size(), 1u);
  EXPECT_EQ(rig.R36->KeyRecord(1, -1)->Function().FunctionId(), CatalogueEntry(CALCULATOR_ENTRY).View().FunctionId());
  EXPECT_EQ(rig.R36->KeyRecord(1, -1)->Name(), nameBefore) << "the name and editing header stay";
  // The keyboard still holds its old function until Apply writes the records.
  EXPECT_NE(KeyboardFunction(rig.Keyboard, 1).Bytes, CatalogueEntry(CALCULATOR_ENTRY).Bytes)
      << "nothing is written before Apply";
  MainWindowRig::Click(*rig.Window->MainSkin(), "Apply");
  rig.Settle();
  const FunctionEntry written = KeyboardFunction(rig.Keyboard, 1);
  EXPECT_EQ(written.View().Event(0), 0x1192);
  EXPECT_EQ(written.View().Kind(), CatalogueEntry(CALCULATOR_ENTRY).View().Kind());
  EXPECT_TRUE(rig.Shell.Shown) << "Apply keeps the window";
}

TEST(MainWindowAssignment, TheKeyboardsMenuHasNoMouseItemsAndOffersTheKeySetups) {
  MainWindowRig rig;
  rig.Plug();
  rig.Start();
  const std::vector<PopupItem> items = rig.Window->Keys().AssignmentMenuItems();
  // None of these mouse or macro-selection items may appear on a keyboard's menu.
  for (int text : {TEXT_DPI_SWITCH, TEXT_LEFT_CLICK, TEXT_FIRE_BUTTON, TEXT_WHEEL_MODE, TEXT_DELETE, TEXT_SCREENSHOT,
                   TEXT_MOUSE_CLICK, TEXT_SELECT_A_MACRO})
    EXPECT_EQ(FindMenuTag(items, GetText(text)), -1) << GetText(text).size() << " text " << text;
  // Each of these must be present with a non-negative tag.
  for (int text : {TEXT_CALCULATOR, TEXT_VOLUME, TEXT_LAUNCH_PROGRAM, TEXT_ASSIGN_A_STRING, TEXT_BUTTON_OFF,
                   TEXT_KEYBOARD_KEYS, TEXT_COMBO_KEY, TEXT_MACRO_MANAGER})
    EXPECT_GE(FindMenuTag(items, GetText(text)), 0) << "text " << text;
}

TEST(MainWindowAssignment, ComboKeyFromTheSetupDialogLabelsTheKeyAndApplyWritesIt) {
  MainWindowRig rig;
  rig.Plug();
  rig.Start();
  rig.Shell.OnMenu = [](const PopupRequest& request) { return FindMenuTag(request.Items, u"Combo Key"); };
  TFormSetup& dialog = *rig.Window->Keys().SetupDialog();
  const auto click = [&dialog](std::string_view name) { MainWindowRig::Click(*dialog.Screen(), name); };
  // The script runs while the setup dialog is open, and the window must not count as disabled
  // then.
  rig.Shell.Setup.Script = [&] {
    EXPECT_EQ(rig.Window->UiDisableDepth(), 0);
    click("Ctrl");
    click("Alt");
    // A press and its release of the same key, the release later by its timestamp.
    dialog.KeyboardEvent(0x54, 0x14, 0, 100);  // T
    dialog.KeyboardEvent(0x54, 0x14, HOOK_FLAG_RELEASED, 150);
    click("Ok");
  };
  TSkin* page = rig.R36->Pages[0];
  MainWindowRig::Click(*page, "Macro Button1");
  // The key's caption shows the combination as soon as the dialog returns Ok, before Apply.
  EXPECT_EQ(page->FindButton("Macro Button1")->Caption, u"Ctrl+Alt+T");
  MainWindowRig::Click(*rig.Window->MainSkin(), "Apply");
  rig.Settle();
  const FunctionEntry written = KeyboardFunction(rig.Keyboard, 0);
  EXPECT_EQ(written.View().Kind(), KIND_COMBINATION);
  EXPECT_EQ(written.View().Event(0), 0x0100);  // left Ctrl, then Alt, then T
  EXPECT_EQ(written.View().Event(4), 0x0017);

  // Cancel leaves the key as it is.
  rig.Shell.Setup.Script = [&] { click("Cancel"); };
  // A full copy, so that Cancel can be checked against every field.
  const KeyAssignmentRecord before = *rig.R36->KeyRecord(0, -1);
  MainWindowRig::Click(*page, "Macro Button1");
  EXPECT_EQ(*rig.R36->KeyRecord(0, -1), before);
}

TEST(MainWindowAssignment, LaunchProgramStoresTheTextAndAnEmptyTextChangesNothing) {
  MainWindowRig rig;
  rig.Plug();
  rig.Start();
  const KeyAssignmentRecord before = *rig.R36->KeyRecord(0, -1);
  // An empty text with Ok must make AssignFunction report failure and leave the record as it was.
  rig.Shell.OnEditText = [](TextEntryRequest& request) {
    request.Text.clear();
    return DIALOG_OK;
  };
  EXPECT_FALSE(rig.Window->Keys().AssignFunction("AssignLaunch", 0, 63));
  EXPECT_EQ(rig.R36->KeyRecord(0, -1)->Bytes, before.Bytes);

  // 600 characters is longer than the slot holds; only the first 520 are expected to be stored.
  const std::u16string longPath(600, u'x');
  rig.Shell.OnEditText = [&](TextEntryRequest& request) {
    // The skin file name is checked exactly as spelled.
    EXPECT_EQ(request.SkinFile, "skin_lanuch_program.ini");
    EXPECT_EQ(request.Hint, GetText(TEXT_ENTER_OR_SELECT_PROGRAM));
    request.Text = longPath;
    return DIALOG_OK;
  };
  EXPECT_TRUE(rig.Window->Keys().AssignFunction("AssignLaunch", 0, 63));
  const auto stored = GetFixedText(*rig.R36->LaunchPath(0, nullptr, -1), 0, BUTTON_TEXT_MAX_CHARS);
  EXPECT_EQ(stored, longPath.substr(0, 520));
  EXPECT_EQ(rig.R36->KeyRecord(0, -1)->Function().Event(0), 0x3080) << "key 0's number in the low byte";
}

TEST(MainWindowScreen, ResetDefaultAsksFirstAndLanguageSwitchRecaptions) {
  MainWindowRig rig;
  rig.Plug();
  rig.Start();
  KeyAssignmentRecord changed = *rig.R36->KeyRecord(3, -1);
  changed.SetFunction(CatalogueEntry(CALCULATOR_ENTRY));
  // The changed key is written into the window's records so that the reset has something to undo.
  rig.R36->SetKeyRecord(3, -1, changed);
  // Cancel on the confirmation box has to leave the changed key in place.
  rig.Shell.MessageBoxAnswer = DIALOG_CANCEL;
  MainWindowRig::Click(*rig.Window->MainSkin(), "RESET DEFAULT");
  ASSERT_EQ(rig.Shell.MessageBoxes.size(), 1u);
  EXPECT_EQ(rig.Shell.MessageBoxes[0].first, "skin_message.ini");
  EXPECT_EQ(rig.R36->KeyRecord(3, -1)->Bytes, changed.Bytes) << "declined: nothing changes";

  // Each language in its own font: the first of its two font rows that is installed, else
  // the font with every language's glyphs.
  rig.Shell.InstalledFonts = {"Arial", "SimSun"};
  // The menu must list each language with the font chosen for it; the check happens when the menu
  // opens.
  rig.Shell.OnMenu = [](const PopupRequest& request) {
    std::vector<std::string> fonts;
    for (const PopupItem& item : request.Items) fonts.push_back(item.Font);
    const std::vector<std::string> expected = {"Arial", "SimSun", UNIVERSAL_FONT_NAME};
    EXPECT_EQ(fonts, expected);
    // The answer is the second item's tag.
    return 1;  // Simplified Chinese
  };
  MainWindowRig::Click(*rig.Window->MainSkin(), "Language");
  // The captions are checked against rows of the second language table, the one just chosen.
  EXPECT_EQ(rig.Window->MainSkin()->FindButton("Ok")->Caption, rig.Texts.Tables()[1].Rows[80]);
  EXPECT_EQ(rig.Shell.ConfigText, rig.Texts.Tables()[1].Rows[5]);
  EXPECT_EQ(ReadLanguageIndex(rig.Config.Path()), 1);
}

TEST(MainWindowProfiles, MenuNamesAndTheFirmwareText) {
  MainWindowRig rig;
  rig.Plug();
  rig.Start();
  rig.R36->ProfileRecord(0)->SetName(u"");
  rig.R36->ProfileRecord(1)->SetName(u"A&B");
  rig.R36->ProfileRecord(2)->SetName(u"-");
  // Five items are expected although only three profiles are renamed here.
  const std::vector<PopupItem> items = rig.Window->Profiles().ProfileMenuItems();
  ASSERT_EQ(items.size(), 5u);
  // An empty name falls back to a numbered default.
  EXPECT_EQ(items[0].Caption, u"PROFILE1");
  // An ampersand is doubled so the menu shows it literally.
  EXPECT_EQ(items[1].Caption, u"A&&B");
  EXPECT_EQ(items[2].Caption, u"-&");
  EXPECT_TRUE(items[rig.R36->CurrentProfile].Default);
  // Each version's hex digits are printed as two-digit groups split by a point: 0x0153 gives
  // "1.53", with the leading zero of the high byte dropped, and 0x1234 gives "12.34".
  for (auto [version, text] : {std::pair{0x0153, u"1.53"}, {0x1234, u"12.34"}}) {
    rig.R36->FirmwareVersion = version;
    EXPECT_EQ(rig.Window->Pages().FirmwareText(), text);
  }
}

// A German layout as the desktop names it: only the key beside T differs.
class GermanKeyNames : public SystemKeyNames {
 public:
  // Returns "Z" for scan code 0x15 when not extended and an empty name for every other key, so all
  // others fall back to built-in names.
  std::u16string KeyName(int scanCode, bool extended) const override {
    return scanCode == 0x15 && !extended ? u"Z" : u"";
  }
  // Reports no scan code for any virtual key.
  int ScanCodeOfVirtualKey(int) const override { return 0; }
};

TEST(MainWindowStart, DevicePagesNameKeysByTheDesktopsLayout) {
  const GermanKeyNames german;
  MainWindowRig rig({}, R36_DEFAULT_SKINS_DIR "/", &german);
  rig.Plug();
  rig.Start();
  // The key names are read only when the first page exists; a missing page leaves names null and
  // stops the test.
  const KeyNames* names = rig.R36->Pages[0] != nullptr ? rig.Window->PageKeyNames() : nullptr;
  ASSERT_NE(names, nullptr);
  EXPECT_EQ(names->KeyNameFromUsage(0x1C).Name, u"Z") << "usage of the key beside T";
  EXPECT_EQ(names->KeyNameFromUsage(0x28).Name, u"Enter") << "no desktop name: the built-in one";
}

TEST(MainWindowProfiles, DemoModeWithoutAKeyboardShowsAVirtualDevice) {
  CommandLineOptions demo;
  // Demo mode is set and no keyboard is plugged.
  demo.AppDemoMode = true;
  MainWindowRig rig(demo);
  rig.Start();
  EXPECT_EQ(rig.Window->Pages().FirmwareText(), u"(Virtual Device)");
  const std::u16string versions = rig.Window->MainSkin()->FindButton("SW/FW Version")->Caption;
  EXPECT_EQ(versions.substr(0, 8), u"DEMO-SW:");
  EXPECT_NE(versions.find(u"FW: (Virtual Device)"), std::u16string::npos) << Utf16ToUtf8(versions);
}

TEST(MainWindowProfiles, ANewWindowOfALinkedProgramSwitchesProfileUnlessPaused) {
  MainWindowRig rig;
  rig.Plug();
  rig.Start();
  TClassDeviceR36& r36 = *rig.R36;
  const std::filesystem::path gameFile = rig.Config.Path() / "Game";
  // A one-byte file is written so the linked program path names a file that exists.
  ASSERT_TRUE(WriteFileAtomic(gameFile, std::vector<std::uint8_t>{1}));
  const std::u16string game = Utf8ToUtf16(gameFile.string());
  // Profiles 2 and 3 are both linked to the same program, so the switch must pick between them.
  for (int profile : {2, 3}) {
    r36.ProfileRecord(profile)->SetProgramPath(game);
    r36.SetAutoSwitch(profile, true);
  }
  rig.Window->SetUiEnabled(false);
  // Reported while the window is disabled, so no switch may happen.
  rig.Window->Profiles().OnNewTopLevelWindow(game);
  rig.Settle();
  EXPECT_EQ(r36.CurrentProfile, 0) << "paused while the window is disabled";
  rig.Window->SetUiEnabled(true);
  // The same path in other letter case must still match.
  rig.Window->Profiles().OnNewTopLevelWindow(Utf8ToUtf16((rig.Config.Path() / "GAME").string()));
  rig.Settle();
  EXPECT_EQ(r36.CurrentProfile, 2) << "case is ignored and the lower profile wins";
  EXPECT_EQ(r36.ActiveProfile, 2);
}

}  // namespace
}  // namespace r36::test

namespace r36::test {
namespace {

TEST(MainWindowProfiles, ExportThenImportThroughTheFileChooserAndOwnFilesAreRefused) {
  MainWindowRig rig;
  rig.Plug();
  rig.Start();
  TClassDeviceR36& r36 = *rig.R36;
  r36.ProfileRecord(0)->SetName(u"Racing");
  const std::filesystem::path exported = rig.Config.Path() / "out" / "racing.R36";
  std::filesystem::create_directories(exported.parent_path());
  // The chooser's answer is set beforehand; both Export and Import below use it.
  rig.Shell.ChosenFile = exported;
  MainWindowRig::Click(*rig.Window->MainSkin(), "Export");
  ASSERT_TRUE(std::filesystem::exists(exported));
  EXPECT_TRUE(rig.Shell.FileRequests.back().Save);
  // The suggested file name comes from the profile's name.
  EXPECT_EQ(rig.Shell.FileRequests.back().FileName, u"Racing");

  // Importing into profile 3 proves the file's contents, not the selection, carry the name.
  r36.SelectProfile(3);
  MainWindowRig::Click(*rig.Window->MainSkin(), "Import");
  EXPECT_EQ(r36.ProfileRecord(3)->Name(), u"Racing");

  // Default2.R36 is one of the device's own profile files in its configuration folder.
  const std::filesystem::path own = rig.Config.Path() / "Default2.R36";
  const auto before = ReadWholeFile(own, 1 << 20);
  ASSERT_TRUE(before);
  rig.Shell.ChosenFile = own;
  MainWindowRig::Click(*rig.Window->MainSkin(), "Export");
  // Export onto that file must leave its bytes unchanged.
  EXPECT_EQ(ReadWholeFile(own, 1 << 20).Value(), before.Value()) << "a device's own profile file is not overwritten";
}

}  // namespace
}  // namespace r36::test

namespace r36::test {
namespace {

// A keyboard that also takes keys reported by a receiver.
class ReceiverKeyboard : public TClassDeviceR36 {
 public:
  using TClassDeviceR36::TClassDeviceR36;
  // Asks the window to route raw input reports to this device.
  bool WantsRawInput() override { return true; }
  // Only raw reports carrying this report id are taken as this keyboard's.
  std::uint8_t RawInputReportId() override { return 0x21; }
};

TEST(MainWindowRawInput, AReceiversReportBecomesAHostActionOfTheDeviceItNames) {
  MainWindowRig rig;
  rig.Plug();
  SimDeviceDescription receiver;
  // The receiver shares the vendor id but has its own product id, so it is a separate simulated
  // device.
  receiver.Attributes = {R36_VID, RAW_SOURCE_PID, 0x0100};
  receiver.Caps = {RAW_SOURCE_PID, 0xFFA5, 7, 0, 0};
  SimHidDevice& source = rig.Controller.Plug(receiver);
  std::vector<std::unique_ptr<TClassDevice>> devices;
  auto keyboard = std::make_unique<ReceiverKeyboard>(rig.Host, rig.Controller, *rig.Window, rig.Config.Path());
  TClassDeviceR36& r36 = *keyboard;
  devices.push_back(std::move(keyboard));
  ASSERT_TRUE(rig.Window->Construct(std::move(devices)));
  // Start is done by hand because the device list is built here with the receiver-aware keyboard.
  rig.Window->AfterFormsStart();
  rig.Settle();
  PutFixedText(*r36.SendText(1, nullptr, r36.ActiveProfile), 0, BUTTON_TEXT_MAX_CHARS, u"from the receiver");

  const auto report = [&](std::uint8_t targetReportId, std::uint8_t code) {
    // Six bytes: the target keyboard's vendor and product id, each low byte first, then the report
    // id and the action code.
    const std::uint8_t data[] = {R36_VID & 0xFF, R36_VID >> 8, R36_PID & 0xFF, R36_PID >> 8, targetReportId, code};
    rig.Controller.SendInput(source, 6, data);
    rig.Settle();
  };
  // 0x22 differs from this keyboard's report id, so nothing may be typed.
  report(0x22, 0xC1);  // another raw-input report id: not this keyboard's
  EXPECT_TRUE(rig.Shell.Typed.empty());
  report(0x21, 0xC1);
  EXPECT_EQ(rig.Shell.Typed, std::vector<std::u16string>{u"from the receiver"});
}

}  // namespace
}  // namespace r36::test

namespace r36::test {
namespace {

TEST(MainWindowProgress, TheBoundCaptionAndBarFollowAndUnboundNothingChanges) {
  MainWindowRig rig;
  rig.Plug();
  rig.Start();
  TSkin& main = *rig.Window->MainSkin();
  SkinProgressBinding& progress = rig.Window->Firmware().ProgressBinding();
  // Before Bind there is no target, so status and progress calls change nothing.
  progress.ShowStatus(TEXT_DATA_WRITTEN_IN);  // unbound: nothing
  EXPECT_TRUE(main.FindButton("Update FW State Caption")->Caption.empty());
  progress.Bind(&main, "Update FW ProgressBar", "Update FW State Caption");
  progress.ShowStatus(TEXT_DATA_WRITTEN_IN);
  progress.SetRange(0x7000);
  progress.Advance(1024);
  // Two advances of 1024 add up to 2048 within the 0x7000 range.
  progress.Advance(1024);
  EXPECT_EQ(main.FindButton("Update FW State Caption")->Caption, GetText(TEXT_DATA_WRITTEN_IN));
  EXPECT_EQ(main.FindButton("Update FW ProgressBar")->Progress.Value, 2048);
  progress.SetToMaximum();
  EXPECT_EQ(main.FindButton("Update FW ProgressBar")->Progress.Value, 0x7000);
  progress.Unbind();
  // After Unbind the bar keeps the last value it was given.
  progress.SetPosition(5);
  EXPECT_EQ(main.FindButton("Update FW ProgressBar")->Progress.Value, 0x7000);
}

}  // namespace
}  // namespace r36::test
