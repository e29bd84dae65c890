/*
 * Exercises ProfileStore, which keeps five ProfileData in memory and mirrors them to DefaultN.R36
 * files in one folder, plus the active profile index in config_R36.ini. Load, import and export
 * report bad sizes and checksums with the file name in front. Loading replaces a bad or missing
 * file by the default and writes it back, while import refuses and leaves memory alone. Saving
 * seals each checksum first. A file another program changed is taken in if the memory copy was not
 * edited here, and an edit on both sides goes to ResolveConflict once.
 */
#include "device/profile_store.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace r36 {
namespace {

namespace fs = std::filesystem;
using test::ReadFileText;
using test::TempFolder;

// Writes raw bytes so a test file can be empty, short or hold zero bytes.
void WriteBytes(const fs::path& path, std::string_view bytes) { std::ofstream(path, std::ios::binary) << bytes; }

std::string AsText(const ProfileData& profile) { return std::string(profile.Bytes.begin(), profile.Bytes.end()); }

// A profile no default could be mistaken for.
ProfileData CustomProfile() {
  ProfileData profile = ProfileData::Default(0);
  profile.SetName(u"Shooter");
  profile.SetProgramPath(u"/opt/game/run");
  profile.SetSendText(2, u"gg wp");
  profile.SetGMode(true);
  profile.SetReservedB(7);
  // Sealing makes these bytes a valid file, so the profile parses back equal to this value.
  profile.SealChecksum();
  return profile;
}

TEST(ProfileStore, FileNames) {
  const ProfileStore store("/cfg");
  // Index n maps to Default(n+1).R36, and an index outside 0 to 4 yields the folder itself rather
  // than a file.
  EXPECT_EQ(store.ProfileFileName(0), fs::path("/cfg/Default1.R36"));
  EXPECT_EQ(store.ProfileFileName(4), fs::path("/cfg/Default5.R36"));
  EXPECT_EQ(store.ProfileFileName(5), fs::path("/cfg"));
  EXPECT_EQ(store.ProfileFileName(-1), fs::path("/cfg"));
}

TEST(ProfileStore, FirstSaveCreatesTheFolderAndWritesFiveProfiles) {
  TempFolder temp;
  // Neither level exists yet, so the first save must create the whole chain.
  const fs::path folder = temp / "a/config";
  ProfileStore store(folder);
  store.Profiles[3].SetName(u"Mine");
  ASSERT_TRUE(store.SaveProfiles(-1).Ok());
  for (int i = 0; i < 5; ++i) {
    const std::string text = ReadFileText(store.ProfileFileName(i));
    EXPECT_EQ(text.size(), 11789u) << i;
    // Saving seals each memory copy before writing, so the edited profile is compared in sealed
    // form.
    ProfileData expected = i == 3 ? store.Profiles[3] : ProfileData::Default(i);
    expected.SealChecksum();
    EXPECT_EQ(text, AsText(expected)) << i;
  }
}

TEST(ProfileStore, SavingSealsTheChecksumAndAnUnwritableFileDoesNotStopTheOthers) {
  TempFolder temp;
  ProfileStore store(temp.Path());
  // A folder holds profile 1's path, so only that write fails: the message names Default2.R36, and
  // profiles 0 and 4 are still written.
  fs::create_directory(store.ProfileFileName(1));  // a folder where a file should be
  store.Profiles[0].SetName(u"Edited");
  const Status status = store.SaveProfiles(-1);
  ASSERT_FALSE(status.Ok());
  EXPECT_NE(status.ErrorText().find("Default2.R36"), std::string::npos) << status.ErrorText();
  EXPECT_TRUE(store.Profiles[0].ChecksumValid());
  EXPECT_EQ(ReadFileText(store.ProfileFileName(0)), AsText(store.Profiles[0]));
  EXPECT_EQ(ReadFileText(store.ProfileFileName(4)), AsText(store.Profiles[4]));
}

// A folder that cannot be made fails every profile alike; the reason is given once.
TEST(ProfileStore, AFolderThatCannotBeMadeIsReportedOnce) {
  TempFolder temp;
  // A plain file sits where a folder must go, so the config folder can never be created.
  WriteBytes(temp / "file", "x");
  ProfileStore store(temp / "file/config");
  for (const Status& status : {store.LoadProfiles(-1), store.SaveProfiles(-1)}) {
    ASSERT_FALSE(status.Ok());
    const std::string& text = status.ErrorText();
    // The first and last matches coincide only if the phrase appears once, however many profiles
    // failed.
    EXPECT_EQ(text.find("cannot create the folder"), text.rfind("cannot create the folder")) << text;
  }
  // The failed load leaves memory at the defaults a new store starts with.
  EXPECT_EQ(store.Profiles[1], ProfileData::Default(1));
}

TEST(ProfileStore, LoadReadsValidFilesAndWritesMissingOnes) {
  TempFolder temp;
  ProfileStore store(temp / "config");
  // Only profile 2 has a file; the other four are missing, which counts as no error.
  fs::create_directory(temp / "config");
  WriteBytes(store.ProfileFileName(2), AsText(CustomProfile()));
  ASSERT_TRUE(store.LoadProfiles(-1).Ok());
  EXPECT_EQ(store.Profiles[2], CustomProfile());
  for (int i : {0, 1, 3, 4}) {
    EXPECT_EQ(store.Profiles[static_cast<std::size_t>(i)], ProfileData::Default(i)) << i;
    EXPECT_EQ(ReadFileText(store.ProfileFileName(i)), AsText(ProfileData::Default(i))) << i;
  }
}

TEST(ProfileStore, LoadOfOneProfileOrNoneTouchesNothingElse) {
  TempFolder temp;
  ProfileStore store(temp.Path());
  store.Profiles[0].SetName(u"Kept");
  // 5 is no profile index, so nothing is loaded or written. Index 3 then loads only its own file,
  // writing the default since none exists.
  EXPECT_TRUE(store.LoadProfiles(5).Ok());
  EXPECT_TRUE(fs::is_empty(temp.Path()));
  EXPECT_TRUE(store.LoadProfiles(3).Ok());
  EXPECT_TRUE(fs::exists(store.ProfileFileName(3)));
  EXPECT_FALSE(fs::exists(store.ProfileFileName(0)));
  EXPECT_EQ(store.Profiles[0].Name(), u"Kept");
}

struct DamagedFileCase {
  const char* What;
  std::string Content;
  const char* Message;  // what follows the file name
};

std::vector<DamagedFileCase> DamagedFiles() {
  const std::string good = AsText(CustomProfile());
  std::string badSum = good;
  // Bumping byte 100 keeps the size right but breaks the checksum.
  badSum[100] = static_cast<char>(badSum[100] + 1);
  return {
      {"OneByteTooMany", good + '\0', " is 11790 bytes, expected 11789"},
      {"OneByteShort", good.substr(0, 11788), " is 11788 bytes, expected 11789"},
      {"Empty", "", " is 0 bytes, expected 11789"},
      {"Checksum", badSum, " has the checksum"},
  };
}

class DamagedProfileFileTest : public ::testing::TestWithParam<DamagedFileCase> {};

TEST_P(DamagedProfileFileTest, LoadReplacesItWithTheDefaultAndSaysWhy) {
  const DamagedFileCase& c = GetParam();
  TempFolder temp;
  ProfileStore store(temp.Path());
  store.Profiles[1] = CustomProfile();
  WriteBytes(store.ProfileFileName(1), c.Content);
  const Status status = store.LoadProfiles(1);
  ASSERT_FALSE(status.Ok());
  const std::string file = store.ProfileFileName(1).string();
  // rfind from position 0 checks that the message starts with the file path followed by the parse
  // message.
  EXPECT_EQ(status.ErrorText().rfind(file + c.Message, 0), 0u) << status.ErrorText();
  EXPECT_NE(status.ErrorText().find("replaced by the default profile"), std::string::npos);
  EXPECT_EQ(store.Profiles[1], ProfileData::Default(1));
  // The default is written back at once, so the next start finds a valid file.
  EXPECT_EQ(ReadFileText(store.ProfileFileName(1)), AsText(ProfileData::Default(1)));
}

TEST_P(DamagedProfileFileTest, ImportRefusesItAndKeepsTheProfile) {
  const DamagedFileCase& c = GetParam();
  TempFolder temp;
  ProfileStore store(temp / "config");
  const fs::path file = temp / "shared.R36";
  WriteBytes(file, c.Content);
  const ProfileData before = store.Profiles[4];
  const Status status = store.ImportProfile(4, file);
  ASSERT_FALSE(status.Ok());
  EXPECT_EQ(status.ErrorText().rfind(file.string() + c.Message, 0), 0u) << status.ErrorText();
  EXPECT_EQ(store.Profiles[4], before);
  // Import never touches the configuration folder, so it stays uncreated.
  EXPECT_FALSE(fs::exists(temp / "config"));
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedProfileFileTest, ::testing::ValuesIn(DamagedFiles()),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.What); });

