/*
 * Builds the assignment menu once as a static tree of Leaf and SubMenu items and answers questions
 * about it. FindMenuItem and FirstMatch both walk the tree depth first. FirstMatch tests each
 * leaf's catalogue entry against a function block through Matches. MenuItemVisible applies device
 * capabilities before the resource Hidden flag, and SetupModeOfItem maps five item names to
 * setup-dialog modes. IdentifyFunction and NameIdOfFunction turn a matching entry into a name id.
 */
#include "assign/assignment_menu.h"

#include <algorithm>
#include <array>

#include "assign/function_catalogue.h"
#include "text/text_ids.h"

namespace r36 {

namespace {

using Item = AssignmentMenuItem;

Item Leaf(std::string_view name, int textId, int entry, bool hidden = false) {
  return Item{name, textId, entry, hidden, {}};
}

Item SubMenu(std::string_view name, int textId, bool hidden, std::vector<Item> children) {
  // Entry -1 marks a sub-menu, which FirstMatch skips after searching its children.
  return Item{name, textId, -1, hidden, std::move(children)};
}

std::vector<Item> BuildMenu() {
  // The order below is the search order of FindMenuItem and FirstMatch, so when several entries
  // match one block, the earliest names it. Entry 0 appears twice, under MacroSelect and
  // MacroManagement.
  constexpr bool hidden = true;
  return {
      SubMenu("Macro", TEXT_ASSIGN_MACRO, hidden, {Leaf("MacroSelect", TEXT_SELECT_A_MACRO, 0)}),
      Leaf("MacroManagement", TEXT_MACRO_MANAGER, 0),
      Leaf("AssignLaunch", TEXT_LAUNCH_PROGRAM, 63),
      Leaf("AssignString", TEXT_ASSIGN_A_STRING, 64),
      SubMenu(
          "MultiMedia", TEXT_MULTIMEDIA, false,
          {Leaf("MediaCenter", TEXT_OPEN_PLAYER, 15), Leaf("PreviousTrack", TEXT_PRE_TRACK, 16),
           Leaf("NextTrack", TEXT_NEXT_TRACK, 17), Leaf("PlayPause", TEXT_PLAY_PAUSE, 18), Leaf("Stop", TEXT_STOP, 19),
           Leaf("Mute", TEXT_MUTE, 20), Leaf("VolInc", TEXT_VOLUME, 21), Leaf("VolDec", TEXT_VOLUME_29, 22)}),
      SubMenu("Profile", TEXT_PROFILE, hidden,
              {Leaf("ProfileCycle", TEXT_PROFILE_CYCLE, 60), Leaf("ProfileUp", TEXT_PROFILE_UP, 61),
               Leaf("ProfileDown", TEXT_PROFILE_DOWN, 62)}),
      SubMenu(
          "Dpi", TEXT_DPI_SWITCH, false,
          {Leaf("DpiCycle", TEXT_DPI_CYCLE, 50), Leaf("DpiInc", TEXT_DPI_UP, 51), Leaf("DpiDec", TEXT_DPI_DOWN, 52)}),
      SubMenu("ReportRate", TEXT_REPORT_RATE, hidden,
              {Leaf("ReportRateCycle", TEXT_REPORT_RATE_CYCLE, 53), Leaf("ReportRateInc", TEXT_REPORT_RATE_34, 54),
               Leaf("ReportRateDec", TEXT_REPORT_RATE_35, 55)}),
      SubMenu("Window", TEXT_WINDOWS, false,
              {Leaf("Calculator", TEXT_CALCULATOR, 42), Leaf("Email", TEXT_E_MAIL, 43),
               Leaf("Favorites", TEXT_WWW_FAVORITES, 44), Leaf("WebForward", TEXT_WWW_FORWARD, 45),
               Leaf("WebBackward", TEXT_WWW_BACK, 46), Leaf("WebStop", TEXT_WWW_STOP, 47),
               Leaf("MyComputer", TEXT_MY_COMPUTER, 34), Leaf("WebRefresh", TEXT_WWW_REFRESH, 48),
               Leaf("ACHome", TEXT_WWW_HOME, 35), Leaf("WebSearch", TEXT_WWW_SEARCH, 49),
               Leaf("Desktop", TEXT_SHOW_DESKTOP, 39), Leaf("LockPC", TEXT_LOCK_PC, 41),
               Leaf("Execute", TEXT_RUN, 40, hidden), Leaf("CloseWindow", TEXT_CLOSE_WINDOWS, 36, hidden),
               Leaf("Max", TEXT_MAXIMIZED, 37, hidden), Leaf("Min", TEXT_MINIMIZED, 38, hidden)}),
      SubMenu("Editor", TEXT_BASIC_COMMANDS, false,
              {Leaf("Cut", TEXT_CUT, 24), Leaf("Copy", TEXT_COPY, 23), Leaf("Paste", TEXT_PASTE, 27),
               Leaf("Cancel", TEXT_UNDO, 32), Leaf("Repeat", TEXT_REDO, 29, hidden),
               Leaf("SelectAll", TEXT_SELECT_ALL, 31), Leaf("Search", TEXT_FIND, 33), Leaf("New", TEXT_NEW, 25),
               Leaf("Save", TEXT_SAVE, 30), Leaf("Open", TEXT_OPEN, 26), Leaf("Print", TEXT_PRINT, 28, hidden)}),
      Leaf("MouseBtnLeft", TEXT_LEFT_CLICK, 4),
      Leaf("MouseBtnRight", TEXT_RIGHT_CLICK, 5),
      Leaf("MouseBtnMid", TEXT_MIDDLE_CLICK, 6),
      Leaf("MouseBtn4B", TEXT_BROWSER_BACKWARD, 7),
      Leaf("MouseBtn5F", TEXT_BROWSER_FORWARD, 8),
      Leaf("MouseBtnLDBClick", TEXT_DOUBLE_CLICK, 9),
      Leaf("FireButton", TEXT_FIRE_BUTTON, 12),
      Leaf("MouseBtnRepeat", TEXT_MOUSE_CLICK, 2),
      Leaf("KeyboardRepeat", TEXT_KEYBOARD_KEYS, 1),
      Leaf("HotKey", TEXT_COMBO_KEY, 3),
      Leaf("ScrollUp", TEXT_SCROLL_UP, 13, hidden),
      Leaf("ScrollDown", TEXT_SCROLL_DOWN, 14, hidden),
      Leaf("TiltLeft", TEXT_TILT_WHEEL_LEFT_CLICK, 10, hidden),
      Leaf("TiltRight", TEXT_TILT_WHEEL_RIGHT_CLICK, 11, hidden),
      Leaf("WindowsKey", TEXT_WINDOWS_KEY, 58, hidden),
      Leaf("Shift", TEXT_MOUSE_FN, 56, hidden),
      Leaf("OpenDriver", TEXT_OPEN_DRIVER, 59, hidden),
      Leaf("WheelMode", TEXT_WHEEL_MODE, 65),
      Leaf("Delete", TEXT_DELETE, 66),
      Leaf("ScreenShot", TEXT_SCREENSHOT, 67),
      Leaf("KeyDisabled", TEXT_BUTTON_OFF, 57),
  };
}

// The item's own name is checked before its children, so a sub-menu such as "Dpi" is found by name
// too.
const Item* FindIn(const std::vector<Item>& items, std::string_view name) {
  for (const Item& item : items) {
    if (item.Name == name) return &item;
    if (const Item* found = FindIn(item.Children, name)) return found;
  }
  return nullptr;
}

bool Matches(ConstFunctionView entry, ConstFunctionView block) {
  // A macro matches on kind alone, whatever its events; the other kinds also need equal repeat
  // counts and events. Because the Macro sub-menu comes first, any macro block resolves to
  // MacroSelect's entry 0.
  if (entry.Kind() != block.Kind()) return false;
  if (entry.Kind() == KIND_MACRO) return true;
  return entry.RepeatCount() == block.RepeatCount() && SameEvents(entry, block);
}

// Depth first in menu order: an item's sub-items before the item itself. A `nameId` of 0
// or more looks only at the entries of that name.
const FunctionEntry* FirstMatch(const std::vector<Item>& items, ConstFunctionView block, int nameId = -1) {
  for (const Item& item : items) {
    if (const FunctionEntry* found = FirstMatch(item.Children, block, nameId)) return found;
    if (item.Entry < 0) continue;
    const FunctionEntry& entry = CatalogueEntry(item.Entry);
    // With a name id given, entries of other ids are skipped even when their events match.
    if (nameId >= 0 && entry.View().FunctionId() != nameId) continue;
    if (Matches(entry.View(), block)) return &entry;
  }
  return nullptr;
}

}  // namespace

const std::vector<AssignmentMenuItem>& AssignmentMenu() {
  // The local static is built on the first call and shared after that, so the references and
  // pointers handed out stay valid.
  static const std::vector<Item> menu = BuildMenu();
  return menu;
}

const AssignmentMenuItem* FindMenuItem(std::string_view name) { return FindIn(AssignmentMenu(), name); }

bool MenuItemVisible(const AssignmentMenuItem& item, const DeviceCapabilities& device) {
  static constexpr std::array<std::string_view, 8> MOUSE_ITEMS = {"MouseBtnLeft",     "MouseBtnRight",  "MouseBtnMid",
                                                                  "MouseBtnLDBClick", "MouseBtnRepeat", "MouseBtn4B",
                                                                  "MouseBtn5F",       "FireButton"};
  static constexpr std::array<std::string_view, 3> WHEEL_ITEMS = {"WheelMode", "Delete", "ScreenShot"};
  // The named rules come before the Hidden flag and override it. "Dpi" is not hidden yet shows
  // only on a mouse with DPI, "WheelMode" shows only with wheel mode, and the hidden "Shift" shows
  // on a mouse with HasShift.
  const bool mouse = device.IsMouse;
  if (item.Name == "Dpi") return mouse && device.HasDpi;
  if (item.Name == "ReportRate") return mouse && device.HasReportRate;
  if (item.Name == "Shift") return mouse && device.HasShift;
  if (std::ranges::find(MOUSE_ITEMS, item.Name) != MOUSE_ITEMS.end()) return mouse;
  if (std::ranges::find(WHEEL_ITEMS, item.Name) != WHEEL_ITEMS.end()) return device.HasWheelMode;
  return !item.Hidden;
}

std::optional<SetupMode> SetupModeOfItem(std::string_view name) {
  struct ItemMode {
    std::string_view Item;
    SetupMode Mode;
  };
  static constexpr std::array<ItemMode, 5> MODES = {{{"HotKey", SetupMode::COMBINATION},
                                                     {"MouseBtnRepeat", SetupMode::MOUSE_FIRE},
                                                     {"KeyboardRepeat", SetupMode::KEY_FIRE},
                                                     {"MacroManagement", SetupMode::MACRO_MANAGER},
                                                     {"MacroSelect", SetupMode::MACRO_CHOICE}}};
  // The projection compares each entry's Item with the name; an unknown name gives nullopt.
  const auto it = std::ranges::find(MODES, name, &ItemMode::Item);
  if (it == MODES.end()) return std::nullopt;
  return it->Mode;
}

bool IdentifyFunction(FunctionView function) {
  // Only unnamed blocks are touched. A block that already carries an id is left alone, and false
  // comes back even if it matches.
  if (function.FunctionId() != 0) return false;
  const FunctionEntry* entry = FirstMatch(AssignmentMenu(), ConstFunctionView(function.Bytes()));
  if (entry == nullptr) return false;
  function.SetFunctionId(entry->View().FunctionId());
  return true;
}

int NameIdOfFunction(ConstFunctionView block) {
  // The search restricted to the block's own id comes first, because the open search could return
  // an earlier entry with another id.
  if (FirstMatch(AssignmentMenu(), block, block.FunctionId()) != nullptr) return block.FunctionId();
  const FunctionEntry* entry = FirstMatch(AssignmentMenu(), block);
  // 0 when nothing matches.
  return entry != nullptr ? entry->View().FunctionId() : 0;
}

}  // namespace r36
