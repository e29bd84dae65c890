// The R36's page built from the default skin, driven with the mouse as the window would,
// against the virtual keyboard.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "assign/function_catalogue.h"
#include "base/utf.h"
#include "drivers/r36/r36_fixture.h"
#include "skin/skin_screen_rig.h"
#include "text/languages.h"

namespace r36 {
namespace {

using test::R36Rig;
using test::SentCommand;

// The position handed to CreatePages. The first test checks that the window's OnPageEnvironment
// callback received exactly this point, so the values only need to be recognisable.
constexpr int PAGE_X = 24;
constexpr int PAGE_Y = 96;
// The catalogue entry the fake menu assigns. Because no key starts with it, a key whose caption
// turns into "Volume +" shows that the menu's result reached that key and no other.
constexpr int VOLUME_UP = 21;  // no key has it by default

// One call to the window's assignment menu. It is compared whole, so a single expectation checks
// the device, the control the menu opened under and the key index.
struct MenuCall {
  const TClassDevice* Device;
  std::string Control;
  int Key;
  bool operator==(const MenuCall&) const = default;
};

// Joins gtest with the rig. The constructor selects English and plugs in the keyboard, then
// installs the window callbacks the device uses while building its page and when a key is clicked.
class R36Page : public testing::Test, public R36Rig {
 protected:
  R36Page() {
    languages_.SetUp();
    languages_.Select(LANGUAGE_ENGLISH, {});
    SetActiveLanguages(&languages_);
    Plug();
    // Records every position the device asks to place a page at. The environment it returns runs
    // timers on the simulated host, so page timers advance only when the test moves virtual time.
    Window.OnPageEnvironment = [this](int x, int y) {
      Placements.push_back({x, y});
      SkinEnvironment environment;
      environment.TimerHost = &Host;
      environment.Owner = &Owner;
      environment.Text = &Text;
      return environment;
    };
    // The menu gives the key "Volume +", as choosing that item would.
    Window.OnAssignmentMenu = [this](TClassDevice& device, TSkin&, std::string_view control, int key) {
      // Copies the key's current record and changes only its function. It stores the record back,
      // and SetKeyRecord's result is what the menu hands to the device. The dereference expects
      // KeyRecord to return a record for every index the tests click.
      MenuCalls.push_back({&device, std::string(control), key});
      KeyAssignmentRecord record = *device.KeyRecord(key, -1);
      record.SetFunction(CatalogueEntry(VOLUME_UP));
      return device.SetKeyRecord(key, -1, record);
    };
  }
  // Members of this class are destroyed before the rig's members, so without this reset the device
  // and its pages would outlive the Owner and Text they were given. The active language pointer is
  // cleared only after the device is gone.
  ~R36Page() override {
    R36.reset();
    SetActiveLanguages(nullptr);
  }

  std::filesystem::path SkinsFolder() const { return R36_DEFAULT_SKINS_DIR; }

  // The page from the default skin; a failure ends the test with the device's message.
  TSkin* BuildPage() {
    // Exactly one page is expected. The exception carries the window's last message, or no text if
    // there was none, so a failed build fails the test with the device's own explanation.
    if (R36->CreatePages(SkinsFolder(), PAGE_X, PAGE_Y) != 1 || R36->Pages[0] == nullptr)
      throw std::runtime_error("no page: " + (Window.Messages.empty() ? "" : Utf16ToUtf8(Window.Messages.back())));
    return R36->Pages[0];
  }

  const TSkinButton& Control(std::string_view name) {
    // Throwing here, instead of returning null, makes a missing control fail the test at the
    // lookup rather than crash on a dereference.
    const TSkinButton* button = R36->Pages[0] != nullptr ? R36->Pages[0]->FindButton(name) : nullptr;
    if (button == nullptr) throw std::runtime_error("no control " + std::string(name));
    return *button;
  }
  bool Checked(std::string_view name) { return Control(name).Checked; }

  // Move there, press, release, at the centre of the control.
  void Click(std::string_view name) {
    // The centre of the base rectangle: for Left 10 and width 40, x is 30. The three calls are a
    // hover, a press and a release, so the page sees the move before the click as it would from
    // the window.
    const SkinRect rect = Control(name).BaseRect;
    const int x = rect.Left + rect.Width() / 2;
    const int y = rect.Top + rect.Height() / 2;
    TSkin& page = *R36->Pages[0];
    page.HandleMouse(x, y, false, true);
    page.HandleMouse(x, y, true, true);
    page.HandleMouse(x, y, false, true);
  }

