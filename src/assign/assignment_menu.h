#pragma once
// The key-assignment menu as data: its item tree in menu order, each item's component
// name, caption text, catalogue entry and whether the window's resources hide it, plus
// the rules that show or hide items for a device and that recognise a function block.

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "assign/setup_mode.h"
#include "device/function_entry.h"

namespace r36 {

struct AssignmentMenuItem {
  std::string_view Name;  // component name, e.g. "VolInc"
  int TextId;             // caption: language text id
  int Entry;              // catalogue entry, -1 for items that open a sub-menu
  bool Hidden;            // hidden in the resources
  std::vector<AssignmentMenuItem> Children;
};

// The top-level items in menu order.
const std::vector<AssignmentMenuItem>& AssignmentMenu();

// The item with this component name, searched depth first; null when there is none.
const AssignmentMenuItem* FindMenuItem(std::string_view name);

// What the current device offers; decides which items the menu shows.
struct DeviceCapabilities {
  bool IsMouse = false;
  bool HasDpi = false;
  bool HasReportRate = false;
  bool HasShift = false;
  bool HasWheelMode = false;
};

bool MenuItemVisible(const AssignmentMenuItem& item, const DeviceCapabilities& device);

// Setup-dialog mode of the items that complete their function in the setup dialog:
// "HotKey" COMBINATION, "MouseBtnRepeat" MOUSE_FIRE, "KeyboardRepeat" KEY_FIRE,
// "MacroManagement" MACRO_MANAGER, "MacroSelect" MACRO_CHOICE; nullopt for every other item.
std::optional<SetupMode> SetupModeOfItem(std::string_view name);

// Recognises a function block read back with `FunctionId` 0 among the menu's entries
// (depth first in menu order, hidden items included) and writes the entry's id into it.
// A block that matches nothing (another tool's function) is left exactly as it is, so
// that it goes back to the keyboard unchanged. Returns true when the id was written.
bool IdentifyFunction(FunctionView function);

// The name id a block earns by what it does: its own `FunctionId` when a menu entry of that
// name matches it, otherwise the id of the first entry that matches it, 0 when none does.
// A shared file can put any name beside any events; labels take the name from here.
int NameIdOfFunction(ConstFunctionView block);

}  // namespace r36
