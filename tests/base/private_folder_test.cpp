// The configuration folder and its files are readable by their owner only: new ones are
// made so, and those of earlier versions are tightened once. Modes are read with stat,
// so the tests hold for root too.

#include "base/private_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "base/binary_file.h"
#include "support/temp_folder.h"

namespace r36 {
namespace {

using test::TempFolder;
namespace fs = std::filesystem;

mode_t ModeOf(const fs::path& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) return 0;
  return info.st_mode & 07777;
}

// Sets a umask that would leave new entries open to everyone, for the test's length.
class OpenUmask {
 public:
  OpenUmask() : saved_(::umask(0)) {}
  ~OpenUmask() { ::umask(saved_); }

 private:
  mode_t saved_;
};

TEST(CreatePrivateFolder, NewFolderAndNewFilesAreTheOwnersAlone) {
  TempFolder temp;
  OpenUmask umask;
  const fs::path folder = temp / "home/.config/r36plus";

  ASSERT_TRUE(CreatePrivateFolder(folder.string() + "/"));
  ASSERT_TRUE(WriteFileAtomic(folder / "macro.kiv", std::string_view("secret text")));

  EXPECT_EQ(ModeOf(folder), 0700u);
  EXPECT_EQ(ModeOf(folder / "macro.kiv"), 0600u);
  EXPECT_TRUE(CreatePrivateFolder(folder)) << "an existing folder is fine";
  EXPECT_FALSE(CreatePrivateFolder(folder / "macro.kiv")) << "a file in the folder's place is not";
}

TEST(MakeFolderPrivate, TightensTheFolderAndItsFilesOnceAndSaysSo) {
  TempFolder temp;
  const fs::path folder = temp / "r36plus";
  fs::create_directory(folder);
  ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);
  struct Entry {
    const char* Name;
    mode_t Before;
    mode_t After;
  };
  const Entry files[] = {
      {"Default1.R36", 0644, 0600}, {"macro.kiv", 0666, 0600}, {"config_main.ini", 0600, 0600}, {"run.sh", 0755, 0700}};
  for (const Entry& file : files) {
    temp.WriteText(std::string("r36plus/") + file.Name, "x");
    ASSERT_EQ(::chmod((folder / file.Name).c_str(), file.Before), 0);
  }
  // A link is not followed: what it points at is not the folder's to change.
  const fs::path outside = temp / "outside.txt";
  temp.WriteText("outside.txt", "x");
  ASSERT_EQ(::chmod(outside.c_str(), 0644), 0);
  fs::create_symlink(outside, folder / "link");

  const std::string said = MakeFolderPrivate(folder.string() + "/");

  EXPECT_NE(said.find(folder.string()), std::string::npos) << said;
  EXPECT_NE(said.find("3 of its files"), std::string::npos) << said;
  EXPECT_EQ(ModeOf(folder), 0700u);
  for (const Entry& file : files) EXPECT_EQ(ModeOf(folder / file.Name), file.After) << file.Name;
  EXPECT_EQ(ModeOf(outside), 0644u);
  EXPECT_EQ(MakeFolderPrivate(folder), "") << "said once";
}

TEST(MakeFolderPrivate, LeavesSharedAndOtherUsersEntriesAlone) {
  TempFolder temp;
  const fs::path shared = temp / "shared";
  fs::create_directory(shared);
  ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
  temp.WriteText("shared/file", "x");
  ASSERT_EQ(::chmod((shared / "file").c_str(), 0644), 0);

  EXPECT_EQ(MakeFolderPrivate(shared), "");
  EXPECT_EQ(ModeOf(shared), 01777u);
  EXPECT_EQ(ModeOf(shared / "file"), 0644u);
  EXPECT_EQ(MakeFolderPrivate(temp / "missing"), "");

  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give a file to another user";
  const fs::path folder = temp / "r36plus";
  fs::create_directory(folder);
  ASSERT_EQ(::chmod(folder.c_str(), 0700), 0);
  temp.WriteText("r36plus/theirs", "x");
  ASSERT_EQ(::chmod((folder / "theirs").c_str(), 0644), 0);
  ASSERT_EQ(::chown((folder / "theirs").c_str(), 12345, 12345), 0);
  EXPECT_EQ(MakeFolderPrivate(folder), "");
  EXPECT_EQ(ModeOf(folder / "theirs"), 0644u);
}

}  // namespace
}  // namespace r36
