/*
 * Tests ReadFixedFile and WriteFileAtomic. ReadFixedFile must accept only a file of exactly the
 * requested size, and its errors must name the file. WriteFileAtomic must replace the target
 * without touching the old file's data, keep its permissions and leave no temporary file behind.
 * On failure it must leave the target and folder as they were, and bytes it writes must read back
 * identically.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <vector>

#include "base/binary_file.h"
#include "support/temp_folder.h"

namespace r36 {
namespace {

using test::TempFolder;

// ErrorPart is a piece of text the error must contain. It is unused when Ok is true.
struct FixedReadCase {
  const char* Name;
  std::string Content;
  bool Ok;
  const char* ErrorPart;
};

class ReadFixedFileTest : public testing::TestWithParam<FixedReadCase> {};

TEST_P(ReadFixedFileTest, AcceptsOnlyExactSize) {
  TempFolder folder;
  folder.WriteText("data.bin", GetParam().Content);
  const auto result = ReadFixedFile(folder / "data.bin", 4);
  // On an unexpected failure, the error text is printed to explain why.
  ASSERT_EQ(result.Ok(), GetParam().Ok) << (result.Ok() ? "" : result.ErrorText());
  if (result.Ok()) {
    EXPECT_EQ(std::string(result.Value().begin(), result.Value().end()), GetParam().Content);
  } else {
    // Every refusal must name the file so the message can be acted on.
    EXPECT_NE(result.ErrorText().find("data.bin"), std::string::npos) << result.ErrorText();
    EXPECT_NE(result.ErrorText().find(GetParam().ErrorPart), std::string::npos) << result.ErrorText();
  }
}

// A short or empty file reports its actual size, while a long file reports only that it is larger
// than expected.
INSTANTIATE_TEST_SUITE_P(Cases, ReadFixedFileTest,
                         testing::Values(FixedReadCase{"Exact", "abcd", true, ""},
                                         FixedReadCase{"Short", "abc", false, "3 bytes, expected 4"},
                                         FixedReadCase{"Long", "abcde", false, "more than 4"},
                                         FixedReadCase{"Empty", "", false, "0 bytes, expected 4"}),
                         [](const auto& param) { return param.param.Name; });

TEST(ReadFixedFile, MissingFileAndFolderAreErrorsNamingThePath) {
  TempFolder folder;
  const auto missing = ReadFixedFile(folder / "none.bin", 4);
  ASSERT_FALSE(missing.Ok());
  EXPECT_NE(missing.ErrorText().find("none.bin"), std::string::npos);
  // A folder in place of the file must also fail. Only the failure is checked here, not the text.
  const auto directory = ReadFixedFile(folder.Path(), 4);
  EXPECT_FALSE(directory.Ok());
}

// The mode is set to 0640 first so the test can check that the replacement file inherits it.
// 100000 bytes makes a partial write more likely to show.
TEST(WriteFileAtomic, ReplacesByRenameSoTheOldFileIsNeverPartlyOverwritten) {
  TempFolder folder;
  folder.WriteText("profile.bin", "old content");
  ::chmod((folder / "profile.bin").c_str(), 0640);
  // A second name for the old file: if the write went into the old file in place, this
  // name would see the new or a partial content.
  std::filesystem::create_hard_link(folder / "profile.bin", folder / "old-link");

  const std::string fresh(100000, 'n');
  ASSERT_TRUE(WriteFileAtomic(folder / "profile.bin", fresh).Ok());

  EXPECT_EQ(folder.ReadText("profile.bin"), fresh);
  EXPECT_EQ(folder.ReadText("old-link"), "old content");
  struct stat st {};
  ASSERT_EQ(::stat((folder / "profile.bin").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u) << "the replaced file keeps its permissions";
  // Only profile.bin and old-link may remain in the folder.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 2) << "no temporary file left";
}

TEST(WriteFileAtomic, FailureLeavesTargetAndFolderAsTheyWere) {
  TempFolder folder;
  // A folder in the file's place cannot be replaced by a file.
  std::filesystem::create_directory(folder / "taken");
  // Renaming a file over a folder fails, so this reaches the error path after the temporary file
  // has been written.
  const auto status = WriteFileAtomic(folder / "taken", std::string_view("data"));
  ASSERT_FALSE(status.Ok());
  EXPECT_NE(status.ErrorText().find("taken"), std::string::npos) << status.ErrorText();
  EXPECT_TRUE(std::filesystem::is_directory(folder / "taken"));
  // Only the folder "taken" may remain.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1) << "temporary file removed";

  // A missing parent folder is a failure, not a reason to create the folder.
  EXPECT_FALSE(WriteFileAtomic(folder / "missing" / "file.bin", std::string_view("x")).Ok());
}

TEST(WriteFileAtomic, WrittenBytesReadBackExactly) {
  TempFolder folder;
  std::vector<std::uint8_t> bytes(30004);
  // Each byte is i*7 cut to 8 bits, so, for example, i=37 gives 259 and stores 3. This pattern
  // catches shifted or reordered bytes.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 7);
  ASSERT_TRUE(WriteFileAtomic(folder / "macro.kiv", bytes).Ok());
  // Reading back with the exact size also proves that the file has no extra bytes.
  const auto back = ReadFixedFile(folder / "macro.kiv", bytes.size());
  ASSERT_TRUE(back.Ok());
  EXPECT_EQ(back.Value(), bytes);
}

}  // namespace
}  // namespace r36
