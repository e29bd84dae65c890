// What every dialog gets from ModalDialog: a skin that lacks a control the dialog works
// with, or cannot be read at all, is refused with a message that names the file and the
// control, and the dialog does not open; while a dialog is open the window's reports go to
// it, and to nobody once it has closed.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "app/dialogs/light_sync_dialog.h"
#include "app/dialogs/profile_manager_dialog.h"
#include "app/dialogs/setup_dialog.h"
#include "app/fake_dialog_desktop.h"
#include "assign/assign_function.h"
#include "base/utf.h"
#include "platform/sim/sim_host.h"
#include "skin/key_names.h"
#include "support/temp_folder.h"

namespace r36::test {
namespace {

// The default skin with one screen file rewritten without the line of `control` (an empty
// control drops nothing), or without the file when `dropFile` is set.
class SkinFolder {
 public:
  SkinFolder(std::string_view file, std::string_view control, bool dropFile = false) {
    const std::filesystem::path defaults = R36_DEFAULT_SKINS_DIR;
    for (const auto& entry : std::filesystem::directory_iterator(defaults))
      if (entry.path().filename() != file)
        std::filesystem::create_symlink(entry.path(), folder_.Path() / entry.path().filename());
    if (dropFile) return;
    std::ifstream in(defaults / file);
    std::ofstream out(folder_.Path() / file);
    const std::string line = "=" + std::string(control) + ",";
    for (std::string text; std::getline(in, text);)
      if (control.empty() || text.find(line) == std::string::npos) out << text << '\n';
  }
  std::string Path() const { return folder_.Path().string() + "/"; }

 private:
  TempFolder folder_;
};

class ModalDialogTest : public ::testing::Test {
 protected:
  // Opens the dialog that uses `file` on the skins in `folder`; the answer it gave.
  int OpenOn(std::string_view file, const std::string& folder) {
    bool notifiedOpen = false;
    auto notify = [&](bool open) { notifiedOpen = open; };
    int result = DIALOG_CANCEL;
    if (file == PROFILE_MANAGER_SKIN) {
      TFormProfileManager dialog{Desktop, ProfileManagerSetup{folder, notify, {}, {}, {}, {}, {}}};
      result = dialog.Execute(file, nullptr, {});
    } else if (file == LIGHT_SYNC_SKIN) {
      TFormLightSync dialog{Desktop, Host, LightSyncSetup{folder, notify, {}, {}}};
      LightSyncSettings settings = DefaultLightSyncSettings();
      result = dialog.Execute(file, settings);
    } else {
      TFormSetup dialog{Desktop, Names, SetupDialogSetup{folder, Config.Path(), notify, {}, {}, {}}};
      KeyAssignmentRecord record = SetupWorkRecord(nullptr, SetupMode::COMBINATION, 3);
      result = dialog.Execute(file, SetupMode::COMBINATION, record);
    }
    EXPECT_FALSE(notifiedOpen) << "the main window is told the dialog closed";
    EXPECT_EQ(Desktop.Input, nullptr) << "no reports go to a closed dialog";
    return result;
  }

  FakeDialogDesktop Desktop;
  SimHost Host;
  KeyNames Names;
  TempFolder Config;
};

TEST_F(ModalDialogTest, ASkinLackingAControlIsRefusedByNameAndTheDialogDoesNotOpen) {
  struct Case {
    std::string_view File;
    std::string_view Control;
  };
  const Case cases[] = {
      {"skin_shortcut.ini", "Single Key"}, {PROFILE_MANAGER_SKIN, "Profile Apply"}, {LIGHT_SYNC_SKIN, "color_select"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.File) + " without " + std::string(c.Control));
    const SkinFolder skins(c.File, c.Control);
    Desktop = {};
    Desktop.Script = [] { ADD_FAILURE() << "the dialog opened"; };
    EXPECT_EQ(OpenOn(c.File, skins.Path()), DIALOG_CANCEL);
    EXPECT_FALSE(Desktop.Shown);
    ASSERT_EQ(Desktop.SkinFaults.size(), 1u);
    const std::string message = Utf16ToUtf8(Desktop.SkinFaults[0]);
    EXPECT_NE(message.find(skins.Path() + std::string(c.File)), std::string::npos) << message;
    EXPECT_NE(message.find("\"" + std::string(c.Control) + "\""), std::string::npos) << message;
  }
}

TEST_F(ModalDialogTest, AFileThatCannotBeReadIsRefusedByItsName) {
  const SkinFolder skins(PROFILE_MANAGER_SKIN, "", true);
  EXPECT_EQ(OpenOn(PROFILE_MANAGER_SKIN, skins.Path()), DIALOG_CANCEL);
  EXPECT_FALSE(Desktop.Shown);
  ASSERT_EQ(Desktop.SkinFaults.size(), 1u);
  EXPECT_NE(Utf16ToUtf8(Desktop.SkinFaults[0]).find(PROFILE_MANAGER_SKIN), std::string::npos);
}

// "Exit" is used when the skin has it; without it the dialog still opens.
TEST_F(ModalDialogTest, ASkinLackingAnOptionalControlOpens) {
  for (std::string_view file : {std::string_view("skin_shortcut.ini"), PROFILE_MANAGER_SKIN, LIGHT_SYNC_SKIN}) {
    SCOPED_TRACE(file);
    const SkinFolder skins(file, "Exit");
    Desktop = {};
    Desktop.Script = [&] { EXPECT_NE(Desktop.Screen->FindButton("Ok"), nullptr); };
    OpenOn(file, skins.Path());
    EXPECT_TRUE(Desktop.Shown);
    EXPECT_TRUE(Desktop.SkinFaults.empty());
  }
}

// The window talks to the dialog that is open: each of the two dialogs that share a window
// takes the reports while it runs.
TEST_F(ModalDialogTest, TheOpenDialogTakesTheWindowsReports) {
  TFormProfileManager profiles{Desktop, ProfileManagerSetup{R36_DEFAULT_SKINS_DIR "/", {}, {}, {}, {}, {}, {}}};
  TFormLightSync light{Desktop, Host, LightSyncSetup{R36_DEFAULT_SKINS_DIR "/", {}, {}, {}}};
  ProfileBlock block;
  Desktop.Script = [&] {
    ASSERT_EQ(Desktop.Input, &profiles);
    Desktop.SetFieldText(NAME_FIELD.Name, u"Typed");
    Desktop.Input->FieldCommitted(NAME_FIELD.Name);
    Desktop.EndModal(DIALOG_OK);
  };
  EXPECT_EQ(profiles.Execute(PROFILE_MANAGER_SKIN, &block, {}), DIALOG_OK);
  EXPECT_EQ(block.Name(0), u"Typed");
  EXPECT_EQ(Desktop.Input, nullptr);

  LightSyncSettings settings = DefaultLightSyncSettings();
  Desktop.Script = [&] {
    EXPECT_EQ(Desktop.Input, &light);
    Desktop.EndModal(DIALOG_OK);
  };
  EXPECT_EQ(light.Execute(LIGHT_SYNC_SKIN, settings), DIALOG_OK);
  EXPECT_EQ(Desktop.Input, nullptr);
}

}  // namespace
}  // namespace r36::test
