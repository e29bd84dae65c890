// Every screen of the default skin, read as the program reads it: the INI file parses, the
// controls the program looks up by name are there, the pictures agree with each other and
// with the control rectangles, and windows get their rounded shape.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/dialogs/light_sync_dialog.h"
#include "app/dialogs/profile_manager_dialog.h"
#include "app/dialogs/setup_screens.h"
#include "app/dialogs/update_dialog.h"
#include "default_skin_files.h"
#include "skin/mask_region.h"

namespace r36 {
namespace {

using test::LoadDefaultScreen;
using test::LoadedScreen;

// One screen to check. IniName may hold a backslash subfolder, and Required lists the names that
// must be found on it.
struct ScreenCase {
  const char* IniName;  // as the program names it
  std::vector<std::string> Required;
};

// Makes gtest print a case as its file name rather than as raw bytes.
void PrintTo(const ScreenCase& screen, std::ostream* out) { *out << screen.IniName; }

// For example, Numbered("Page", 4) gives Page1 to Page4; a count of 0 gives an empty list.
std::vector<std::string> Numbered(const std::string& stem, int count, const std::string& suffix = "") {
  std::vector<std::string> names;
  for (int i = 1; i <= count; ++i) names.push_back(stem + std::to_string(i) + suffix);
  return names;
}

// a is taken by value so the result can be built by appending to it and returned without touching
// the caller's list.
std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Every control a dialog's screen is declared with, required or optional.
ScreenCase DialogCase(const DialogScreenFile& screen) {
  // Optional controls are added to Required too, so the default skin must supply every control a
  // dialog declares.
  ScreenCase named{screen.File.data(), {}};
  for (const auto& list : {screen.Required, screen.Optional})
    for (std::string_view control : list) named.Required.emplace_back(control);
  return named;
}

// The control names each screen's users look up: the dialogs' as they declare them, the
// others as their code names them.
std::vector<ScreenCase> Screens() {
  // Names shared by the two text-entry screens; the launch-program screen adds "browser" to them.
  const std::vector<std::string> textEntry = {
      "Caption Title", "Hint Caption", "Hint1 Caption", "Gaming path to executeable", "Ok", "Cancel", "Exit"};
  std::vector<ScreenCase> screens = {
      {"skin_main.ini", Join({"Min",
                              "Exit",
                              "Ok",
                              "Apply",
                              "Cancel",
                              "Help",
                              "Web",
                              "Page Pos",
                              "Language",
                              "Prev Device Page",
                              "Next Device Page",
                              "Profile Select",
                              "Profile Management",
                              "Profile Management Enable",
                              "Update Tool",
                              "Device Select Popup",
                              "RESET DEFAULT",
                              "Reset",
                              "Import",
                              "Export",
                              "Light Sync",
                              "Update Button",
                              "Device Caption1",
                              "Device Caption",
                              "Page Caption",
                              "SW/FW Version",
                              "SW Version",
                              "HW Version",
                              "Not Support Caption",
                              "Device Image",
                              "Update FW State Caption",
                              "Update FW ProgressBar"},
                             Numbered("Page", 4))},
      {"R36\\skin_assignment.ini",
       Join(Join(Join(Numbered("Macro Button", 4), Numbered("MacroExtRect", 4)), Numbered("MacroLabel", 4)),
            {"Macro Button Caption", "G Mode Function Caption", "G Mode On Caption", "G Mode Off Caption", "G Mode On",
             "G Mode Off", "G Mode Option Dis Alt_Tab", "G Mode Option Dis Alt_F4", "G Mode Option Dis Shift_Tab",
             "G Mode Option Dis win", "G Mode Option Swap Macro", "G Mode Option Swap WASD",
             "G Mode Option Swap LWin Alt"})},
      {"skin_message.ini", {"Caption Title", "Caption Message", "Caption Message1", "Ok", "Cancel", "Exit"}},
      {"skin_message_hint.ini", {"Caption Title", "Caption Message", "Caption Message1", "Ok", "Exit"}},
      {"skin_macro_insert.ini",
       {"Ok", "Cancel", "BUTTON_Start_Record", "Insert Mode Select", "BUTTON_Delay_ON_OFF", "BUTTON_Delay_ON",
        "BUTTON_Delay_OFF", "BUTTON_Delay_ON_FIXED", "Caption Delay Fixed", "Edit_Fixed_Delay", "Page Insert Option"}},
      {"skin_macro_insert_delay.ini", {"Caption Delay Fixed", "Edit_Fixed_Delay"}},
      {"skin_lanuch_program.ini", Join(textEntry, {"browser"})},
      {"skin_send_string.ini", textEntry},
  };
  // The dialogs' screens come from their own declarations, so a control added to a dialog is
  // checked here without editing this list.
  for (const DialogScreenFile& screen : SETUP_SCREENS) screens.push_back(DialogCase(screen));
  for (const DialogScreenFile* screen :
       {&UPDATE_LIST_SCREEN, &UPDATE_PASS_SCREEN, &PROFILE_MANAGER_SCREEN, &LIGHT_SYNC_SCREEN})
    screens.push_back(DialogCase(*screen));
  return screens;
}

// Controls that only mark a place may lie over others: the pages placed on a screen and
// the column markers inside the event list. Any other two controls must not overlap, since
// each redraw of one would wipe the other's caption.
const std::set<std::string> MARKERS = {"Page Pos",
                                       "Page Insert Option",
                                       "BUTTON_List_key_sequence_ex_No",
                                       "BUTTON_List_key_sequence_ex_Device",
                                       "BUTTON_List_key_sequence_ex_Action",
                                       "BUTTON_List_key_sequence_ex_Key"};

// Treats the rectangles as half-open, so neighbours that share an edge do not overlap; X 0 W 10
// against X 10: 10 < 10 fails.
bool Overlap(const ButtonPosFields& a, const ButtonPosFields& b) {
  return a.X < b.X + b.W && b.X < a.X + a.W && a.Y < b.Y + b.H && b.Y < a.Y + a.H;
}

class DefaultSkinScreen : public testing::TestWithParam<ScreenCase> {};

TEST_P(DefaultSkinScreen, HasEveryControlItsUsersLookUp) {
  const auto screen = LoadDefaultScreen(GetParam().IniName);
  ASSERT_TRUE(screen);
  std::vector<std::string_view> required(GetParam().Required.begin(), GetParam().Required.end());
  // Comparing against an empty vector makes a failure list the missing names.
  EXPECT_EQ(screen->Skin->MissingButtons(required), std::vector<std::string>{});
  std::set<std::string> names;
  for (const ButtonPosFields& line : screen->File.Ini.Buttons)
    EXPECT_TRUE(names.insert(line.Name).second) << line.Name << " appears twice; only the first can be found";
}

TEST_P(DefaultSkinScreen, StatePicturesAreBitmapsOfTheNormalSize) {
  const auto screen = LoadDefaultScreen(GetParam().IniName);
  ASSERT_TRUE(screen);
  const SkinPictureFiles& files = screen->File.Pictures;
  for (const std::string& path : {files.Normal, files.Over, files.Down, files.Disable, files.Hide}) {
    // All five looks are required, even for controls that never use one of them.
    ASSERT_FALSE(path.empty()) << "every look has its picture";
    const auto picture = test::ReadBmpFile(path);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->BitsPerPixel, 24) << path;
    EXPECT_EQ(picture->Pixels.Width, screen->Normal.Width) << path;
    EXPECT_EQ(picture->Pixels.Height, screen->Normal.Height) << path;
  }
}

TEST_P(DefaultSkinScreen, ControlsLieInsideThePictureWithTheirTextRectangles) {
  const auto screen = LoadDefaultScreen(GetParam().IniName);
  ASSERT_TRUE(screen);
  const Picture& normal = screen->Normal;
  for (const ButtonPosFields& line : screen->File.Ini.Buttons) {
    // The skin engine cuts a rectangle at width - 1 and height - 1.
    EXPECT_TRUE(line.X >= 0 && line.Y >= 0 && line.X + line.W <= normal.Width - 1 &&
                line.Y + line.H <= normal.Height - 1)
        << line.Name << " reaches past the picture";
    // Lines with no text size are skipped; only lines that give a text rectangle are compared.
    if (line.Tw <= 0 || line.Th <= 0) continue;
    // A text rectangle outside its control would be dropped silently.
    const SkinRect& text = screen->Find(line.Name)->TextRect;
    // The rectangle the skin built must match the line's origin plus size. If the engine had
    // dropped it, it would differ.
    EXPECT_EQ(text, (SkinRect{line.Tx, line.Ty, line.Tx + line.Tw, line.Ty + line.Th})) << line.Name;
  }
}

TEST_P(DefaultSkinScreen, ControlsDoNotOverlap) {
  const auto screen = LoadDefaultScreen(GetParam().IniName);
  ASSERT_TRUE(screen);
  const auto& lines = screen->File.Ini.Buttons;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // Each pair is visited once, with j starting after i.
    for (std::size_t j = i + 1; j < lines.size(); ++j) {
      // A pair is skipped when either control is a marker.
      if (MARKERS.count(lines[i].Name) || MARKERS.count(lines[j].Name)) continue;
      EXPECT_FALSE(Overlap(lines[i], lines[j])) << lines[i].Name << " and " << lines[j].Name;
    }
  }
}

