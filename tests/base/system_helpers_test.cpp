/*
 * Tests the system helpers, which are run from the base_tests executable. They cover the program's
 * own folder, the temporary folder taken from TMPDIR, the version text (given only for this
 * program) and StreamSize, which must leave the stream position where it was.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "base/system_helpers.h"
#include "support/temp_folder.h"

namespace r36 {
namespace {

TEST(SystemHelpers, ProgramFolderIsTheTestExecutablesFolder) {
  const std::string folder = GetProgramFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder.back(), '/');
  // The helper returns a folder ending in '/', so the executable's name can be appended directly.
  EXPECT_TRUE(std::filesystem::exists(folder + "base_tests"));
}

TEST(SystemHelpers, TempFolderFollowsTmpdirAndEndsWithSlash) {
  test::TempFolder folder;
  // The value is copied into restore before setenv, because setenv may invalidate the pointer that
  // getenv returned.
  const char* saved = std::getenv("TMPDIR");
  const std::string restore = saved ? saved : "";
  ::setenv("TMPDIR", folder.Path().c_str(), 1);
  EXPECT_EQ(GetTempFolder(), folder.Path().string() + "/");
  ::setenv("TMPDIR", (folder.Path() / "missing").c_str(), 1);
  // A TMPDIR naming a missing folder gives an empty string.
  EXPECT_EQ(GetTempFolder(), "");
  if (saved)
    ::setenv("TMPDIR", restore.c_str(), 1);
  else
    ::unsetenv("TMPDIR");
}

TEST(SystemHelpers, FileVersionIsTheCompiledVersionForThisProgramOnly) {
  // With no argument the helper reports this program, which must match the compiled-in
  // R36_VERSION_TEXT. Any other file, or a missing one, gives an empty string.
  EXPECT_EQ(GetFileVersionText(), R36_VERSION_TEXT);
  EXPECT_EQ(GetFileVersionText(GetProgramFolder() + "base_tests"), R36_VERSION_TEXT);
  EXPECT_EQ(GetFileVersionText("/bin/sh"), "");
  EXPECT_EQ(GetFileVersionText("/no/such/file"), "");
}

TEST(SystemHelpers, StreamSizeKeepsThePosition) {
  test::TempFolder folder;
  folder.WriteText("f.bin", std::string(11789, 'x'));
  std::FILE* f = std::fopen((folder / "f.bin").c_str(), "rb");
  ASSERT_NE(f, nullptr);
  // The stream is moved to position 100 first, so the test can check that StreamSize puts it back.
  std::fseek(f, 100, SEEK_SET);
  EXPECT_EQ(StreamSize(f), 11789);
  EXPECT_EQ(std::ftell(f), 100);
  std::fclose(f);
  // A null stream gives -1.
  EXPECT_EQ(StreamSize(nullptr), -1);
}

}  // namespace
}  // namespace r36
