// The main window by keyboard alone, on the default skin over the virtual keyboard: the
// order Tab visits the main screen and the device page in, and keys reaching the same
// dispatch as clicks.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "assign/function_catalogue.h"
#include "main_window_rig.h"
#include "skin/skin_focus.h"

namespace r36::test {
namespace {

// The index in the function catalogue whose bytes the second key is expected to hold.
constexpr int CALCULATOR_ENTRY = 42;

// The main screen and the keyboard's page where the window shows it, and their focus.
class KeyboardUser {
 public:
  explicit KeyboardUser(MainWindowRig& rig) : rig_(rig) {}

  std::vector<PlacedScreen> Screens() const {
    TSkin& main = *rig_.Window->MainSkin();
    const TSkinButton* pagePos = main.FindButton("Page Pos");
    // The page is placed at the top-left corner of the main screen's "Page Pos" control, so the
    // focus code sees both screens where the window shows them.
    return {{&main, {}}, {rig_.R36->Pages[0], {pagePos->MainArea.Left, pagePos->MainArea.Top}}};
  }
  std::vector<std::string> Order() const {
    std::vector<std::string> names;
    // Computed fresh each call, so the order reflects the current state, such as which radio
    // button is checked.
    for (const FocusStop& stop : FocusOrder(Screens())) names.push_back(stop.Button->Name);
    return names;
  }
  // The screens are rebuilt for each key; the answer tells whether the key was used.
  bool Key(SkinKey key) { return focus_.HandleKey(Screens(), key); }
  std::string Focused() const {
    const auto current = focus_.Current(Screens());
    // Empty when no control has the focus.
    return current ? current->Button->Name : "";
  }
  // Presses Tab until the control has the focus, at most once around the order.
  void TabTo(std::string_view name) {
    const std::size_t places = Order().size();
    // Up to places + 1 presses covers a full round even when the focus starts on nothing; the
    // ASSERT fails when the name is never reached.
    for (std::size_t i = 0; i <= places && Focused() != name; ++i) Key(SkinKey::TAB);
    ASSERT_EQ(Focused(), name);
  }

