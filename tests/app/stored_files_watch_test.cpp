// r36ctl saving profiles while the window runs: the window takes in what it wrote and
// never saves its own stale copy over it.

#include <gtest/gtest.h>

#include "app/main_window_rig.h"
#include "device/profile_store.h"
#include "skin/dialog_result.h"

namespace r36 {
namespace {

using test::MainWindowRig;

// Checks that profile files saved by another ProfileStore on the same folder, as r36ctl would, are
// taken in by the running window after a folder change and that Apply does not write the window's
// stale copy over them. RenameElsewhere loads all profiles with a second store, renames one and
// saves only that one; StoredName reads the name back from the saved file, yielding "(unreadable)"
// when reading fails. When both sides changed a profile, Apply asks which to keep and the stored
// name follows the answer.
void RenameElsewhere(const std::filesystem::path& folder, int profile, const std::u16string& name) {
  ProfileStore other(folder);
  ASSERT_TRUE(other.LoadProfiles(-1).Ok());
  other.Profiles[static_cast<std::size_t>(profile)].SetName(name);
  ASSERT_TRUE(other.SaveProfiles(profile).Ok());
}

std::u16string StoredName(const MainWindowRig& rig, int profile) {
  const auto file = ReadProfileFile(ProfileStore(rig.Config.Path()).ProfileFileName(profile));
  return file ? file.Value().Name() : u"(unreadable)";
}

TEST(StoredFilesWatch, AProfileSavedByAnotherProgramIsTakenInAndSurvivesApply) {
  MainWindowRig rig;
  rig.Plug();
  rig.Start();
  // The folder-change callback must be set by Start before it can be called below.
  ASSERT_TRUE(rig.Shell.FolderChanged) << "the window watches its configuration folder";
  EXPECT_EQ(rig.Shell.WatchedFolder.lexically_normal(), (rig.Config.Path() / "").lexically_normal());

  RenameElsewhere(rig.Config.Path(), 2, u"FromCli");
  rig.Shell.FolderChanged();
  rig.Settle(400);
  // The window's records follow the file without any save from the window.
  EXPECT_EQ(rig.R36->Profiles().Profiles[2].Name(), u"FromCli") << "taken in without a save";

  MainWindowRig::Click(*rig.Window->MainSkin(), "Apply");
  rig.Settle();
  EXPECT_EQ(StoredName(rig, 2), u"FromCli");
  EXPECT_TRUE(rig.Shell.MessageBoxes.empty()) << "nothing to ask: the window had not changed it";
}

class ChangedOnBothSides : public ::testing::TestWithParam<int> {};

TEST_P(ChangedOnBothSides, ApplyAsksWhichToKeep) {
  MainWindowRig rig;
  rig.Plug();
  rig.Start();
  // The window's own change, made before the other store saves, makes this a conflict.
  rig.R36->Profiles().Profiles[1].SetName(u"InWindow");
  RenameElsewhere(rig.Config.Path(), 1, u"FromCli");
  rig.Shell.FolderChanged();
  rig.Settle(400);
  EXPECT_TRUE(rig.Shell.MessageBoxes.empty()) << "the question waits for the save";
  EXPECT_EQ(rig.R36->Profiles().Profiles[1].Name(), u"InWindow");

  rig.Shell.MessageBoxAnswer = GetParam();
  MainWindowRig::Click(*rig.Window->MainSkin(), "Apply");
  rig.Settle();
  ASSERT_EQ(rig.Shell.MessageBoxes.size(), 1u);
  EXPECT_EQ(rig.Shell.MessageBoxes[0].first, "skin_message.ini");
  EXPECT_NE(rig.Shell.MessageBoxes[0].second.find(u"Profile 2"), std::u16string::npos);
  // Ok keeps the window's name; Cancel keeps the file's.
  EXPECT_EQ(StoredName(rig, 1), GetParam() == DIALOG_OK ? u"InWindow" : u"FromCli");
}

INSTANTIATE_TEST_SUITE_P(Answers, ChangedOnBothSides, ::testing::Values(DIALOG_OK, DIALOG_CANCEL));

}  // namespace
}  // namespace r36
