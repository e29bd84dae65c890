#pragma once
// The form `TFormEdit` in two modes: the profile manager (profile_manager_dialog.cpp), which
// renames the five profiles of the current device and links each to a program, and the
// light-synchronisation dialog (light_sync_dialog.cpp), which edits the common lighting
// setting with the colour chooser while the devices preview it. Everything it shows goes
// through DialogDesktop, so the tests run it as the program does.

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "app/dialogs/colour_chooser.h"
#include "app/dialogs/dialog_desktop.h"
#include "app/dialogs/profile_block.h"
#include "base/host.h"
#include "device/light_sync_settings.h"

namespace r36 {

inline constexpr const char* PROFILE_MANAGER_SKIN = "skin_profile_manager.ini";
inline constexpr const char* LIGHT_SYNC_SKIN = "skin_synchronize.ini";
inline constexpr int LIGHT_SYNC_ZONE_COUNT = 8;
inline constexpr FieldDescription NAME_FIELD{"TntEditName", FieldKind::TEXT, static_cast<int>(PROFILE_NAME_MAX_CHARS)};
inline constexpr FieldDescription PROGRAM_FIELD{"TntEditExeName", FieldKind::TEXT, static_cast<int>(PROFILE_PATH_MAX_CHARS)};

struct EditDialogSetup {
  std::string SkinsFolder;  // with trailing "/"
  // Told true when the dialog opens and false when it has closed.
  std::function<void(bool open)> ModalNotify;
  // The main window's ProfileManager in a mode other than 0: 1 or more takes the block
  // into the device, a negative mode reloads the block from it.
  std::function<int(int mode)> ProfileManager;
  // The main window's profile import (true when a file was imported) and export.
  std::function<bool(int profile)> ImportProfile;
  std::function<void(int profile)> ExportProfile;
  // A program the user picks, starting at `current`; nothing when cancelled.
  std::function<std::optional<std::u16string>(const std::u16string& current)> ChooseProgram;
  // The main window's Broadcast of light settings (none: stop) to the devices of one zone
  // bit (all for a negative zone), and its heartbeat.
  std::function<void(const LightSyncSettings* settings, int confirmed, int preview, int zone)> Broadcast;
  std::function<void()> Heartbeat;
};

class TFormEdit {
 public:
  TFormEdit(DialogDesktop& desktop, Host& host, EditDialogSetup setup);
  ~TFormEdit();
  TFormEdit(const TFormEdit&) = delete;
  TFormEdit& operator=(const TFormEdit&) = delete;

  // Runs the profile manager on a copy of `block` (all zero without one), placed at `rect`
  // of the screen, or centred over the main window when `rect` is empty. 1 after
  // "Ok", with the copy written back over `block`; 2 otherwise.
  int ProfileManagerDialog(std::string_view skinFile, ProfileBlock* block, const SkinRect& rect);
  // Runs the light-synchronisation dialog on a copy of `settings`, previewed on the devices
  // while it is open. 1 after "Ok" with the copy, its colours from the chooser, written back;
  // 2 otherwise, and the devices drop the preview.
  int LightSyncDialog(std::string_view skinFile, LightSyncSettings& settings);
  // The device kinds (zone bits) of the devices present that take part in light
  // synchronisation; their icons can be ticked.
  void SetLightSyncZones(std::uint32_t zones) { zones_ = zones; }

  // --- What the desktop reports while the dialog runs ---
  // Enter in a text field.
  void FieldCommitted(std::string_view field);
  // Esc in a text field.
  void FieldReverted(std::string_view field);
  // A mouse button went down anywhere in the application; `field` names the text field
  // under the pointer, if any.
  void MousePressed(bool left, std::string_view field);
  // The user changed the text of a number field.
  void FieldEdited(std::string_view field);
  // The user picked a colour on the full-colour panel or its bar.
  void ColourPicked(const HsvColour& colour);

  // --- State, for the window and the tests ---
  TSkin* Screen() const { return screen_.get(); }
  bool Open() const { return open_; }
  const ProfileBlock& WorkingBlock() const { return work_; }
  const LightSyncSettings& WorkingLightSettings() const { return light_; }
  const ColourChooser& Chooser() const { return chooser_; }

 private:
  enum class Mode { PROFILES, LIGHT_SYNC };

  bool BuildScreen(std::string_view skinFile);
  void FreeScreen();
  void OnButton(TSkinButton& button);

  // The profile manager (profile_manager_dialog.cpp).
  void SetUpProfileControls();
  void ShowProfile(int profile);
  void ShowName(int profile);
  void OnProfileButton(std::string_view name);
  void CommitField(std::string_view field);
  void RevertField(std::string_view field);
  void ApplyProfiles();
  void ImportSelected();
  void BrowseProgram();
  int Selected() const;

  // The light-synchronisation dialog (light_sync_dialog.cpp).
  void SetUpLightControls();
  void ShowZones();
  void RefreshLight();
  void RefreshColourPart(bool modeSwitch);
  void Preview(int zone = -1);
  void OnLightButton(TSkinButton& button);
  void ChooseEffect(const TSkinButton& button);
  void ColourChanged();

  DialogDesktop& desktop_;
  EditDialogSetup setup_;
  std::unique_ptr<TSkin> screen_;
  Mode mode_ = Mode::PROFILES;
  bool open_ = false;
  std::set<std::string_view> fieldsShown_;
  ProfileBlock work_;
  ProfileBlock* callerBlock_ = nullptr;
  // The file name the program chooser starts with.
  std::u16string programFile_;
  LightSyncSettings light_;
  std::uint32_t zones_ = 0;
  ColourChooser chooser_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace r36
