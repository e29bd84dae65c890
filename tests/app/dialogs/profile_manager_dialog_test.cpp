// The profile manager opened from the main screen over the virtual keyboard, in virtual
// time: names and links typed, committed, reverted, applied or cancelled; the number labels;
// placement; the program chooser and the switch the link drives; import and export of the
// chosen profile.

#include <gtest/gtest.h>

#include <functional>

#include "app/dialogs/profile_manager_dialog.h"
#include "app/main_window_rig.h"
#include "base/binary_file.h"
#include "base/utf.h"
#include "device/profile_store.h"

namespace r36::test {
namespace {

constexpr std::string_view NAME = NAME_FIELD.Name;
constexpr std::string_view PROGRAM = PROGRAM_FIELD.Name;

// Each test gets a fresh rig with the device plugged and the main window started, so the dialog is
// reached from the main screen and what it leaves behind shows on the device, the main skin and
// the profile menu.
class ProfileManagerTest : public ::testing::Test {
 public:
  ProfileManagerTest() {
    rig.Plug();
    rig.Start();
  }
  TFormProfileManager& Dialog() { return *rig.Window->ProfileManagerDialog(); }
  FakeDialogDesktop& Desktop() { return rig.Shell.Edit; }
  void Click(std::string_view name) { MainWindowRig::Click(*Dialog().Screen(), name); }
  // Opens the dialog from the main screen and runs `script` in it.
  void Open(std::function<void()> script) {
    // The script runs while the dialog is shown; the button event below returns only once the
    // dialog has ended, so checks after Open see the result.
    Desktop().Script = std::move(script);
    // The control sizes itself to its caption, which the rig does not measure.
    rig.Window->MainSkin()->FireButtonEvent("Profile Management");
    // If the dialog did not open, the script never ran; this assertion ends only the helper, and
    // the calling test goes on.
    ASSERT_TRUE(Desktop().Shown);
  }
  void Type(std::string_view field, std::u16string_view text) { Desktop().SetFieldText(field, std::u16string(text)); }
  // Enter is Type followed by the commit the field sends; Type alone leaves the text uncommitted,
  // which lets the cases below see when uncommitted text is taken or dropped.
  void Enter(std::string_view field, std::u16string_view text) {
    Type(field, text);
    Dialog().FieldCommitted(field);
  }
  std::u16string Field(std::string_view field) { return Desktop().FieldText(field); }
  // Profiles are counted from 0 here, so profile 0 is the one shown as PROFILE1.
  std::u16string DeviceName(int profile) { return rig.R36->ProfileRecord(profile)->Name(); }
  std::u16string ProfileSelectCaption() { return rig.Window->MainSkin()->FindButton("Profile Select")->Caption; }
  // A one-byte file in the config folder gives the link a path that exists.
  std::filesystem::path MakeProgram(std::string_view name) {
    const std::filesystem::path path = rig.Config.Path() / name;
    EXPECT_TRUE(WriteFileAtomic(path, std::vector<std::uint8_t>{1}));
    return path;
  }

