#pragma once
// What the main window needs from the desktop it runs on: its own window, the tray icon,
// popup menus, the skinned dialogs, file choosers and the host actions. The tray program
// implements it with Qt and X11; tests implement it with a recording fake.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/dialogs/popup_request.h"
#include "skin/key_names.h"
#include "skin/skin_model.h"

namespace r36 {

class DialogDesktop;

// The program and text entry dialog's fields.
struct TextEntryRequest {
  std::string SkinFile;
  std::u16string NameText;
  std::u16string Text;
  std::u16string Title;
  std::u16string Hint;
  std::u16string SecondHint;
};

struct ProfileFileRequest {
  bool Save = false;
  std::string Extension;       // ".R36"
  std::u16string Description;  // "R36 Profile"
  std::u16string FileName;     // suggested name when saving
  std::filesystem::path Folder;
};

class ShellPlatform {
 public:
  virtual ~ShellPlatform() = default;

  // --- The main window ---
  // Makes the window visible, raises and activates it.
  virtual void ShowMainWindow() = 0;
  virtual void HideMainWindow() = 0;
  virtual bool MainWindowShown() const = 0;
  virtual bool MainWindowInForeground() const = 0;
  virtual void MinimiseMainWindow() = 0;
  // The window's outer rectangle in screen coordinates.
  virtual SkinRect MainWindowRect() const = 0;
  // Busy: the hourglass cursor, and the window takes no input.
  virtual void SetWindowBusy(bool busy) = 0;
  // What the main screen (at the window's origin) and a device page placed at (x, y) of the
  // window draw with. The handler is set by the caller.
  virtual SkinEnvironment MainSkinEnvironment() = 0;
  virtual SkinEnvironment PageSkinEnvironment(int x, int y) = 0;
  // A device page was built with the last page environment; its window feeds it the mouse.
  virtual void AttachPage(TSkin& page) = 0;
  // Sizes the window to the main screen, centres it on the desktop's work area and shapes
  // it from the screen's mask (white is the key colour).
  virtual void PlaceMainWindow(TSkin& mainSkin) = 0;
  // The page screen is gone (before it is destroyed).
  virtual void ForgetPages() = 0;
  virtual void SetSkinFontName(const std::string& face) = 0;
  virtual bool FontInstalled(const std::string& face) const = 0;
  // The desktop's names of keys (they follow the keyboard layout); null: built-in names only.
  virtual const SystemKeyNames* SystemKeyNameSource() const { return nullptr; }
  // Where the setup and update dialogs show themselves; null: the desktop has none.
  virtual DialogDesktop* SetupDialogDesktop() { return nullptr; }
  virtual DialogDesktop* UpdateDialogDesktop() { return nullptr; }
  // Where the profile manager and the light-synchronisation dialog show themselves (one at
  // a time); null: the desktop has none.
  virtual DialogDesktop* EditDialogDesktop() { return nullptr; }

  // --- Tray ---
  virtual void SetTrayVisible(bool visible) = 0;
  virtual void SetTrayIcon(bool plugged) = 0;
  virtual void SetTrayConfigEnabled(bool enabled) = 0;
  virtual void SetTrayEventsEnabled(bool enabled) = 0;
  virtual void SetTrayTexts(const std::u16string& config, const std::u16string& exit) = 0;

  // --- Menus and dialogs; each runs until the user has answered ---
  // The chosen leaf's tag, or -1 when the menu was dismissed.
  virtual int PopupMenu(const PopupRequest& request) = 0;
  // DIALOG_OK confirmed, DIALOG_CANCEL otherwise.
  virtual int ShowMessageBox(const std::string& skinFile, const std::u16string& message, const std::u16string& title,
                             const std::u16string& secondMessage) = 0;
  // DIALOG_OK after "Ok" with request.Text holding the field, DIALOG_CANCEL otherwise.
  virtual int EditText(TextEntryRequest& request) = 0;
  virtual std::optional<std::filesystem::path> ChooseProfileFile(const ProfileFileRequest& request) = 0;
  // An existing firmware file: `caption` names the kind, `pattern` the file names offered
  // (without extension; ".hex" files of any case).
  virtual std::optional<std::filesystem::path> ChooseFirmwareFile(const std::u16string& caption,
                                                                  const std::string& pattern) = 0;
  // An existing program file to link a profile to, offered from `current` on; nothing when
  // the user cancels.
  virtual std::optional<std::filesystem::path> ChooseProgramFile(const std::u16string& current) = 0;
  // An existing folder to download into.
  virtual std::optional<std::filesystem::path> ChooseFolder() = 0;
  // Shows a plain message (start-up failures, device messages).
  virtual void ShowPlainMessage(const std::u16string& text) = 0;

  // --- Host actions ---
  // Opens a program or document as the desktop would ("open").
  virtual void OpenPath(const std::u16string& path) = 0;
  // Types the text into the window that has the keyboard focus.
  virtual void TypeText(const std::u16string& text) = 0;
  // Switches the report of newly created top-level windows on or off.
  virtual void SetForegroundWatchActive(bool active) = 0;
  // Whether some profile is linked to a program with switching on while the watch is wanted:
  // only then does a desktop that cannot watch for new windows say so.
  virtual void SetAutoSwitchWanted(bool wanted) = 0;

  // --- Files ---
  // `changed` runs when files are added to, replaced in or removed from `folder` (another
  // program saving there); nothing on a desktop that cannot watch folders. An empty
  // `changed` stops watching.
  virtual void WatchFolder(const std::filesystem::path& /*folder*/, std::function<void()> /*changed*/) {}

  // Ends the event loop; the program then runs its shut-down.
  virtual void Quit() = 0;
};

}  // namespace r36