TEST(ProfileStore, ImportOfAMissingFileSaysSo) {
  TempFolder temp;
  ProfileStore store(temp.Path());
  const Status status = store.ImportProfile(0, temp / "none.R36");
  ASSERT_FALSE(status.Ok());
  EXPECT_NE(status.ErrorText().find("none.R36"), std::string::npos);
  EXPECT_EQ(store.Profiles[0], ProfileData::Default(0));
  EXPECT_FALSE(store.ImportProfile(5, temp / "none.R36").Ok());
}

TEST(ProfileStore, ImportIntoProfile3ChangesOnlyProfile3InMemory) {
  TempFolder temp;
  const fs::path file = temp / "shared.R36";
  WriteBytes(file, AsText(CustomProfile()));
  ProfileStore store(temp / "config");
  const auto before = store.Profiles;
  ASSERT_TRUE(store.ImportProfile(3, file).Ok());
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(store.Profiles[i], i == 3 ? CustomProfile() : before[i]) << i;
  EXPECT_FALSE(fs::exists(temp / "config")) << "nothing is saved until the next apply";

  store.CurrentProfile = 1;
  ASSERT_TRUE(store.ImportProfile(-1, file).Ok());
  EXPECT_EQ(store.Profiles[1], CustomProfile()) << "a negative index means the current profile";
}

