// The main window telling what failed when the user saves, exports or imports: the skinned
// notice names the file and the fault, and a failed OK keeps the window open.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "base/binary_file.h"
#include "base/utf.h"
#include "macro/key_labels.h"
#include "main_window_rig.h"
#include "skin/key_names.h"
#include "text/text_ids.h"

namespace r36::test {
namespace {

constexpr const char* NOTICE_SKIN = "skin_message_hint.ini";

// The one notice shown since `before` notices, as UTF-8; empty when there was none or more.
std::string OnlyNoticeSince(const FakeShell& shell, std::size_t before) {
  if (shell.MessageBoxes.size() != before + 1) return {};
  const auto& [skin, text] = shell.MessageBoxes.back();
  return skin == NOTICE_SKIN ? Utf16ToUtf8(text) : std::string();
}

class MainWindowFailures : public testing::Test {
 protected:
  void SetUp() override {
    rig_.Plug();
    rig_.Start();
    ASSERT_TRUE(rig_.Shell.Shown);
  }
  void Click(std::string_view control) { MainWindowRig::Click(*rig_.Window->MainSkin(), control); }
  // A folder where a profile file should be: the rename over it fails, as on a damaged disk.
  std::filesystem::path BlockProfileFile(int index) {
    const std::filesystem::path path = rig_.R36->Profiles().ProfileFileName(index);
    std::filesystem::remove(path);
    std::filesystem::create_directory(path);
    return path;
  }

  MainWindowRig rig_;
};

TEST_F(MainWindowFailures, SaveAndOkNameTheProfileFilesAndOkKeepsTheWindowOpen) {
  const std::filesystem::path blocked[] = {BlockProfileFile(1), BlockProfileFile(2), BlockProfileFile(3)};
  for (const std::string_view control : {"Apply", "Ok"}) {
    const std::size_t before = rig_.Shell.MessageBoxes.size();
    Click(control);
    const std::string notice = OnlyNoticeSince(rig_.Shell, before);
    // Three long paths would run out of the box: the first is named, the others counted.
    EXPECT_EQ(notice, "Not saved: cannot write " + blocked[0].string() + ": Is a directory (and 2 more)") << control;
    EXPECT_TRUE(rig_.Shell.Shown) << control;
  }
  EXPECT_TRUE(ReadProfileFile(rig_.R36->Profiles().ProfileFileName(4)).Ok()) << "the others are saved all the same";

  for (const std::filesystem::path& path : blocked) std::filesystem::remove(path);
  const std::size_t before = rig_.Shell.MessageBoxes.size();
  Click("Ok");
  EXPECT_EQ(rig_.Shell.MessageBoxes.size(), before) << "nothing to tell once the files can be written";
  EXPECT_FALSE(rig_.Shell.Shown) << "a successful OK closes the window";
  for (const std::filesystem::path& path : blocked) EXPECT_TRUE(ReadProfileFile(path).Ok()) << path;
}

TEST_F(MainWindowFailures, OkOnAKeyboardThatDoesNotAnswerSaysSoAndKeepsTheWindowOpen) {
  rig_.Controller.Faults(*rig_.Device).DropNextReplies = 100;
  Click("Ok");
  EXPECT_NE(OnlyNoticeSince(rig_.Shell, 0).find("keyboard could not be written"), std::string::npos)
      << (rig_.Shell.MessageBoxes.empty() ? "no notice" : Utf16ToUtf8(rig_.Shell.MessageBoxes.back().second));
  EXPECT_TRUE(rig_.Shell.Shown);
  EXPECT_TRUE(ReadProfileFile(rig_.R36->Profiles().ProfileFileName(0)).Ok()) << "the files are saved all the same";
}

// Each row: what the chooser answers, the control clicked, and what the notice must name.
struct ProfileFileCase {
  const char* Name;
  std::string File;  // relative to the configuration folder
  const char* Control;
  std::string Fault;
};

TEST_F(MainWindowFailures, ExportAndImportNameTheFileAndWhatFailed) {
  const std::filesystem::path config = rig_.Config.Path();
  std::filesystem::create_directory(config / "damaged");
  WriteFileAtomic(config / "damaged" / "short.R36", std::string("not a profile"));
  const ProfileFileCase cases[] = {
      {"export into a missing folder", "missing/out.R36", "Export", "No such file or directory"},
      {"import of a damaged file", "damaged/short.R36", "Import", "is 13 bytes, expected"},
      {"import of a missing file", "damaged/none.R36", "Import", "No such file or directory"},
      {"export over a profile file of the program", "Default2.R36", "Export", "own files"},
      {"export over the macro store", "macro.kiv", "Export", "own files"},
      {"export over the settings", "./config_R36.ini", "Export", "own files"},
  };
  for (const ProfileFileCase& c : cases) {
    const std::size_t before = rig_.Shell.MessageBoxes.size();
    const std::u16string nameBefore = rig_.R36->ProfileRecord(-1)->Name();
    rig_.Shell.ChosenFile = config / c.File;
    Click(c.Control);
    const std::string notice = OnlyNoticeSince(rig_.Shell, before);
    EXPECT_NE(notice.find((config / c.File).string()), std::string::npos) << c.Name << ": " << notice;
    EXPECT_NE(notice.find(c.Fault), std::string::npos) << c.Name << ": " << notice;
    EXPECT_EQ(rig_.R36->ProfileRecord(-1)->Name(), nameBefore) << c.Name << ": the profile is unchanged";
  }
  EXPECT_FALSE(std::filesystem::exists(config / "missing"));
}

// A shared profile whose P1 says "Volume +" but starts a script: the window names the script
// and takes the profile only after OK.
TEST_F(MainWindowFailures, ImportOfAProfileThatStartsAProgramAsksFirst) {
  ProfileData shared = ProfileData::Default(0);
  shared.SetName(u"Shared");
  KeyAssignmentRecord record = shared.KeyRecord(0);
  record.Function().SetKindByte(KIND_DEVICE_FUNCTION);
  record.Function().SetFunctionId(TEXT_VOLUME);
  record.Function().SetEvent(0, 0x3080);
  shared.SetKeyRecord(0, record);
  shared.SetLaunchPath(0, u"/opt/games/totally-safe.sh");
  shared.SealChecksum();
  rig_.Shell.ChosenFile = rig_.Config.Path() / "shared.R36";
  ASSERT_TRUE(WriteFileAtomic(*rig_.Shell.ChosenFile, shared.Bytes));

  for (const int answer : {DIALOG_CANCEL, DIALOG_OK}) {
    const std::size_t before = rig_.Shell.MessageBoxes.size();
    rig_.Shell.MessageBoxAnswer = answer;
    Click("Import");
    ASSERT_EQ(rig_.Shell.MessageBoxes.size(), before + 1) << answer;
    EXPECT_EQ(rig_.Shell.MessageBoxes.back().first, "skin_message.ini");
    EXPECT_NE(Utf16ToUtf8(rig_.Shell.MessageBoxes.back().second).find("P1 starts /opt/games/totally-safe.sh"),
              std::string::npos);
    EXPECT_EQ(rig_.R36->ProfileRecord(-1)->Name() == u"Shared", answer == DIALOG_OK) << answer;
  }
  EXPECT_EQ(ButtonLabel(*rig_.R36->ProfileRecord(-1), 0, KeyNames()), u"Launch: /opt/games/totally-safe.sh");
}

}  // namespace
}  // namespace r36::test
