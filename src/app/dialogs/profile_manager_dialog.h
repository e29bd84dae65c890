#pragma once
// The profile manager `TFormProfileManager`: renames the five profiles of the current device
// and links each to a program, with Apply, Import and Export of the chosen profile while
// the dialog stays open. Everything it shows goes through DialogDesktop, so the tests run
// it as the program does.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "app/dialogs/modal_dialog.h"
#include "app/dialogs/profile_block.h"

namespace r36 {

inline constexpr FieldDescription NAME_FIELD{"TntEditName", FieldKind::TEXT, static_cast<int>(PROFILE_NAME_MAX_CHARS)};
inline constexpr FieldDescription PROGRAM_FIELD{"TntEditExeName", FieldKind::TEXT,
                                                static_cast<int>(PROFILE_PATH_MAX_CHARS)};

inline constexpr std::string_view PROFILE_MANAGER_OPTIONAL[] = {"Exit"};
inline constexpr std::string_view PROFILE_MANAGER_CONTROLS[] = {"Caption Title",
                                                                "Hint Caption",
                                                                "Hint1 Caption",
                                                                "Gaming path to executeable",
                                                                "Ok",
                                                                "Cancel",
                                                                "Hint Profile Name Caption",
                                                                "Caption Profile List",
                                                                "Caption Profile Item",
                                                                "Caption Profile Name",
                                                                "Caption Hint Profile Name",
                                                                "Caption Profile Path",
                                                                "Profile name",
                                                                "browser",
                                                                "Profile Apply",
                                                                "Import",
                                                                "Export",
                                                                "Profile1",
                                                                "Profile2",
                                                                "Profile3",
                                                                "Profile4",
                                                                "Profile5",
                                                                "Profile1_1",
                                                                "Profile2_1",
                                                                "Profile3_1",
                                                                "Profile4_1",
                                                                "Profile5_1"};
inline constexpr DialogScreenFile PROFILE_MANAGER_SCREEN{"skin_profile_manager.ini", PROFILE_MANAGER_CONTROLS,
                                                         PROFILE_MANAGER_OPTIONAL};
inline constexpr std::string_view PROFILE_MANAGER_SKIN = PROFILE_MANAGER_SCREEN.File;

struct ProfileManagerSetup {
  std::string SkinsFolder;  // with trailing "/"
  // Told true when the dialog opens and false when it has closed.
  std::function<void(bool open)> ModalNotify;
  // The main window writes the block the dialog was opened on into the current device, or
  // reads it again from the device.
  std::function<void()> ApplyBlock;
  std::function<void()> ReloadBlock;
  // The main window's profile import (true when a file was imported) and export.
  std::function<bool(int profile)> ImportProfile;
  std::function<void(int profile)> ExportProfile;
  // A program the user picks, starting at `current`; nothing when cancelled.
  std::function<std::optional<std::u16string>(const std::u16string& current)> ChooseProgram;
};

class TFormProfileManager : public ModalDialog {
 public:
  TFormProfileManager(DialogDesktop& desktop, ProfileManagerSetup setup);

  // Runs the dialog on a copy of `block` (all zero without one), placed at `rect` of the
  // screen, or centred over the main window when `rect` is empty. DIALOG_OK after "Ok",
  // with the copy written back over `block`; DIALOG_CANCEL otherwise.
  int Execute(std::string_view skinFile, ProfileBlock* block, const SkinRect& rect);

  // --- What the desktop reports while the dialog runs ---
  // Enter in a text field, or Tab out of it, keeps its text; Esc restores it.
  void FieldCommitted(std::string_view field) override;
  void FieldReverted(std::string_view field) override;
  void FieldLeftByTab(std::string_view field) override { FieldCommitted(field); }
  // A mouse button went down anywhere in the application; `field` names the text field
  // under the pointer, if any.
  void MousePressed(bool left, std::string_view field) override;

  const ProfileBlock& WorkingBlock() const { return work_; }

 private:
  void OnButton(TSkinButton& button) override;
  void SetUpControls();
  void ShowProfile(int profile);
  void ShowName(int profile);
  void CommitField(std::string_view field);
  void RevertField(std::string_view field);
  void ApplyProfiles();
  void ImportSelected();
  void BrowseProgram();
  int Selected() const;

  ProfileManagerSetup setup_;
  ProfileBlock work_;
  ProfileBlock* callerBlock_ = nullptr;
  // The file name the program chooser starts with.
  std::u16string programFile_;
};

}  // namespace r36
