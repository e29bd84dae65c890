#include "assign/assignment_menu.h"

#include <algorithm>
#include <array>

#include "assign/function_catalogue.h"

namespace r36 {

namespace {

using Item = AssignmentMenuItem;

Item Leaf(std::string_view name, int textId, int entry, bool hidden = false) {
  return Item{name, textId, entry, hidden, {}};
}

Item SubMenu(std::string_view name, int textId, bool hidden, std::vector<Item> children) {
  return Item{name, textId, -1, hidden, std::move(children)};
}

std::vector<Item> BuildMenu() {
  constexpr bool hidden = true;
  return {
      SubMenu("Macro", 7, hidden, {Leaf("MacroSelect", 55, 0)}),
      Leaf("MacroManagement", 54, 0),
      Leaf("AssignLaunch", 76, 63),
      Leaf("AssignString", 101, 64),
      SubMenu("MultiMedia", 8, false,
              {Leaf("MediaCenter", 22, 15), Leaf("PreviousTrack", 23, 16), Leaf("NextTrack", 24, 17),
               Leaf("PlayPause", 25, 18), Leaf("Stop", 26, 19), Leaf("Mute", 27, 20), Leaf("VolInc", 28, 21),
               Leaf("VolDec", 29, 22)}),
      SubMenu("Profile", 72, hidden,
              {Leaf("ProfileCycle", 73, 60), Leaf("ProfileUp", 74, 61), Leaf("ProfileDown", 75, 62)}),
      SubMenu("Dpi", 9, false, {Leaf("DpiCycle", 30, 50), Leaf("DpiInc", 31, 51), Leaf("DpiDec", 32, 52)}),
      SubMenu("ReportRate", 10, hidden,
              {Leaf("ReportRateCycle", 33, 53), Leaf("ReportRateInc", 34, 54), Leaf("ReportRateDec", 35, 55)}),
      SubMenu("Window", 12, false,
              {Leaf("Calculator", 63, 42), Leaf("Email", 64, 43), Leaf("Favorites", 65, 44),
               Leaf("WebForward", 66, 45), Leaf("WebBackward", 67, 46), Leaf("WebStop", 68, 47),
               Leaf("MyComputer", 46, 34), Leaf("WebRefresh", 69, 48), Leaf("ACHome", 47, 35),
               Leaf("WebSearch", 70, 49), Leaf("Desktop", 52, 39), Leaf("LockPC", 78, 41),
               Leaf("Execute", 53, 40, hidden), Leaf("CloseWindow", 48, 36, hidden), Leaf("Max", 50, 37, hidden),
               Leaf("Min", 51, 38, hidden)}),
      SubMenu("Editor", 11, false,
              {Leaf("Cut", 37, 24), Leaf("Copy", 36, 23), Leaf("Paste", 40, 27), Leaf("Cancel", 45, 32),
               Leaf("Repeat", 42, 29, hidden), Leaf("SelectAll", 44, 31), Leaf("Search", 49, 33), Leaf("New", 38, 25),
               Leaf("Save", 43, 30), Leaf("Open", 39, 26), Leaf("Print", 41, 28, hidden)}),
      Leaf("MouseBtnLeft", 13, 4),
      Leaf("MouseBtnRight", 14, 5),
      Leaf("MouseBtnMid", 15, 6),
      Leaf("MouseBtn4B", 20, 7),
      Leaf("MouseBtn5F", 21, 8),
      Leaf("MouseBtnLDBClick", 16, 9),
      Leaf("FireButton", 61, 12),
      Leaf("MouseBtnRepeat", 18, 2),
      Leaf("KeyboardRepeat", 17, 1),
      Leaf("HotKey", 19, 3),
      Leaf("ScrollUp", 59, 13, hidden),
      Leaf("ScrollDown", 60, 14, hidden),
      Leaf("TiltLeft", 57, 10, hidden),
      Leaf("TiltRight", 58, 11, hidden),
      Leaf("WindowsKey", 62, 58, hidden),
      Leaf("Shift", 56, 56, hidden),
      Leaf("OpenDriver", 71, 59, hidden),
      Leaf("WheelMode", 106, 65),
      Leaf("Delete", 107, 66),
      Leaf("ScreenShot", 108, 67),
      Leaf("KeyDisabled", 77, 57),
  };
}

const Item* FindIn(const std::vector<Item>& items, std::string_view name) {
  for (const Item& item : items) {
    if (item.Name == name) return &item;
    if (const Item* found = FindIn(item.Children, name)) return found;
  }
  return nullptr;
}

bool Matches(ConstFunctionView entry, ConstFunctionView block) {
  if (entry.Kind() != block.Kind()) return false;
  if (entry.Kind() == KIND_MACRO) return true;
  return entry.RepeatCount() == block.RepeatCount() && SameEvents(entry, block);
}

// Depth first in menu order: an item's sub-items before the item itself.
const FunctionEntry* FirstMatch(const std::vector<Item>& items, ConstFunctionView block) {
  for (const Item& item : items) {
    if (const FunctionEntry* found = FirstMatch(item.Children, block)) return found;
    if (item.Entry < 0) continue;
    const FunctionEntry& entry = CatalogueEntry(item.Entry);
    if (Matches(entry.View(), block)) return &entry;
  }
  return nullptr;
}

}  // namespace

const std::vector<AssignmentMenuItem>& AssignmentMenu() {
  static const std::vector<Item> menu = BuildMenu();
  return menu;
}

const AssignmentMenuItem* FindMenuItem(std::string_view name) { return FindIn(AssignmentMenu(), name); }

bool MenuItemVisible(const AssignmentMenuItem& item, const DeviceCapabilities& device) {
  static constexpr std::array<std::string_view, 8> MOUSE_ITEMS = {
      "MouseBtnLeft", "MouseBtnRight", "MouseBtnMid", "MouseBtnLDBClick",
      "MouseBtnRepeat", "MouseBtn4B", "MouseBtn5F", "FireButton"};
  static constexpr std::array<std::string_view, 3> WHEEL_ITEMS = {"WheelMode", "Delete", "ScreenShot"};
  const bool mouse = device.IsMouse;
  if (item.Name == "Dpi") return mouse && device.HasDpi;
  if (item.Name == "ReportRate") return mouse && device.HasReportRate;
  if (item.Name == "Shift") return mouse && device.HasShift;
  if (std::ranges::find(MOUSE_ITEMS, item.Name) != MOUSE_ITEMS.end()) return mouse;
  if (std::ranges::find(WHEEL_ITEMS, item.Name) != WHEEL_ITEMS.end()) return device.HasWheelMode;
  return !item.Hidden;
}

std::optional<int> SetupModeOfItem(std::string_view name) {
  static constexpr std::array<std::string_view, 5> MODES = {"HotKey", "MouseBtnRepeat", "KeyboardRepeat",
                                                            "MacroManagement", "MacroSelect"};
  const auto it = std::ranges::find(MODES, name);
  if (it == MODES.end()) return std::nullopt;
  return static_cast<int>(it - MODES.begin());
}

bool IdentifyFunction(FunctionView function) {
  if (function.FunctionId() != 0) return false;
  const ConstFunctionView block(function.Bytes());
  if (const FunctionEntry* entry = FirstMatch(AssignmentMenu(), block)) {
    function.SetFunctionId(entry->View().FunctionId());
  } else {
    const auto& off = CatalogueEntry(CATALOGUE_BUTTON_OFF).Bytes;
    std::copy(off.begin(), off.end(), function.Bytes().begin());
  }
  return true;
}

}  // namespace r36