  MainWindowRig rig;
};

TEST_F(ProfileManagerTest, NamesAreCutTo20CharactersNeverInsideAPair) {
  const std::u16string nineteen(19, u'a');
  struct Case {
    std::u16string Typed;
    std::u16string Stored;
  };
  // The limit is 20 UTF-16 units. Nineteen letters and an emoji make 21 units, and cutting at 20
  // would split the pair, so only the 19 letters are kept; a lone high surrogate after 19 letters
  // is dropped the same way; "Racing " and an emoji make 9 units and are kept whole.
  const Case cases[] = {
      {u"abcdefghijklmnopqrstuvwxy", u"abcdefghijklmnopqrst"},
      {nineteen + u"\U0001F3AE", nineteen},  // the pair would end past unit 20
      {nineteen + u"\xD83C", nineteen},      // what a 20-unit field leaves of it
      {u"Racing \U0001F3AE", u"Racing \U0001F3AE"},
  };
  for (const Case& c : cases) {
    Open([&] {
      Enter(NAME, c.Typed);
      EXPECT_EQ(Field(NAME), c.Stored) << "the field shows what is kept";
      Click("Ok");
    });
    EXPECT_EQ(DeviceName(0), c.Stored);
    EXPECT_EQ(ProfileSelectCaption(), c.Stored);
    EXPECT_EQ(rig.Window->Profiles().ProfileMenuItems()[0].Caption, c.Stored);
  }
}

TEST_F(ProfileManagerTest, WhatReachesTheDevice) {
  struct Case {
    const char* Name;
    std::function<void(ProfileManagerTest&)> Steps;
    std::u16string DeviceName;
  };
  // Ok keeps a committed name, Cancel and Exit drop it unless Apply came first, and Esc restores
  // the stored name. Of uncommitted text, only a left press elsewhere while this program is in
  // front commits it; a right press, a press in the field itself, or a press while another program
  // is in front leaves it uncommitted, so Ok writes nothing.
  const Case cases[] = {
      {"rename, Ok",
       [](ProfileManagerTest& t) {
         t.Enter(NAME, u"Racing");
         t.Click("Ok");
       },
       u"Racing"},
      {"rename, Cancel",
       [](ProfileManagerTest& t) {
         t.Enter(NAME, u"Racing");
         t.Click("Cancel");
       },
       u"PROFILE1"},
      {"rename, Exit",
       [](ProfileManagerTest& t) {
         t.Enter(NAME, u"Racing");
         t.Click("Exit");
       },
       u"PROFILE1"},
      {"rename, Apply, Cancel",
       [](ProfileManagerTest& t) {
         t.Enter(NAME, u"Racing");
         t.Click("Profile Apply");
         t.Click("Cancel");
       },
       u"Racing"},
      {"typed, Esc, Ok",
       [](ProfileManagerTest& t) {
         t.Type(NAME, u"Racing");
         t.Dialog().FieldReverted(NAME);
         EXPECT_EQ(t.Field(NAME), u"PROFILE1");
         t.Click("Ok");
       },
       u"PROFILE1"},
      {"typed, left press elsewhere, Ok",
       [](ProfileManagerTest& t) {
         t.Type(NAME, u"Racing");
         t.Dialog().MousePressed(true, "");
         t.Click("Ok");
       },
       u"Racing"},
      {"typed, right press elsewhere, Ok",
       [](ProfileManagerTest& t) {
         t.Type(NAME, u"Racing");
         t.Dialog().MousePressed(false, "");
         t.Click("Ok");
       },
       u"PROFILE1"},
      {"typed, left press in the field itself, Ok",
       [](ProfileManagerTest& t) {
         t.Type(NAME, u"Racing");
         t.Dialog().MousePressed(true, NAME);
         t.Click("Ok");
       },
       u"PROFILE1"},
      {"typed, left press while another program is in front, Ok",
       [](ProfileManagerTest& t) {
         t.Type(NAME, u"Racing");
         t.Desktop().Active = false;
         t.Dialog().MousePressed(true, "");
         t.Desktop().Active = true;
         t.Click("Ok");
       },
       u"PROFILE1"},
  };
  for (const Case& c : cases) {
    // A previous case may have renamed profile 0 on the device, so each case starts again from
    // PROFILE1.
    rig.R36->ProfileRecord(0)->SetName(u"PROFILE1");
    Open([&] { c.Steps(*this); });
    EXPECT_EQ(DeviceName(0), c.DeviceName) << c.Name;
  }
}

// Both the number label Profile3_1 and the radio button Profile3 choose profile index 2; the label
// keeps its number caption while the name field shows the stored name.
TEST_F(ProfileManagerTest, ANumberLabelChoosesItsProfileAsTheRadioButtonDoes) {
  rig.R36->ProfileRecord(2)->SetName(u"Third");
  for (std::string_view control : {"Profile3_1", "Profile3"}) {
    Open([&] {
      EXPECT_EQ(Desktop().FocusedField, NAME) << "the name field takes the focus";
      EXPECT_TRUE(Dialog().Screen()->IsButtonChecked("Profile1"));
      Click(control);
      EXPECT_TRUE(Dialog().Screen()->IsButtonChecked("Profile3")) << control;
      EXPECT_FALSE(Dialog().Screen()->IsButtonChecked("Profile1")) << control;
      EXPECT_EQ(Field(NAME), u"Third") << control;
      EXPECT_EQ(Dialog().Screen()->FindButton("Profile3_1")->Caption, u"PROFILE3");
      Click("Ok");
    });
    EXPECT_EQ(rig.R36->CurrentProfile, 2) << control << ": the chosen profile becomes current";
    EXPECT_EQ(ProfileSelectCaption(), u"Third");
    // Going back to profile 0 lets the next control start with Profile1 checked.
    rig.R36->SelectProfile(0);
  }
}

TEST_F(ProfileManagerTest, PlacedAtTheRectangleOrCentredWhenItIsEmpty) {
  struct Case {
    SkinRect Rect;
    bool Centred;
  };
  // Only the last rectangle is used for placement; the default one and the middle two, which the
  // dialog treats as empty, centre it. Cancelling makes ProfileManager answer -1.
  const Case cases[] = {{{}, true}, {{40, 30, 40, 400}, true}, {{40, 30, 740, 30}, true}, {{40, 30, 740, 414}, false}};
  for (const Case& c : cases) {
    Desktop().Script = [&] { Click("Cancel"); };
    EXPECT_EQ(rig.Window->Profiles().ProfileManager(c.Rect), -1) << "not confirmed";
    EXPECT_EQ(Desktop().PlacedAt.has_value(), !c.Centred);
    if (!c.Centred) {
      EXPECT_EQ(Desktop().PlacedAt.value_or(SkinRect{}), c.Rect);
    }
  }
}

TEST_F(ProfileManagerTest, BrowserLinksAProgramWhoseNewWindowSwitchesToTheProfile) {
  // The chooser answers with this path, so pressing browser links it to profile 2, which is index
  // 1.
  const std::filesystem::path game = MakeProgram("racing-game");
  rig.Shell.ChosenProgram = game;
  EXPECT_FALSE(rig.Shell.AutoSwitchWanted) << "nothing is linked yet";
  Open([&] {
    Click("Profile2");
    Click("browser");
    EXPECT_EQ(Field(PROGRAM), game.u16string());
    Enter(NAME, u"Racing");
    EXPECT_FALSE(rig.Window->Profiles().WatchActive()) << "the watch pauses while the dialog is open";
    Click("Ok");
  });
  EXPECT_EQ(rig.R36->ProfileRecord(1)->ProgramPath(), game.u16string());
  // Profile 2 had no program yet, so the chooser was asked to start from an empty path.
  EXPECT_EQ(rig.Shell.ProgramRequests.back(), u"") << "the chooser starts from the profile's program";
  EXPECT_TRUE(rig.Shell.AutoSwitchWanted);
  EXPECT_TRUE(rig.Window->MainSkin()->IsButtonChecked("Profile Management Enable"));

  rig.R36->SelectProfile(0);
  rig.Window->Profiles().OnNewTopLevelWindow(game.u16string());
  // Settle lets the virtual time run until the switch has finished.
  rig.Settle();
  EXPECT_EQ(rig.R36->CurrentProfile, 1);
  EXPECT_EQ(rig.R36->ActiveProfile, 1);
  // Profile index 1 is saved as Default2.R36, and it carries the name committed in the dialog.
  EXPECT_EQ(ReadProfileFile(rig.Config.Path() / "Default2.R36").Value().Name(), u"Racing")
      << "the switch applies and saves the profiles";

  // With no chosen program the chooser counts as cancelled; it is now asked to start from the
  // linked path.
  rig.Shell.ChosenProgram.reset();
  Open([&] {
    Click("browser");
    EXPECT_EQ(Field(PROGRAM), game.u16string()) << "a cancelled chooser changes nothing";
    Click("Cancel");
  });
  EXPECT_EQ(rig.Shell.ProgramRequests.back(), game.u16string());
}

TEST_F(ProfileManagerTest, ImportBringsTheFilesNameAndKeepsWhatWasTypedForOtherProfiles) {
  ProfileData file = ProfileData::Default(0);
  file.SetName(u"From file");
  const std::filesystem::path path = rig.Config.Path() / "saved.R36";
  // The checksum is sealed after the last change, so the bytes written match the name set above.
  file.SealChecksum();
  ASSERT_TRUE(WriteFileAtomic(path, file.Bytes));
  Open([&] {
    Enter(NAME, u"Typed");
    Click("Profile3");
    rig.Shell.ChosenFile.reset();
    Click("Import");
    // With no chosen file the import is cancelled, and the name typed for profile index 0 stays in
    // the working block.
    EXPECT_EQ(Dialog().WorkingBlock().Name(0), u"Typed") << "a cancelled import changes nothing";
    rig.Shell.ChosenFile = path;
    Click("Import");
    EXPECT_EQ(Field(NAME), u"From file");
    EXPECT_EQ(Dialog().WorkingBlock().Name(0), u"Typed");
    Click("Cancel");
  });
  // The import reaches the device even though the dialog was cancelled, and the name typed for
  // profile 0 reaches it with it; profile 3 becomes current.
  EXPECT_EQ(DeviceName(2), u"From file") << "an import is applied at once";
  EXPECT_EQ(DeviceName(0), u"Typed");
  EXPECT_EQ(rig.R36->CurrentProfile, 2);

  const std::filesystem::path exported = rig.Config.Path() / "third.R36";
  rig.Shell.ChosenFile = exported;
  Open([&] {
    Click("Profile3");
    Click("Export");
    Click("Cancel");
  });
  // The save dialog proposes the profile's name as the file name, and the exported file holds that
  // profile.
  EXPECT_EQ(rig.Shell.FileRequests.back().FileName, u"From file");
  EXPECT_EQ(ReadProfileFile(exported).Value().Name(), u"From file");
}

}  // namespace
}  // namespace r36::test