TEST_P(DefaultSkinScreen, WindowsHaveRoundedCornersAndNoSeeThroughPixels) {
  const auto screen = LoadDefaultScreen(GetParam().IniName);
  ASSERT_TRUE(screen);
  const SkinPictureFiles& files = screen->File.Pictures;
  // Only a screen that names a mask file has a window shape to check.
  if (files.Mask.empty()) GTEST_SKIP() << "a page inside another screen has no shape of its own";
  constexpr std::uint32_t WHITE = 0xFFFFFF;  // the key colour every window is placed with
  const auto mask = test::ReadBmpFile(files.Mask);
  ASSERT_TRUE(mask);
  const Picture& m = mask->Pixels;
  ASSERT_EQ(m.Width, screen->Normal.Width);
  ASSERT_EQ(m.Height, screen->Normal.Height);
  const std::pair<int, int> corners[] = {{0, 0}, {m.Width - 1, 0}, {0, m.Height - 1}, {m.Width - 1, m.Height - 1}};
  // White mask corners are cut away, so the shape's corners are rounded off.
  for (const auto& [x, y] : corners) EXPECT_EQ(m.ColorAt(x, y), WHITE) << "corner " << x << "," << y << " is cut off";
  // The centre must be inside the shape, which rules out an all-white mask.
  EXPECT_NE(m.ColorAt(m.Width / 2, m.Height / 2), WHITE);

  const auto region = RegionFromMask(files.Mask, WHITE);
  ASSERT_TRUE(region);
  ASSERT_FALSE(region->empty());
  // The first rectangle is the top row; a Left above 0 shows that its corners are cut.
  EXPECT_GT(region->front().Left, 0) << "the top row is shortened by the rounding";
  // White inside the shape would be see-through where a form keys white (the message box).
  for (const std::string& path : {files.Normal, files.Over, files.Down, files.Disable, files.Hide}) {
    const auto picture = test::ReadBmpFile(path);
    ASSERT_TRUE(picture);
    int white = 0;
    // Only pixels inside the shape are counted, and the whole picture is scanned so the message
    // gives the total.
    for (int y = 0; y < m.Height; ++y)
      for (int x = 0; x < m.Width; ++x)
        if (m.ColorAt(x, y) != WHITE && picture->Pixels.ColorAt(x, y) == WHITE) ++white;
    EXPECT_EQ(white, 0) << path;
  }
}