TEST(ProfileStore, ExportImportExportIsByteIdentical) {
  TempFolder temp;
  ProfileStore first(temp / "one");
  first.Profiles[2] = CustomProfile();
  first.Profiles[2].SetName(u"Renamed");
  first.CurrentProfile = 2;
  // An index of -1 exports CurrentProfile, here 2, and seals it in memory before writing.
  ASSERT_TRUE(first.ExportProfile(-1, temp / "a.R36").Ok());
  EXPECT_EQ(ReadFileText(temp / "a.R36").size(), 11789u);
  EXPECT_TRUE(first.Profiles[2].ChecksumValid()) << "export reseals the checksum";

  ProfileStore second(temp / "two");
  ASSERT_TRUE(second.ImportProfile(0, temp / "a.R36").Ok());
  ASSERT_TRUE(second.ExportProfile(0, temp / "b.R36").Ok());
  // Import followed by export gives the same bytes, so import keeps the file's content exactly.
  EXPECT_EQ(ReadFileText(temp / "a.R36"), ReadFileText(temp / "b.R36"));
  EXPECT_EQ(second.Profiles[0].Name(), u"Renamed");
}

TEST(ProfileStore, ExportFailuresAreReported) {
  TempFolder temp;
  ProfileStore store(temp.Path());
  // Export does not create a missing parent folder, and the error names the file.
  const Status missingFolder = store.ExportProfile(0, temp / "no/such/folder/x.R36");
  ASSERT_FALSE(missingFolder.Ok());
  EXPECT_NE(missingFolder.ErrorText().find("x.R36"), std::string::npos);
  // Index 7 is refused and no file appears.
  EXPECT_FALSE(store.ExportProfile(7, temp / "x.R36").Ok());
  EXPECT_FALSE(fs::exists(temp / "x.R36"));
}