  // Byte 0 of the keyboard's memory holds the G-mode lock. Resealing the header makes its checksum
  // cover the changed byte.
  void SetKeyboardGMode(bool locked) {
    Keyboard.Memory()[0] = locked ? 1 : 0;
    SealSettingsHeader(Keyboard.Memory().first<SETTINGS_HEADER_SIZE>());
  }

  Languages languages_;
  test::FakeOwner Owner;
  test::FakeTextRenderer Text;
  std::vector<SkinPoint> Placements;
  std::vector<MenuCall> MenuCalls;
};

// The page must sit where the window asked and contain every named control. The controls must also
// be linked and grouped as the skin defines them.
TEST_F(R36Page, IsBuiltFromTheDefaultSkinWithEveryControl) {
  TSkin* page = BuildPage();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(Placements, (std::vector<SkinPoint>{{PAGE_X, PAGE_Y}})) << "placed where the window asked";
  const std::vector<std::string_view> required = {"Macro Button1",
                                                  "Macro Button2",
                                                  "Macro Button3",
                                                  "Macro Button4",
                                                  "MacroExtRect1",
                                                  "MacroExtRect2",
                                                  "MacroExtRect3",
                                                  "MacroExtRect4",
                                                  "MacroLabel1",
                                                  "MacroLabel2",
                                                  "MacroLabel3",
                                                  "MacroLabel4",
                                                  "Macro Button Caption",
                                                  "G Mode Function Caption",
                                                  "G Mode On Caption",
                                                  "G Mode Off Caption",
                                                  "G Mode On",
                                                  "G Mode Off",
                                                  "G Mode Option Dis Alt_Tab",
                                                  "G Mode Option Dis Alt_F4",
                                                  "G Mode Option Dis Shift_Tab",
                                                  "G Mode Option Dis win",
                                                  "G Mode Option Swap Macro",
                                                  "G Mode Option Swap WASD",
                                                  "G Mode Option Swap LWin Alt"};
  EXPECT_EQ(page->MissingButtons(required), std::vector<std::string>{});
  EXPECT_EQ(Control("MacroLabel3").Caption, u"P3");
  EXPECT_EQ(Control("Macro Button4").LinkedName, "MacroExtRect4");
  EXPECT_FALSE(Control("MacroExtRect4").Visible) << "only the key paints its arrow piece";
  EXPECT_EQ(Control("G Mode On").RadioGroup, Control("G Mode Off").RadioGroup);
  EXPECT_GE(Control("G Mode On").RadioGroup, 0);
  EXPECT_EQ(Control("G Mode Option Swap WASD").Kind, skCheck);
  EXPECT_EQ(Control("G Mode Option Swap WASD").RadioGroup, -1);
  EXPECT_TRUE(Checked("G Mode Off")) << "a new profile has the Windows key unlocked";
  EXPECT_EQ(R36->ShownPage, 0);
}

// The cursor moves between two presses at the same page point. A page that dragged its window
// would call the owner to move, so Moves must stay 0.
TEST_F(R36Page, PressingOnThePageDoesNotDragTheWindow) {
  TSkin& page = *BuildPage();
  Owner.Cursor = {400, 400};
  page.HandleMouse(2, 2, true, true);
  Owner.Cursor = {450, 420};
  page.HandleMouse(2, 2, true, true);
  page.HandleMouse(2, 2, false, true);
  EXPECT_EQ(Owner.Moves, 0);
}

struct KeyClickCase {
  const char* Name;
  const char* Clicked;
  const char* Key;  // the control the menu opens under
  int Index;
};

class R36PageKeyClick : public R36Page, public testing::WithParamInterface<KeyClickCase> {};

TEST_P(R36PageKeyClick, OpensTheMenuForTheKeyAndShowsItsNewLabel) {
  const KeyClickCase& c = GetParam();
  BuildPage();
  R36->ApplyLanguage();
  std::vector<std::u16string> before;
  for (const char* key : {"Macro Button1", "Macro Button2", "Macro Button3", "Macro Button4"})
    before.push_back(Control(key).Caption);
  // The clicked key must not already show "Volume +", or the caption check below could pass
  // without any change.
  ASSERT_NE(before[static_cast<std::size_t>(c.Index)], u"Volume +");
  Click(c.Clicked);
  // Exactly one menu call is expected. For the arrow piece, the control must be the key it belongs
  // to, not the piece itself.
  EXPECT_EQ(MenuCalls, (std::vector<MenuCall>{{R36.get(), c.Key, c.Index}}));
  for (int i = 0; i < 4; ++i) {
    const std::string key = "Macro Button" + std::to_string(i + 1);
    EXPECT_EQ(Control(key).Caption, i == c.Index ? u"Volume +" : before[static_cast<std::size_t>(i)]) << key;
  }
}

// The last case clicks MacroExtRect3 but expects the menu under Macro Button3 with index 2. This
// shows that a click on a linked arrow piece acts on its key. Test names come from the Name field.
INSTANTIATE_TEST_SUITE_P(R36Page, R36PageKeyClick,
                         testing::Values(KeyClickCase{"Key1", "Macro Button1", "Macro Button1", 0},
                                         KeyClickCase{"Key2", "Macro Button2", "Macro Button2", 1},
                                         KeyClickCase{"Key4", "Macro Button4", "Macro Button4", 3},
                                         KeyClickCase{"ArrowOfKey3", "MacroExtRect3", "Macro Button3", 2}),
                         [](const auto& param) { return std::string(param.param.Name); });

struct GModeClickCase {
  const char* Name;
  bool LockedBefore;
  const char* Clicked;
  bool LockedAfter;
};

class R36PageGModeClick : public R36Page, public testing::WithParamInterface<GModeClickCase> {};

TEST_P(R36PageGModeClick, WritesTheHeaderAtOnceAndTheDisplayFollows) {
  const GModeClickCase& c = GetParam();
  // The keyboard's state is set before Connect so the device reads it when it finds the keyboard.
  // The assertion below confirms the display starts from that state.
  SetKeyboardGMode(c.LockedBefore);
  Connect();
  BuildPage();
  ASSERT_EQ(Checked("G Mode Option Dis win"), c.LockedBefore);
  // Only the commands caused by the click are compared.
  Sent.clear();
  Click(c.Clicked);
  // One click writes the settings header at once, as a begin, write, end sequence, with no
  // separate save step.
  EXPECT_EQ(Sent, (std::vector<SentCommand>{{BEGIN_SETTINGS, 0, 0}, {WRITE_SETTINGS, 0, 19}, {END_SETTINGS, 0, 2}}));
  EXPECT_EQ(Keyboard.Memory()[0], c.LockedAfter ? 1 : 0);
  EXPECT_EQ(R36->Profiles().Profile(R36->CurrentProfile)->GMode(), c.LockedAfter);
  EXPECT_EQ(Checked("G Mode On"), c.LockedAfter);
  EXPECT_EQ(Checked("G Mode Off"), !c.LockedAfter);
  EXPECT_EQ(Checked("G Mode Option Dis win"), c.LockedAfter);
}

// The "Dis win" option and the two radio buttons all change the same lock. Each case starts from
// the state opposite to the one it expects.
INSTANTIATE_TEST_SUITE_P(R36Page, R36PageGModeClick,
                         testing::Values(GModeClickCase{"DisableWinLocks", false, "G Mode Option Dis win", true},
                                         GModeClickCase{"DisableWinUnlocks", true, "G Mode Option Dis win", false},
                                         GModeClickCase{"OnLocks", false, "G Mode On", true},
                                         GModeClickCase{"OffUnlocks", true, "G Mode Off", false}),
                         [](const auto& param) { return std::string(param.param.Name); });

// Unlike the Windows-key option, the WASD swap neither writes to the keyboard nor opens the menu.
TEST_F(R36Page, OtherOptionsWriteNothing) {
  Connect();
  BuildPage();
  Sent.clear();
  Click("G Mode Option Swap WASD");
  EXPECT_TRUE(Sent.empty());
  EXPECT_TRUE(MenuCalls.empty());
}

TEST_F(R36Page, KeyboardsSettingsReportUpdatesTheDisplay) {
  Connect();
  BuildPage();
  ASSERT_TRUE(Checked("G Mode Off"));
  SetKeyboardGMode(true);
  // The keyboard sends its settings on input report 9 without any click. Processing events lets
  // the controller deliver it through OnDeviceData to HandleInputReport, and the page must follow.
  Controller.SendInput(*Device, 9, Keyboard.SettingsReport());
  Host.processEvents(5);
  EXPECT_TRUE(Checked("G Mode On"));
  EXPECT_FALSE(Checked("G Mode Off"));
  EXPECT_TRUE(Checked("G Mode Option Dis win"));
}

TEST_F(R36Page, ApplyLanguageSetsTheCaptions) {
  BuildPage();
  R36->ApplyLanguage();
  const std::vector<std::pair<const char*, std::u16string>> captions = {
      {"Macro Button Caption", u"Key Setting"},
      {"G Mode On Caption", u"ON"},
      {"G Mode Off Caption", u"OFF"},
      {"G Mode Function Caption", u"G Mode function"},
      {"G Mode Option Dis Alt_Tab", u"Disable Alt + Tab"},
      {"G Mode Option Dis Alt_F4", u"Disable Alt + F4"},
      {"G Mode Option Dis Shift_Tab", u"Disable Shift + Tab"},
      {"G Mode Option Dis win", u"Disable Windows Key, Menu"},
      {"G Mode Option Swap Macro", u"Exchange keys(P1 ~ P8 & F1 ~ F8)"},
      {"G Mode Option Swap WASD", u"Exchange keys (WASD & arrow keys)"},
      {"G Mode Option Swap LWin Alt", u"Exchange keys (L-WIN & L-ALT)"}};
  for (const auto& [control, text] : captions) EXPECT_EQ(Control(control).Caption, text) << control;
  // Key captions are only required to be non-empty, because they show the assigned function's
  // name, not fixed text.
  for (const char* key : {"Macro Button1", "Macro Button2", "Macro Button3", "Macro Button4"})
    EXPECT_FALSE(Control(key).Caption.empty()) << key << " shows its function";
}

// A copy of the default R36 page whose skin file lacks one control.
std::filesystem::path SkinWithout(const std::filesystem::path& skins, const std::filesystem::path& folder,
                                  const std::string& control) {
  // The copy goes into a fresh temporary folder. The returned parent folder is then used as the
  // skins folder.
  std::filesystem::copy(skins / "R36", folder / "R36", std::filesystem::copy_options::recursive);
  const std::filesystem::path ini = folder / "R36" / "skin_assignment.ini";
  std::ifstream in(ini);
  std::string line, kept;
  while (std::getline(in, line))
    if (line.find("=" + control + ",") == std::string::npos) kept += line + "\n";
  in.close();
  std::ofstream(ini, std::ios::trunc) << kept;
  return folder;
}

// A failed CreatePages returns 0, frees any page built earlier and adds exactly one message. A
// missing skin folder and a skin lacking one control both fail this way.
TEST_F(R36Page, ASkinThatCannotBeBuiltLeavesNoPage) {
  BuildPage();
  ASSERT_NE(R36->Pages[0], nullptr);
  EXPECT_EQ(R36->CreatePages(Config.Path() / "no-skins", PAGE_X, PAGE_Y), 0);
  EXPECT_EQ(R36->Pages[0], nullptr) << "the page built before is gone as well";
  EXPECT_EQ(Window.Messages.size(), 1u);

  test::TempFolder copy;
  EXPECT_EQ(R36->CreatePages(SkinWithout(SkinsFolder(), copy.Path(), "MacroLabel3"), PAGE_X, PAGE_Y), 0);
  EXPECT_EQ(R36->Pages[0], nullptr);
  ASSERT_EQ(Window.Messages.size(), 2u);
  EXPECT_NE(Window.Messages[1].find(u"\"MacroLabel3\""), std::u16string::npos) << "the message names the control";
  // Without a page, refreshing and captions have nothing to do.
  R36->RefreshPage(-1);
  R36->ApplyLanguage();
}

TEST_F(R36Page, DestroyPagesFreesThePage) {
  TSkin& page = *BuildPage();
  // A hover starts the page's leave timer; a page that still lived would redraw the key
  // when the timer finds the pointer gone, and show the window a new picture.
  const SkinRect rect = Control("Macro Button1").BaseRect;
  // A point one pixel inside the key's corner counts as a hover and starts the leave timer.
  page.HandleMouse(rect.Left + 1, rect.Top + 1, false, true);
  ASSERT_TRUE(page.LeaveTimerRunning());
  R36->DestroyPages();
  EXPECT_EQ(R36->Pages[0], nullptr);
  // With the pointer off the image, a page still alive would redraw when its leave timer fires.
  Owner.PointerOnImage = false;
  const int presents = Owner.Presents;
  // Two timer periods give a living page's timer a chance to fire. Presents must not change,
  // because the timer went away with the page.
  Host.AdvanceBy(2 * TSkin::LEAVE_TIMER_MS);
  EXPECT_EQ(Owner.Presents, presents);
}

}  // namespace
}  // namespace r36