// gtest names allow only letters, digits and underscores; "R36\\skin_assignment.ini" becomes
// "R36_skin_assignment_ini".
std::string ScreenTestName(const testing::TestParamInfo<ScreenCase>& param) {
  std::string name = param.param.IniName;
  std::replace_if(
      name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
  return name;
}

INSTANTIATE_TEST_SUITE_P(Screens, DefaultSkinScreen, testing::ValuesIn(Screens()), ScreenTestName);

// Every INI file the build writes is one of the screens above, so none goes unchecked.
TEST(DefaultSkin, EveryScreenFileIsKnown) {
  // Backslashes become '/' so the names compare equal to the relative generic paths that the
  // folder walk yields.
  std::set<std::string> known;
  for (const ScreenCase& screen : Screens()) {
    std::string name = screen.IniName;
    std::replace(name.begin(), name.end(), '\\', '/');
    known.insert(name);
  }
  const std::filesystem::path folder = test::DefaultSkinsFolder();
  int found = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (entry.path().extension() != ".ini") continue;
    ++found;
    // Every INI file found must be a known screen.
    EXPECT_TRUE(known.count(entry.path().lexically_relative(folder).generic_string())) << entry.path();
  }
  // Together with the check above, equal counts mean no known screen is missing from the folder,
  // as long as the known names are distinct.
  EXPECT_EQ(found, static_cast<int>(known.size()));
}

}  // namespace
}  // namespace r36