 private:
  MainWindowRig& rig_;
  // Keeps the focus between calls, while the screens are passed in anew each time.
  SkinFocus focus_;
};

struct OrderCase {
  const char* Title;
  std::function<void(MainWindowRig&)> Plug;
  std::vector<std::string> Expected;
};

class MainWindowFocusOrderTest : public testing::TestWithParam<OrderCase> {};

TEST_P(MainWindowFocusOrderTest, RowsOfTheWindowWithThePageInItsPlace) {
  MainWindowRig rig;
  // The devices are plugged before Start, which builds the window's device objects for them.
  GetParam().Plug(rig);
  rig.Start();
  EXPECT_EQ(KeyboardUser(rig).Order(), GetParam().Expected);
}

// Labels, disabled controls, the progress bar and the picture are no places; of the G mode's
// radio pair only the chosen button is.
const std::vector<std::string> PAGE_ORDER = {"Macro Button1",           "G Mode Off",
                                             "Macro Button2",           "G Mode Option Dis Alt_Tab",
                                             "Macro Button3",           "G Mode Option Dis Alt_F4",
                                             "Macro Button4",           "G Mode Option Dis Shift_Tab",
                                             "G Mode Option Dis win",   "G Mode Option Swap Macro",
                                             "G Mode Option Swap WASD", "G Mode Option Swap LWin Alt"};

// Concatenates the parts in order.
std::vector<std::string> Joined(std::vector<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// The two cases differ only by the device buttons, which a second device adds after Exit.
INSTANTIATE_TEST_SUITE_P(
    Devices, MainWindowFocusOrderTest,
    testing::Values(
        OrderCase{
            "OneKeyboard", [](MainWindowRig& rig) { rig.Plug(); },
            Joined({{"Update Tool", "Language", "Help", "Min", "Exit", "Page1", "Profile Select", "Profile Management"},
                    PAGE_ORDER,
                    {"RESET DEFAULT", "Reset", "Import", "Export", "Web", "Ok", "Apply", "Cancel"}})},
        // A second device enables the device buttons.
        OrderCase{"KeyboardAndLightDevice",
                  [](MainWindowRig& rig) {
                    rig.Plug();
                    rig.PlugLight(1);
                  },
                  Joined({{"Update Tool", "Language", "Help", "Min", "Exit", "Prev Device Page", "Device Select Popup",
                           "Next Device Page", "Page1", "Profile Select", "Profile Management"},
                          PAGE_ORDER,
                          {"RESET DEFAULT", "Reset", "Import", "Export", "Web", "Ok", "Apply", "Cancel"}})}),
    [](const testing::TestParamInfo<OrderCase>& param) { return param.param.Title; });

// Tab and Enter alone choose Calculator in the second key's menu and save with Apply.
TEST(MainWindowKeyboard, CalculatorOnKeyTwoAndSaveByTabAndEnterAlone) {
  MainWindowRig rig;
  rig.Plug();
  rig.Start();
  // The menu answers with the tag of its Calculator leaf, as if the user picked it.
  rig.Shell.OnMenu = [](const PopupRequest& request) { return FindMenuTag(request.Items, u"Calculator"); };
  KeyboardUser user(rig);
  user.TabTo("Macro Button2");
  const std::u16string label = rig.R36->Pages[0]->FindButton("Macro Button2")->Caption;
  EXPECT_TRUE(user.Key(SkinKey::ACTIVATE));
  ASSERT_EQ(rig.Shell.Menus.size(), 1u) << "Enter opens the key's menu as a click does";
  EXPECT_EQ(rig.Shell.Menus[0].Title, label) << "screen readers call the menu by its key";
  user.TabTo("Apply");
  EXPECT_TRUE(user.Key(SkinKey::ACTIVATE));
  // Settle lets the write reach the virtual keyboard before its memory is read.
  rig.Settle();
  // The second key is read at index 1.
  EXPECT_EQ(KeyboardFunction(rig.Keyboard, 1).Bytes, CatalogueEntry(CALCULATOR_ENTRY).Bytes);
  // Apply saves without closing the window.
  EXPECT_TRUE(rig.Shell.Shown);
}

// Arrow keys move the choice inside the radio pair, and Enter toggles a check button.
TEST(MainWindowKeyboard, ArrowsChooseTheGModeAndSpaceTogglesItsOption) {
  MainWindowRig rig;
  rig.Plug();
  rig.Start();
  TSkin& page = *rig.R36->Pages[0];
  KeyboardUser user(rig);
  user.TabTo("G Mode Off");
  EXPECT_TRUE(user.Key(SkinKey::LEFT));
  EXPECT_EQ(user.Focused(), "G Mode On");
  EXPECT_TRUE(page.IsButtonChecked("G Mode Option Dis win")) << "the page's own handler ran";
  // The main screen has 8 stops before the page, so index 9 is the page's second stop, the radio
  // pair's place.
  EXPECT_EQ(user.Order()[9], "G Mode On") << "the chosen radio button is the group's place now";
  user.TabTo("G Mode Option Dis win");
  EXPECT_TRUE(user.Key(SkinKey::ACTIVATE));
  EXPECT_TRUE(page.IsButtonChecked("G Mode Off"));
  EXPECT_FALSE(user.Key(SkinKey::PAGE_UP)) << "a page key means nothing on a check button";
}

// Escape acts as Cancel wherever the focus is.
TEST(MainWindowKeyboard, EscapeIsCancelAndHidesTheWindow) {
  MainWindowRig rig;
  rig.Plug();
  rig.Start();
  ASSERT_TRUE(rig.Shell.Shown);
  KeyboardUser user(rig);
  user.TabTo("Macro Button3");
  EXPECT_TRUE(user.Key(SkinKey::ESCAPE));
  EXPECT_FALSE(rig.Shell.Shown);
}

}  // namespace
}  // namespace r36::test
