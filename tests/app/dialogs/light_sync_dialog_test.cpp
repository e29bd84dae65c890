// Light synchronisation in the main window over the virtual keyboard and light test devices
// of several zones, in virtual time: the dialog's refresh rules, what each device receives
// from Broadcast, preview and its withdrawal, saving, the settings file at start-up.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/dialogs/light_sync_dialog.h"
#include "app/main_window_rig.h"
#include "base/binary_file.h"
#include "skin/dialog_captions.h"

namespace r36::test {
namespace {

// Zones are bits, so one light device can belong to both the keyboard and the mouse zone.
constexpr std::uint32_t KEYBOARD_AND_MOUSE = ZONE_KEYBOARD | ZONE_MOUSE;

class LightSyncDialogTest : public ::testing::Test {
 public:
  // The keyboard and a light test device for each of `zones`; the first light device is
  // the current device.
  void Start(std::vector<std::uint32_t> zones) {
    // The keyboard is plugged first, then each light device, so controller order and rig.Lights
    // order follow the zones vector.
    rig.Plug();
    for (std::uint32_t zone : zones) rig.PlugLight(zone);
    rig.Start();
    // Page 0 is the keyboard, which does not take part in light sync, so page 1 is the first light
    // device.
    ASSERT_TRUE(rig.Window->Pages().SelectDevice(1, false));
  }
  TFormLightSync& Dialog() { return *rig.Window->LightSyncDialog(); }
  FakeDialogDesktop& Desktop() { return rig.Shell.Edit; }
  TSkin& Screen() { return *Dialog().Screen(); }
  void Click(std::string_view name) { MainWindowRig::Click(Screen(), name); }
  // The dialog is modal: the script runs while it is shown, so all checks on the open dialog
  // belong inside it.
  void Open(std::function<void()> script) {
    Desktop().Script = std::move(script);
    rig.Window->MainSkin()->FireButtonEvent("Light Sync");
  }
  void ClearFrames() {
    for (auto& light : rig.Lights) light->Frames.clear();
  }
  // What light device `i` received: "stop" or the frame's line.
  std::vector<std::string> Received(std::size_t i) {
    // Each frame becomes one line starting with "stop" or "frame"; the Broadcast rows compare only
    // that prefix.
    std::vector<std::string> lines;
    for (const LightFrame& frame : rig.Lights[i]->Frames) lines.push_back(DescribeLightFrame(frame));
    return lines;
  }
  std::string Last(std::size_t i) {
    const auto lines = Received(i);
    return lines.empty() ? "nothing" : lines.back();
  }

