// Every reader of stored files refuses a FIFO or a folder in the file's place at once,
// by name, instead of waiting for a writer that never comes.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "base/binary_file.h"
#include "base/ini_file.h"
#include "base/mapped_file.h"
#include "support/temp_folder.h"

namespace r36 {
namespace {

using test::TempFolder;
namespace fs = std::filesystem;

// The error text of reading `path`, empty when the read succeeded.
using Reader = std::function<std::string(const fs::path& path)>;

template <typename T>
std::string ErrorOf(const Result<T>& result) {
  return result ? std::string() : result.ErrorText();
}

struct ReaderCase {
  const char* Name;
  Reader Read;
};

const ReaderCase READERS[] = {
    {"ReadWholeFile", [](const fs::path& p) { return ErrorOf(ReadWholeFile(p, 1024)); }},
    {"ReadFixedFile", [](const fs::path& p) { return ErrorOf(ReadFixedFile(p, 16)); }},
    {"IniFileLoad", [](const fs::path& p) { return ErrorOf(IniFile::Load(p)); }},
    {"MappedFileOpen", [](const fs::path& p) { return ErrorOf(MappedFile::Open(p, 1024)); }},
};

enum class Kind { FIFO, FOLDER };

bool MakeInPlace(Kind kind, const fs::path& path) {
  if (kind == Kind::FIFO) return ::mkfifo(path.c_str(), 0600) == 0;
  return fs::create_directory(path);
}

class NonRegularFileTest : public testing::TestWithParam<std::tuple<ReaderCase, Kind>> {
 protected:
  // A reader that blocks on the FIFO ends the test program here instead of hanging ctest.
  void SetUp() override { ::alarm(10); }
  void TearDown() override { ::alarm(0); }
};

TEST_P(NonRegularFileTest, IsRefusedAtOnceNamingTheFile) {
  const auto& [reader, kind] = GetParam();
  TempFolder folder;
  const fs::path path = folder / "stored.bin";
  ASSERT_TRUE(MakeInPlace(kind, path));

  const std::string error = reader.Read(path);

  EXPECT_NE(error.find(path.string()), std::string::npos) << error;
  EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(Readers, NonRegularFileTest,
                         testing::Combine(testing::ValuesIn(READERS), testing::Values(Kind::FIFO, Kind::FOLDER)),
                         [](const auto& testCase) {
                           return std::string(std::get<0>(testCase.param).Name) +
                                  (std::get<1>(testCase.param) == Kind::FIFO ? "Fifo" : "Folder");
                         });

}  // namespace
}  // namespace r36