struct ActiveProfileCase {
  const char* What;
  std::optional<std::string> Ini;  // no file when empty
  int Expected;
  bool Ok;
  // This is the file text expected after the load; nullopt means the file must not exist.
  std::optional<std::string> IniAfter;
};

class ActiveProfileTest : public ::testing::TestWithParam<ActiveProfileCase> {};

TEST_P(ActiveProfileTest, Reads) {
  const ActiveProfileCase& c = GetParam();
  TempFolder temp;
  if (c.Ini) temp.WriteText("config_R36.ini", *c.Ini);
  ProfileStore store(temp.Path());
  // The stale 3 shows that every case not naming a valid index resets it to 0.
  store.ActiveProfile = 3;
  const Status status = store.LoadActiveProfile();
  EXPECT_EQ(status.Ok(), c.Ok) << status.ErrorText();
  EXPECT_EQ(store.ActiveProfile, c.Expected);
  if (c.IniAfter)
    EXPECT_EQ(temp.ReadText("config_R36.ini"), *c.IniAfter);
  else
    EXPECT_FALSE(fs::exists(temp / "config_R36.ini"));
}

// A missing file gives 0 and writes nothing, and a blank or absent key gives 0 and writes
// ActiveProfile=0 into the file. Decimal 0 to 4, leading zeros allowed, is kept as written.
// Anything else gives 0, fails and leaves the file untouched.
INSTANTIATE_TEST_SUITE_P(
    Values, ActiveProfileTest,
    ::testing::Values(
        ActiveProfileCase{"NoFile", std::nullopt, 0, true, std::nullopt},
        ActiveProfileCase{"EmptyValue", "[Setting]\nActiveProfile=\n", 0, true, "[Setting]\nActiveProfile=0\n"},
        ActiveProfileCase{"NoKey", "[Setting]\nOther=5\n", 0, true, "[Setting]\nOther=5\nActiveProfile=0\n"},
        ActiveProfileCase{"Two", "[Setting]\nActiveProfile=2\n", 2, true, "[Setting]\nActiveProfile=2\n"},
        ActiveProfileCase{"LeadingZero", "[Setting]\nActiveProfile=02\n", 2, true, "[Setting]\nActiveProfile=02\n"},
        ActiveProfileCase{"OutOfRange", "[Setting]\nActiveProfile=7\n", 0, false, "[Setting]\nActiveProfile=7\n"},
        ActiveProfileCase{"Negative", "[Setting]\nActiveProfile=-1\n", 0, false, "[Setting]\nActiveProfile=-1\n"},
        ActiveProfileCase{"Hex", "[Setting]\nActiveProfile=0x2\n", 0, false, "[Setting]\nActiveProfile=0x2\n"},
        ActiveProfileCase{"NotANumber", "[Setting]\nActiveProfile=abc\n", 0, false, "[Setting]\nActiveProfile=abc\n"}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.What); });

TEST(ProfileStore, SaveActiveProfileStoresTheCurrentOrGivenProfile) {
  TempFolder temp;
  ProfileStore store(temp / "new");
  store.CurrentProfile = 4;
  // An index of -1 saves CurrentProfile, and a second store reading the same folder sees it.
  ASSERT_TRUE(store.SaveActiveProfile(-1).Ok());
  EXPECT_EQ(store.ActiveProfile, 4);
  ProfileStore reader(temp / "new");
  ASSERT_TRUE(reader.LoadActiveProfile().Ok());
  EXPECT_EQ(reader.ActiveProfile, 4);

  // 5 is ignored yet still reports success.
  EXPECT_TRUE(store.SaveActiveProfile(5).Ok());
  EXPECT_EQ(store.ActiveProfile, 4) << "an index above 4 does nothing";
  ASSERT_TRUE(store.SaveActiveProfile(1).Ok());
  ASSERT_TRUE(reader.LoadActiveProfile().Ok());
  EXPECT_EQ(reader.ActiveProfile, 1);
}

