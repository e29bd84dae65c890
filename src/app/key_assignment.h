#pragma once
// The key-assignment menu that a device page opens at a key, and giving the key the chosen
// function, through the text entry or the setup dialog where the function needs them.

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "app/main_screen.h"
#include "app/main_window_setup.h"
#include "app/shell_platform.h"
#include "device/device_table.h"
#include "skin/key_names.h"

namespace r36 {

class TFormSetup;

class KeyAssignment {
 public:
  // `modalNotify` is told when the setup dialog opens and closes.
  KeyAssignment(ShellPlatform& platform, DeviceTable& devices, MainScreen& screen, const MainWindowSetup& setup,
                std::function<void(bool)> modalNotify);
  ~KeyAssignment();
  KeyAssignment(const KeyAssignment&) = delete;
  KeyAssignment& operator=(const KeyAssignment&) = delete;

  // The menu for the current device; each item's tag finds it again.
  std::vector<PopupItem> AssignmentMenuItems();
  // Opens the menu at `control` of `page` for `key` of the current device and gives the key
  // the chosen function; true when the key's record was changed.
  bool OpenAssignmentMenu(TClassDevice& device, TSkin& page, std::string_view control, int key);
  bool AssignFunction(std::string_view itemName, int key, int entry);
  // Created when the desktop offers the setup dialog.
  TFormSetup* SetupDialog() const { return setupDialog_.get(); }
  // The key names of the desktop, for the dialog and the device pages' labels.
  const KeyNames& Names() const { return keyNames_; }

 private:
  ShellPlatform& platform_;
  DeviceTable& devices_;
  MainScreen& screen_;
  KeyNames keyNames_;
  std::unique_ptr<TFormSetup> setupDialog_;
};

}  // namespace r36
