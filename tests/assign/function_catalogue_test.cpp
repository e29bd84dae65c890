/*
 * Checks the function catalogue and the assignment menu built on it. It compares chosen catalogue
 * entries with expected bytes and checks that the menu tree names every entry. It also covers
 * which items each device capability set shows, which items open a setup mode, and how
 * IdentifyFunction names blocks read back from a device.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>

#include "assign/assignment_menu.h"
#include "assign/function_catalogue.h"
#include "text/text_ids.h"

namespace r36 {
namespace {

// Builds a full entry from its leading bytes, with the rest zero, so cases list only the
// meaningful head. The head must not be longer than FUNCTION_ENTRY_SIZE.
std::array<std::uint8_t, FUNCTION_ENTRY_SIZE> Bytes(std::initializer_list<std::uint8_t> head) {
  std::array<std::uint8_t, FUNCTION_ENTRY_SIZE> bytes{};
  std::copy(head.begin(), head.end(), bytes.begin());
  return bytes;
}

TEST(FunctionCatalogue, EntriesAreTheBlocksOfTheTable) {
  // These are spot checks of eight entries. Each is compared as a whole array, so the zero padding
  // after the listed bytes must match too.
  const std::pair<int, std::array<std::uint8_t, FUNCTION_ENTRY_SIZE>> cases[] = {
      {0, Bytes({0x08, 7, 1, 0, 0x0A, 0xC0})},  // macro: no events, yet a 10 ms word
      {3, Bytes({0x03, 19, 0, 0, 0x0A, 0xC0})},
      {9, Bytes({0x00, 16, 2, 4, 0x01, 0x20, 0x14, 0xC0, 0x01, 0x60, 0x14, 0xC0})},
      {21, Bytes({0x05, 28, 0, 1, 0xE9, 0x10})},
      {37, Bytes({0x07, 50,   1,    9,    0x00, 0x04, 0x2C, 0x00, 0x0A, 0xC0, 0x2C,
                  0x40, 0x00, 0x44, 0x0A, 0xC0, 0x1B, 0x00, 0x0A, 0xC0, 0x1B, 0x40})},
      {57, Bytes({0x07, 77, 1, 0})},
      {64, Bytes({0x09, 101, 1, 1, 0xC0, 0x30})},
      {67, Bytes({0x07, 108, 0, 1, 0x46, 0x00})},
  };
  for (const auto& [index, bytes] : cases) EXPECT_EQ(CatalogueEntry(index).Bytes, bytes) << "entry " << index;
}

// Walks the menu depth first, sub-items before their item, as recognition does.
void ForEachItem(const std::vector<AssignmentMenuItem>& items,
                 const std::function<void(const AssignmentMenuItem&)>& fn) {
  // The recursion visits children before calling fn on their parent, and goes as deep as the tree
  // does.
  for (const auto& item : items) {
    ForEachItem(item.Children, fn);
    fn(item);
  }
}

// Items with a negative Entry are groups and must have children. All other items add their entry
// to a set, so entries shared by several items are counted once.
TEST(AssignmentMenu, EveryEntryHasAnItemNamedByItsFunction) {
  std::set<int> entries;
  ForEachItem(AssignmentMenu(), [&](const AssignmentMenuItem& item) {
    if (item.Entry < 0) {
      EXPECT_FALSE(item.Children.empty()) << item.Name;
      return;
    }
    entries.insert(item.Entry);
    // The caption names the function, except for the two macro items that share entry 0.
    if (item.Entry != CATALOGUE_MACRO) {
      EXPECT_EQ(item.TextId, CatalogueEntry(item.Entry).View().FunctionId()) << item.Name;
    }
  });
  // The number of distinct entries must equal the catalogue size.
  EXPECT_EQ(entries.size(), static_cast<std::size_t>(FUNCTION_CATALOGUE_SIZE));
  // This uses ASSERT so the next line never dereferences a null result.
  ASSERT_NE(FindMenuItem("MacroSelect"), nullptr);
  EXPECT_EQ(FindMenuItem("MacroSelect")->Entry, 0);
  EXPECT_EQ(FindMenuItem("NoSuchItem"), nullptr);
}

// Looks only two levels deep, with parents listed before their children. A hidden top-level item
// hides its children without their being checked.
std::vector<std::string_view> VisibleItems(const DeviceCapabilities& device) {
  std::vector<std::string_view> visible;
  for (const auto& item : AssignmentMenu()) {
    if (!MenuItemVisible(item, device)) continue;
    visible.push_back(item.Name);
    for (const auto& child : item.Children)
      if (MenuItemVisible(child, device)) visible.push_back(child.Name);
  }
  return visible;
}

// Empty capabilities list exactly these items in this order, so adding, removing or moving a menu
// item means updating this list.
TEST(AssignmentMenu, KeyboardSeesOnlyItsChoices) {
  EXPECT_EQ(VisibleItems({}),
            (std::vector<std::string_view>{
                "MacroManagement", "AssignLaunch", "AssignString", "MultiMedia", "MediaCenter", "PreviousTrack",
                "NextTrack",       "PlayPause",    "Stop",         "Mute",       "VolInc",      "VolDec",
                "Window",          "Calculator",   "Email",        "Favorites",  "WebForward",  "WebBackward",
                "WebStop",         "MyComputer",   "WebRefresh",   "ACHome",     "WebSearch",   "Desktop",
                "LockPC",          "Editor",       "Cut",          "Copy",       "Paste",       "Cancel",
                "SelectAll",       "Search",       "New",          "Save",       "Open",        "KeyboardRepeat",
                "HotKey",          "KeyDisabled"}));
}

TEST(AssignmentMenu, MouseCapabilitiesShowTheirItems) {
  const auto visible = VisibleItems({true, true, true, true, true});
  for (std::string_view name : {"Dpi", "DpiCycle", "ReportRate", "ReportRateDec", "Shift", "MouseBtnLeft", "FireButton",
                                "MouseBtnRepeat", "WheelMode", "Delete", "ScreenShot"})
    EXPECT_NE(std::ranges::find(visible, name), visible.end()) << name;
  // With the first and last capabilities cleared, Dpi must not appear even though the other three
  // are set.
  const auto dpiWithoutMouse = VisibleItems({false, true, true, true, false});
  EXPECT_EQ(std::ranges::find(dpiWithoutMouse, "Dpi"), dpiWithoutMouse.end()) << "only a mouse shows DPI";
}

// Items with a setup step map to their SetupMode. Plain function items such as Calculator give
// nullopt.
TEST(AssignmentMenu, SetupModes) {
  EXPECT_EQ(SetupModeOfItem("HotKey"), SetupMode::COMBINATION);
  EXPECT_EQ(SetupModeOfItem("MouseBtnRepeat"), SetupMode::MOUSE_FIRE);
  EXPECT_EQ(SetupModeOfItem("KeyboardRepeat"), SetupMode::KEY_FIRE);
  EXPECT_EQ(SetupModeOfItem("MacroManagement"), SetupMode::MACRO_MANAGER);
  EXPECT_EQ(SetupModeOfItem("MacroSelect"), SetupMode::MACRO_CHOICE);
  EXPECT_EQ(SetupModeOfItem("Calculator"), std::nullopt);
}

// Repaired is what IdentifyFunction is expected to return, and FunctionId is the id the block
// reports afterwards.
struct IdentifyCase {
  const char* Name;
  std::array<std::uint8_t, FUNCTION_ENTRY_SIZE> Block;
  bool Repaired;
  std::uint8_t FunctionId;
};

class IdentifyFunctionTest : public testing::TestWithParam<IdentifyCase> {};

// IdentifyFunction writes through the view into block's own bytes, so the id is read back from the
// same block.
TEST_P(IdentifyFunctionTest, RecognisesReadBackBlocks) {
  FunctionEntry block;
  block.Bytes = GetParam().Block;
  EXPECT_EQ(IdentifyFunction(block.View()), GetParam().Repaired);
  EXPECT_EQ(block.View().FunctionId(), GetParam().FunctionId);
}

// Blocks with id 0 that match a catalogue block get its id. A block that differs from the table
// (RepeatCountDiffers) stays at 0. A block that already has an id (99) keeps it, and both of these
// return false.
INSTANTIATE_TEST_SUITE_P(
    Cases, IdentifyFunctionTest,
    testing::Values(IdentifyCase{"VolumeUp", Bytes({0x05, 0, 0, 1, 0xE9, 0x10}), true, TEXT_VOLUME},
                    IdentifyCase{"AnyMacro", Bytes({0x08, 0, 3, 2, 0x04, 0x00, 0x04, 0x40}), true, TEXT_ASSIGN_MACRO},
                    IdentifyCase{"MacroLoopingUntilPressed", Bytes({0x88, 0, 0, 0}), true, TEXT_ASSIGN_MACRO},
                    IdentifyCase{"DoubleClick", Bytes({0x00, 0, 2, 4, 0x01, 0x20, 0x14, 0xC0, 0x01, 0x60, 0x14, 0xC0}),
                                 true, TEXT_DOUBLE_CLICK},
                    IdentifyCase{"HiddenCloseWindow",
                                 Bytes({0x07, 0, 1, 5, 0x00, 0x04, 0x3D, 0x00, 0x0A, 0xC0, 0x3D, 0x40, 0x00, 0x44}),
                                 true, TEXT_CLOSE_WINDOWS},
                    IdentifyCase{"RepeatCountDiffers", Bytes({0x05, 0, 1, 1, 0xE9, 0x10}), false, 0},
                    IdentifyCase{"AlreadyNamed", Bytes({0x05, 99, 0, 1, 0xE9, 0x10}), false, 99}),
    [](const auto& param) { return param.param.Name; });

// The whole FunctionEntry is compared, so the companion word set by SetExtra must also come
// through unchanged.
TEST(IdentifyFunction, UnknownBlockIsLeftAsItIs) {
  FunctionEntry block;
  block.Bytes = Bytes({0x04, 0, 0, 4, 0x04, 0x00, 0x05, 0xC0});
  block.View().SetExtra(0x1234);
  const FunctionEntry before = block;
  EXPECT_FALSE(IdentifyFunction(block.View()));
  EXPECT_EQ(block, before) << "block and companion word untouched";
}

}  // namespace
}  // namespace r36