TEST(ProfileStore, IsPathFreeRefusesTheProfileFilesHoweverSpelt) {
  TempFolder temp;
  const fs::path folder = temp / "config";
  ProfileStore store(folder);
  ASSERT_TRUE(store.SaveProfiles(-1).Ok());
  // The symlink lies outside the folder but points at a profile file.
  fs::create_symlink(folder / "Default2.R36", temp / "link.R36");
  fs::create_directory(temp / "x");

  struct Case {
    fs::path Path;
    bool Free;
  };
  // Paths are compared after resolving dots and links, even through a folder that does not exist.
  // Case still matters, and other names or folders stay free.
  const Case cases[] = {
      {folder / "Default1.R36", false},
      {folder / "Default5.R36", false},
      {folder / "./Default3.R36", false},
      {folder / "x/../Default4.R36", false},  // "x" does not exist inside the folder
      {temp / "x/../config/Default1.R36", false},
      {temp / "link.R36", false},
      {folder / "Default6.R36", true},
      {folder / "default1.r36", true},
      {temp / "Default1.R36", true},
      {folder / "sub/Default1.R36", true},
  };
  for (const Case& c : cases) EXPECT_EQ(store.IsPathFree(c.Path), c.Free) << c.Path;
}

TEST(ProfileStore, AutoSwitchNeedsAProgramPathAndNoOffFlag) {
  ProfileStore store("/cfg");
  // Auto switch needs a program path, and the byte at 11755 is an off flag, so enabling clears it.
  EXPECT_FALSE(store.AutoSwitchEnabled(0)) << "no program path";
  store.Profiles[0].SetProgramPath(u"/usr/bin/game");
  EXPECT_TRUE(store.AutoSwitchEnabled(0));
  store.SetAutoSwitch(0, false);
  EXPECT_EQ(store.Profiles[0].Bytes[11755], 1);
  EXPECT_FALSE(store.AutoSwitchEnabled(0));
  store.SetAutoSwitch(0, true);
  EXPECT_EQ(store.Profiles[0].Bytes[11755], 0);
  EXPECT_TRUE(store.AutoSwitchEnabled(0));
  // The setter ignores indexes outside 0 to 4, and they never report enabled.
  for (int outside : {-1, 5}) {
    store.SetAutoSwitch(outside, false);
    EXPECT_FALSE(store.AutoSwitchEnabled(outside));
  }
}

TEST(ProfileStore, ResetProfileRestoresDefaultsInMemory) {
  TempFolder temp;
  ProfileStore store(temp.Path());
  for (auto& profile : store.Profiles) profile = CustomProfile();
  // An index of -1 resets all five, and neither call writes a file.
  store.ResetProfile(2);
  EXPECT_EQ(store.Profiles[2], ProfileData::Default(2));
  EXPECT_EQ(store.Profiles[1], CustomProfile());
  store.ResetProfile(-1);
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(store.Profiles[i], ProfileData::Default(static_cast<int>(i)));
  EXPECT_TRUE(fs::is_empty(temp.Path()));
}

TEST(ProfileStore, DeleteSettingsFilesRemovesOnlyItsFiles) {
  TempFolder temp;
  ProfileStore store(temp.Path());
  ASSERT_TRUE(store.SaveProfiles(-1).Ok());
  ASSERT_TRUE(store.SaveActiveProfile(2).Ok());
  temp.WriteText("config_main.ini", "[Setting]\n");
  // Removing one file first shows that a missing file is not an error.
  fs::remove(store.ProfileFileName(3));  // already gone: not an error
  ASSERT_TRUE(store.DeleteSettingsFiles().Ok());
  EXPECT_FALSE(fs::exists(temp / "config_R36.ini"));
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(fs::exists(store.ProfileFileName(i))) << i;
  // Other ini files in the folder are left alone.
  EXPECT_TRUE(fs::exists(temp / "config_main.ini"));
}

// Another program (r36ctl) renames profile 3 while this store holds the five profiles.
class ChangedByAnotherProgram : public ::testing::Test {
 protected:
  // store_ reads all five files first, so it has their content before another store rewrites
  // profile 2 behind its back.
  void SetUp() override {
    ASSERT_TRUE(store_.LoadProfiles(-1).Ok());
    ProfileStore other(temp_.Path());
    ASSERT_TRUE(other.LoadProfiles(-1).Ok());
    other.Profiles[2].SetName(u"FromCli");
    ASSERT_TRUE(other.SaveProfiles(2).Ok());
    fromCli_ = ReadFileText(store_.ProfileFileName(2));
  }