  MainWindowRig rig;
};

// Speed is disabled only for effect 0 in single mode, and colour can be edited only in single mode
// with an effect other than 2. Every change is previewed to the device at once.
TEST_F(LightSyncDialogTest, SpeedAndColourFollowTheEffectAndTheColourMode) {
  Start({ZONE_KEYBOARD});
  struct Case {
    int Effect;
    const char* ModeButton;
    bool SpeedEnabled;
    bool ColourEditable;
  };
  const Case cases[] = {
      {0, "Led Single Mode", false, true},  // all light: nothing moves
      {0, "Led RGB Mode", true, false},    {1, "Led Single Mode", true, true},
      {2, "Led Single Mode", true, false},  // colourful cycle has no colour of its own
      {3, "Led Single Mode", true, true},
  };
  // The saved default colour; the frame line later in this file shows it as 0x00FF0000, which is
  // blue.
  const std::uint32_t blue = rig.Window->Light().SavedLightSync().Color();
  Open([&] {
    Click("Device Icon Keyboard");
    for (const Case& c : cases) {
      // MenuAnswer is the entry the fake menu returns when "Light Effect Select" opens its menu.
      Desktop().MenuAnswer = c.Effect;
      Click("Light Effect Select");
      Click(c.ModeButton);
      const std::string row = std::to_string(c.Effect) + " " + c.ModeButton;
      EXPECT_EQ(Screen().IsButtonEnabled("Light Speed TrackBar"), c.SpeedEnabled) << row;
      for (const char* control : {"red", "green_caption", "UserDef1"})
        EXPECT_EQ(Screen().IsButtonEnabled(control), c.ColourEditable) << row << " " << control;
      EXPECT_EQ(Desktop().Fields[std::string(RED_FIELD.Name)].Enabled, c.ColourEditable) << row;
      EXPECT_EQ(Desktop().Panel.Visible, c.ColourEditable) << row;
      // While colour cannot be edited, the swatches show SKIN_NO_COLOR instead of their colours.
      EXPECT_EQ(Screen().FindButton("current color")->SwatchColor, c.ColourEditable ? blue : SKIN_NO_COLOR) << row;
      EXPECT_EQ(Screen().FindButton("UserDef1")->SwatchColor, c.ColourEditable ? 0x000000FFu : SKIN_NO_COLOR) << row;
      EXPECT_NE(Last(0).find("effect=" + std::to_string(c.Effect)), std::string::npos) << row << ": previewed";
    }
    EXPECT_EQ(Screen().FindButton("Light Effect Select")->Caption, u"Light trails");
    Click("Cancel");
  });
}

// The devices are keyboard plus mouse, mouse only, and keyboard only. Broadcast's last argument
// picks devices by zone, as the rows show: 0 addresses the keyboard-zone devices, 1 the mouse-zone
// devices and -1 all of them.
TEST_F(LightSyncDialogTest, BroadcastReachesTheDevicesOfTheZone) {
  Start({KEYBOARD_AND_MOUSE, ZONE_MOUSE, ZONE_KEYBOARD});
  const std::string NONE = "nothing", STOP = "stop", FRAME = "frame";
  struct Case {
    std::optional<std::uint32_t> SettingsZones;  // none: "stop" for all
    int Zone;
    std::array<std::string, 3> Expected;
  };
  // An addressed device gets a frame if its zones meet the settings' zones, and "stop" otherwise.
  // With zone 1, the keyboard-only device is not addressed and gets nothing. With no settings at
  // all, every addressed device gets "stop".
  const Case cases[] = {
      {ZONE_MOUSE, -1, {FRAME, FRAME, STOP}},  {ZONE_MOUSE, 1, {FRAME, FRAME, NONE}},
      {ZONE_KEYBOARD, 1, {FRAME, STOP, NONE}}, {ZONE_MOUSE_PAD, 0, {STOP, NONE, STOP}},
      {std::nullopt, -1, {STOP, STOP, STOP}},  {std::nullopt, 1, {STOP, STOP, NONE}},
  };
  for (const Case& c : cases) {
    ClearFrames();
    LightSyncSettings settings = DefaultLightSyncSettings();
    if (c.SettingsZones) settings.SetZones(*c.SettingsZones);
    rig.Window->Light().Broadcast(c.SettingsZones ? &settings : nullptr, 0, 1, c.Zone);
    // Only the first characters are compared, because a frame line goes on with its settings.
    for (std::size_t i = 0; i < 3; ++i)
      EXPECT_EQ(Last(i).substr(0, c.Expected[i].size()), c.Expected[i])
          << "settings zones " << c.SettingsZones.value_or(0) << ", zone " << c.Zone << ", device " << i;
  }
  ClearFrames();
  // Controller device 0 is the keyboard, so device 2 is the second light device, the mouse-only
  // one, whose frames Last(1) reads.
  rig.Controller.Unplug(*rig.Controller.Devices()[2]);
  rig.Settle();
  rig.Window->Light().Broadcast(nullptr, 0, 0, -1);
  EXPECT_EQ(Last(1), NONE) << "a device that is gone gets nothing";
}

// The saved settings cover the keyboard and the mouse, so both icons open enabled and checked.
TEST_F(LightSyncDialogTest, UntickingAZoneAsksOnlyItsDevicesAndCancelWithdrawsThePreview) {
  LightSyncSettings saved = DefaultLightSyncSettings();
  saved.SetZones(KEYBOARD_AND_MOUSE);
  ASSERT_TRUE(SaveLightSync(rig.Config.Path(), saved).Ok());
  Start({KEYBOARD_AND_MOUSE, ZONE_MOUSE, ZONE_KEYBOARD});
  Open([&] {
    for (const char* icon : {"Device Icon Keyboard", "Device Icon Mouse"}) {
      EXPECT_TRUE(Screen().IsButtonEnabled(icon)) << icon;
      EXPECT_TRUE(Screen().IsButtonChecked(icon)) << icon;
    }
    EXPECT_FALSE(Screen().IsButtonEnabled("Device Icon Headset")) << "no device of that kind is present";
    // Device 2 is keyboard-only, yet it receives the opened settings because they include the
    // keyboard zone.
    EXPECT_EQ(Last(2), "frame confirmed=0 preview=1 effect=1 rgb=0 bright=3 speed=3 zones=0x00000003 color=0x00FF0000")
        << "the opened settings are previewed";
    ClearFrames();
    // Unticking the mouse leaves only the keyboard zone. The mouse devices are asked again and
    // device 0 still qualifies through its keyboard zone; keyboard-only device 2 is not asked.
    Click("Device Icon Mouse");
    EXPECT_EQ(Dialog().WorkingLightSettings().Zones(), ZONE_KEYBOARD);
    EXPECT_EQ(Last(0).substr(0, 5), "frame");
    EXPECT_EQ(Last(1), "stop") << "its zones no longer meet the settings";
    EXPECT_EQ(Last(2), "nothing") << "not a mouse";
    Click("Cancel");
  });
  // Cancel sends "stop" to every device and leaves the saved settings untouched.
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(Last(i), "stop") << i;
  EXPECT_EQ(rig.Window->Light().SavedLightSync().Zones(), KEYBOARD_AND_MOUSE);
}

// The default settings name no zone, so the first preview is "stop" until the keyboard icon is
// ticked.
TEST_F(LightSyncDialogTest, SaveWritesTheFileAndSendsTheConfirmedSettings) {
  Start({ZONE_KEYBOARD});
  const std::size_t ticks = rig.Lights[0]->Ticks.size();
  Open([&] {
    // Each light device records heartbeats in Ticks, apart from frames.
    EXPECT_GT(rig.Lights[0]->Ticks.size(), ticks) << "a heartbeat when the dialog opens";
    EXPECT_FALSE(rig.Window->Profiles().WatchActive()) << "the watch pauses while the dialog is open";
    EXPECT_EQ(Last(0), "stop") << "the settings name no zone yet";
    Click("Device Icon Keyboard");
    Click("UserDef4");  // green
    // The colour is the last field of a frame line, and its last 10 characters are the hex colour.
    EXPECT_EQ(Last(0).substr(Last(0).size() - 10), "0x0000FF00") << "the chosen colour is previewed";
    Desktop().CtrlHeld = true;
    // A click with Ctrl stores the current green into user colour index 8, the ninth swatch.
    Click("UserDef9");  // keeps green in place of black
    Desktop().CtrlHeld = false;
    Desktop().MenuAnswer = 3;
    Click("Light Effect Select");
    Click("Ok");
  });
  // Ok sends the settings as confirmed rather than previewed, then saves them to the file that is
  // read back below.
  EXPECT_EQ(Last(0), "frame confirmed=1 preview=0 effect=3 rgb=0 bright=3 speed=3 zones=0x00000001 color=0x0000FF00");
  const LightSyncLoad load = LoadLightSync(rig.Config.Path());
  EXPECT_TRUE(load.Problem.Ok()) << load.Problem.ErrorText();
  EXPECT_EQ(load.Settings.Color(), 0x0000FF00u);
  EXPECT_EQ(load.Settings.Effect(), 3);
  EXPECT_EQ(load.Settings.UserColor(8), 0x0000FF00u);
  EXPECT_EQ(rig.Window->Light().SavedLightSync(), load.Settings);
  EXPECT_TRUE(rig.Window->Profiles().WatchActive());
}

// Light Sync is enabled only while the selected page is a device that takes part in light sync.
TEST_F(LightSyncDialogTest, TheControlServesOnlyADeviceThatTakesPart) {
  Start({ZONE_KEYBOARD});
  EXPECT_TRUE(rig.Window->MainSkin()->IsButtonEnabled("Light Sync"));
  ASSERT_TRUE(rig.Window->Pages().SelectDevice(0, false));
  EXPECT_FALSE(rig.Window->MainSkin()->IsButtonEnabled("Light Sync")) << "the keyboard does not take part";
  const std::size_t ticks = rig.Lights[0]->Ticks.size();
  // Firing the disabled button shows no dialog, so the script must never run.
  Open([&] { ADD_FAILURE() << "no dialog for the keyboard"; });
  EXPECT_FALSE(Desktop().Shown);
  EXPECT_GT(rig.Lights[0]->Ticks.size(), ticks) << "the heartbeat follows in every case";
}

// With no screen to show, Execute gives up with DIALOG_CANCEL, and the device receives exactly one
// "stop".
TEST_F(LightSyncDialogTest, AScreenThatCannotBeBuiltStopsThePreview) {
  Start({ZONE_KEYBOARD});
  LightSyncSettings settings = DefaultLightSyncSettings();
  EXPECT_EQ(Dialog().Execute("missing.ini", settings), DIALOG_CANCEL);
  EXPECT_EQ(Received(0), std::vector<std::string>{"stop"});
}

// Each damaged file is replaced at start-up: the window uses the defaults and writes the default
// bytes back over the file.
TEST(LightSyncStart, TheSettingsFileIsReadAndADamagedOneRepairedAtStartUp) {
  // Fifty zero bytes fail the checksum; ten bytes are too short to be read at all.
  const std::pair<const char*, std::string> cases[] = {
      {"checksum", std::string(50, '\0')},
      {"short", std::string(10, '\x01')},
  };
  for (const auto& [name, content] : cases) {
    MainWindowRig rig;
    rig.Config.WriteText(LIGHT_SYNC_FILE, content);
    rig.Start();
    EXPECT_EQ(rig.Window->Light().SavedLightSync(), DefaultLightSyncSettings()) << name;
    // The file is read back with a 1024-byte cap.
    const auto written = ReadWholeFile(rig.Config.Path() / LIGHT_SYNC_FILE, 1 << 10);
    ASSERT_TRUE(written) << name;
    const LightSyncSettings defaults = DefaultLightSyncSettings();
    EXPECT_EQ(written.Value(), std::vector<std::uint8_t>(defaults.Bytes.begin(), defaults.Bytes.end())) << name;
  }
  // A valid file written before start-up is loaded as it is.
  MainWindowRig rig;
  LightSyncSettings saved = DefaultLightSyncSettings();
  saved.SetColor(0x00123456);
  ASSERT_TRUE(SaveLightSync(rig.Config.Path(), saved).Ok());
  rig.Start();
  EXPECT_EQ(rig.Window->Light().SavedLightSync().Color(), 0x00123456u);
}

}  // namespace
}  // namespace r36::test
