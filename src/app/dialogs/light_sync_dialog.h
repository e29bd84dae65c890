#pragma once
// The light-synchronisation dialog `TFormLightSync`: edits the common lighting setting with
// the colour chooser while the devices preview it. Everything it shows goes through
// DialogDesktop, so the tests run it as the program does.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "app/dialogs/colour_chooser.h"
#include "app/dialogs/modal_dialog.h"
#include "base/host.h"
#include "device/light_sync_settings.h"

namespace r36 {

inline constexpr int LIGHT_SYNC_ZONE_COUNT = 8;

// The light controls and the colour chooser's: sliders, spins, edits, the nine user colours
// and the grid of standard colours.
inline constexpr std::string_view LIGHT_SYNC_CONTROLS[] = {"Caption Title",
                                                           "Ok",
                                                           "Cancel",
                                                           "Device Icon Keyboard",
                                                           "Device Icon Mouse",
                                                           "Device Icon MousePad",
                                                           "Device Icon Headset",
                                                           "Device Icon Speaker",
                                                           "Device Icon Chassis",
                                                           "Device Icon Fan",
                                                           "Device Icon Hub",
                                                           "Light Effect Caption",
                                                           "Led Setup Caption",
                                                           "Led RGB Mode Caption",
                                                           "Led Single Mode Caption",
                                                           "Light Speed Caption",
                                                           "Light Speed Slow Caption",
                                                           "Light Speed Fast Caption",
                                                           "Light Bright Caption",
                                                           "Light Bright Off Caption",
                                                           "Light Bright Bright Caption",
                                                           "Caption UserDef",
                                                           "Color Preview R Caption",
                                                           "Color Preview G Caption",
                                                           "Color Preview B Caption",
                                                           "Caption current color",
                                                           "Light Effect Select",
                                                           "Led RGB Mode",
                                                           "Led Single Mode",
                                                           "Light Speed TrackBar",
                                                           "Light Bright TrackBar",
                                                           "red",
                                                           "green",
                                                           "blue",
                                                           "red_caption",
                                                           "green_caption",
                                                           "blue_caption",
                                                           "rgb_edit",
                                                           "current color",
                                                           "AppendToUser",
                                                           "standard color",
                                                           "custom color",
                                                           "red_edit",
                                                           "green_edit",
                                                           "blue_edit",
                                                           "color_select",
                                                           "color_select_bar",
                                                           "UserDef1",
                                                           "UserDef2",
                                                           "UserDef3",
                                                           "UserDef4",
                                                           "UserDef5",
                                                           "UserDef6",
                                                           "UserDef7",
                                                           "UserDef8",
                                                           "UserDef9",
                                                           "[0][0]",
                                                           "[0][1]",
                                                           "[0][2]",
                                                           "[0][3]",
                                                           "[0][4]",
                                                           "[0][5]",
                                                           "[0][6]",
                                                           "[0][7]",
                                                           "[1][0]",
                                                           "[1][1]",
                                                           "[1][2]",
                                                           "[1][3]",
                                                           "[1][4]",
                                                           "[1][5]",
                                                           "[1][6]",
                                                           "[1][7]",
                                                           "[2][0]",
                                                           "[2][1]",
                                                           "[2][2]",
                                                           "[2][3]",
                                                           "[2][4]",
                                                           "[2][5]",
                                                           "[2][6]",
                                                           "[2][7]",
                                                           "[3][0]",
                                                           "[3][1]",
                                                           "[3][2]",
                                                           "[3][3]",
                                                           "[3][4]"};
inline constexpr std::string_view LIGHT_SYNC_OPTIONAL[] = {"Exit"};
inline constexpr DialogScreenFile LIGHT_SYNC_SCREEN{"skin_synchronize.ini", LIGHT_SYNC_CONTROLS, LIGHT_SYNC_OPTIONAL};
inline constexpr std::string_view LIGHT_SYNC_SKIN = LIGHT_SYNC_SCREEN.File;

struct LightSyncSetup {
  std::string SkinsFolder;  // with trailing "/"
  // Told true when the dialog opens and false when it has closed.
  std::function<void(bool open)> ModalNotify;
  // The main window's Broadcast of light settings (none: stop) to the devices of one zone
  // bit (all for a negative zone), and its heartbeat.
  std::function<void(const LightSyncSettings* settings, int confirmed, int preview, int zone)> Broadcast;
  std::function<void()> Heartbeat;
};

class TFormLightSync : public ModalDialog {
 public:
  TFormLightSync(DialogDesktop& desktop, Host& host, LightSyncSetup setup);
  ~TFormLightSync() override;

  // Runs the dialog on a copy of `settings`, previewed on the devices while it is open.
  // DIALOG_OK after "Ok" with the copy, its colours from the chooser, written back;
  // DIALOG_CANCEL otherwise, and the devices drop the preview.
  int Execute(std::string_view skinFile, LightSyncSettings& settings);
  // The device kinds (zone bits) of the devices present that take part in light
  // synchronisation; their icons can be ticked.
  void SetZones(std::uint32_t zones) { zones_ = zones; }

  // --- What the desktop reports while the dialog runs ---
  // The user changed the text of a number field.
  void FieldEdited(std::string_view field) override;
  // The user picked a colour on the full-colour panel or its bar.
  void ColourPicked(const HsvColour& colour) override;

  const LightSyncSettings& WorkingLightSettings() const { return light_; }
  const ColourChooser& Chooser() const { return chooser_; }

 private:
  void OnButton(TSkinButton& button) override;
  void SetUpControls();
  void ShowZones();
  void RefreshLight();
  void RefreshColourPart(bool modeSwitch);
  void Preview(int zone = -1);
  void ChooseEffect(const TSkinButton& button);
  void ColourChanged();
  void FreeScreens();

  LightSyncSetup setup_;
  LightSyncSettings light_;
  std::uint32_t zones_ = 0;
  ColourChooser chooser_;
};

}  // namespace r36