  TempFolder temp_;
  // Members initialise in declaration order, so temp_ must come first for its path to exist when
  // the store is built.
  ProfileStore store_{temp_.Path()};
  std::string fromCli_;
};

TEST_F(ChangedByAnotherProgram, AProfileNotChangedHereTakesTheFileInsteadOfWritingOverIt) {
  store_.Profiles[0].SetName(u"Edited");
  ASSERT_TRUE(store_.SaveProfiles(-1).Ok());
  // Profile 2 was not edited here, so saving took the newer file into memory instead of writing
  // the old copy over it.
  EXPECT_EQ(ReadFileText(store_.ProfileFileName(2)), fromCli_);
  EXPECT_EQ(store_.Profiles[2].Name(), u"FromCli");
  EXPECT_EQ(ReadProfileFile(store_.ProfileFileName(0)).Value().Name(), u"Edited");
}

class ChangedOnBothSides : public ChangedByAnotherProgram,
                           public ::testing::WithParamInterface<ProfileStore::ConflictChoice> {};

TEST_P(ChangedOnBothSides, IsTheUsersChoiceAskedOnce) {
  std::vector<int> asked;
  // The callback records each profile asked about and answers with the test parameter.
  store_.ResolveConflict = [&](int profile) {
    asked.push_back(profile);
    return GetParam();
  };
  store_.Profiles[2].SetName(u"InWindow");
  ASSERT_TRUE(store_.SaveProfiles(-1).Ok());
  // The second save must not ask again, since asked must end with a single entry.
  ASSERT_TRUE(store_.SaveProfiles(-1).Ok());
  const std::u16string expected = GetParam() == ProfileStore::ConflictChoice::TAKE_FILE ? u"FromCli" : u"InWindow";
  EXPECT_EQ(store_.Profiles[2].Name(), expected);
  EXPECT_EQ(ReadProfileFile(store_.ProfileFileName(2)).Value().Name(), expected);
  EXPECT_EQ(asked, std::vector<int>{2});
}

INSTANTIATE_TEST_SUITE_P(Choices, ChangedOnBothSides,
                         ::testing::Values(ProfileStore::ConflictChoice::TAKE_FILE,
                                           ProfileStore::ConflictChoice::KEEP_THIS_COPY));

TEST_F(ChangedByAnotherProgram, TakingInReloadsWhatWasNotChangedHereAndLeavesConflictsForTheSave) {
  // Taking in without asking reloads profile 2, unchanged here, and returns the indexes it
  // reloaded; a second call finds nothing new.
  std::vector<int> taken = store_.TakeInChangedFiles(false);
  EXPECT_EQ(taken, std::vector<int>{2});
  EXPECT_EQ(store_.Profiles[2].Name(), u"FromCli");
  EXPECT_TRUE(store_.TakeInChangedFiles(false).empty());

  ProfileStore other(temp_.Path());
  ASSERT_TRUE(other.LoadProfiles(-1).Ok());
  other.Profiles[2].SetName(u"Again");
  ASSERT_TRUE(other.SaveProfiles(2).Ok());
  store_.Profiles[2].SetName(u"InWindow");
  bool asked = false;
  store_.ResolveConflict = [&](int) {
    asked = true;
    return ProfileStore::ConflictChoice::KEEP_THIS_COPY;
  };
  // With both sides edited, false leaves the conflict alone and does not ask; true asks, and
  // keeping this copy reloads nothing.
  EXPECT_TRUE(store_.TakeInChangedFiles(false).empty());
  EXPECT_FALSE(asked);
  EXPECT_EQ(store_.Profiles[2].Name(), u"InWindow");
  EXPECT_TRUE(store_.TakeInChangedFiles(true).empty());
  EXPECT_TRUE(asked);
}

}  // namespace
}  // namespace r36
