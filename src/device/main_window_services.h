#pragma once
// What device objects need from the main window: the user-interface lock around long
// operations, the host-action message, the state of a firmware update and the device
// table position. The tray application implements it with its window; r36ctl and the
// tests implement it simply.

#include <cstdint>
#include <string>
#include <string_view>

#include "program/window_messages.h"
#include "skin/skin_model.h"

namespace r36 {

class KeyNames;
class TClassDevice;

class MainWindowServices {
 public:
  virtual ~MainWindowServices() = default;

  // Nesting: only the outermost pair disables and re-enables the window.
  virtual void SetUiEnabled(bool enabled) = 0;
  // Posts MSG_HOST_ACTION with wParam = the low byte of the key's event word + 256 x the
  // device's table index; it is handled after the caller returns.
  virtual void PostHostAction(std::uint32_t wParam) = 0;
  // A firmware update runs (header writes and re-reads wait for it).
  virtual bool FirmwareUpdateRunning() const = 0;
  // The device being updated, null when none.
  virtual const TClassDevice* FirmwareUpdateTarget() const = 0;
  // The update has reached the flashing stage (the target then takes no commands).
  virtual bool FlashingRuns() const = 0;
  virtual bool MainWindowVisible() const = 0;
  // A message for the user about a device (the window shows it in its message box).
  virtual void ShowErrorMessage(const std::u16string& text) = 0;
  // Profile `profile` (0..4, named `name`) was changed here and, meanwhile, in its file by
  // another program: true keeps the changes made here, false takes the file's. With no
  // one to ask, the changes made here are kept.
  virtual bool KeepProfileChangesMadeHere(int /*profile*/, const std::u16string& /*name*/) { return true; }
  // Position of the device in the device table, -1 when it is not in it.
  virtual int DeviceIndex(const TClassDevice* device) const = 0;

  // What a device page placed at (x, y) of the main window draws with: the timers, the
  // part of the window it shows in and the caption renderer. Without a window (r36ctl,
  // tests of the device alone) a page is built with none of them.
  virtual SkinEnvironment PageEnvironment(int /*x*/, int /*y*/) { return {}; }
  // Opens the key-assignment menu below `control` of `page` for key `key` (0..3) of the
  // device; true when the key's record was changed.
  virtual bool OpenAssignmentMenu(TClassDevice& /*device*/, TSkin& /*page*/, std::string_view /*control*/,
                                  int /*key*/) {
    return false;
  }
  // The key names that the labels of a device page use; null: the built-in names alone.
  virtual const KeyNames* PageKeyNames() const { return nullptr; }
};

}  // namespace r36
