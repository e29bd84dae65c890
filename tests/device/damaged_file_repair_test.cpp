// Every stored file the program repairs keeps the damaged bytes beside the repaired file,
// never over an earlier copy, and the message names the file and the copy.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "base/damaged_copy.h"
#include "device/light_sync_settings.h"
#include "device/profile_store.h"
#include "macro/macro_files.h"
#include "support/temp_folder.h"

namespace r36 {
namespace {

namespace fs = std::filesystem;
using test::ReadFileText;
using test::TempFolder;

// Copies each element into a char, so a container of byte values turns into a string of the same
// length that compares with file text.
template <class Bytes>
std::string AsText(const Bytes& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

// One kind of stored file: its name, a valid image with content of its own, and the load
// that repairs it, answering what the user is told (empty: nothing).
struct StoredKind {
  const char* Name;
  std::string FileName;
  std::function<std::string()> ValidImage;
  std::function<std::string(const fs::path& folder)> Load;
};

// Each call builds new lambdas. Every image is edited away from its defaults, so a copy of the
// damaged bytes cannot be mistaken for the defaults written back by the repair.
std::vector<StoredKind> Kinds() {
  return {
      {"Profile", "Default2.R36",
       [] {
         ProfileData profile = ProfileData::Default(1);
         profile.SetName(u"Racing");
         profile.SealChecksum();
         return AsText(profile.Bytes);
       },
       [](const fs::path& folder) {
         ProfileStore store(folder);
         // The repair text is collected by the store during loading and only handed out by
         // TakeRepairs.
         store.LoadProfiles(1);
         return store.TakeRepairs();
       }},
      {"LightSync", LIGHT_SYNC_FILE,
       [] {
         LightSyncSettings settings = DefaultLightSyncSettings();
         settings.SetEffect(3);
         settings.SealChecksum();
         return AsText(settings.Bytes);
       },
       [](const fs::path& folder) {
         const LightSyncLoad load = LoadLightSync(folder);
         // A successful repair status means nothing is told, which the test sees as an empty
         // string.
         return load.Repair.Ok() ? std::string() : load.Repair.ErrorText();
       }},
      {"MacroStore", MACRO_STORE_FILE,
       [] {
         MacroStore store;
         store.SetCount(1);
         return AsText(MacroStoreImage(store));
       },
       [](const fs::path& folder) {
         MacroStore store;
         const Status loaded = LoadStore(folder, store);
         return loaded.Ok() ? std::string() : loaded.ErrorText();
       }},
  };
}

enum class Damage { CUT_SHORT, WRONG_CHECKSUM, FIFO };

struct RepairCase {
  StoredKind Kind;
  Damage How;
  std::string CaseName;
};

// Three kinds times three kinds of damage give nine cases, each named by kind and damage, e.g.
// "ProfileCutShort".
std::vector<RepairCase> Cases() {
  std::vector<RepairCase> cases;
  for (const StoredKind& kind : Kinds())
    for (const auto& [how, name] :
         {std::pair{Damage::CUT_SHORT, "CutShort"}, std::pair{Damage::WRONG_CHECKSUM, "WrongChecksum"},
          std::pair{Damage::FIFO, "Fifo"}})
      cases.push_back({kind, how, std::string(kind.Name) + name});
  return cases;
}

// Puts the damaged file in place; answers its bytes (empty for a FIFO).
std::string Damaged(const RepairCase& c, const fs::path& path) {
  std::string bytes = c.Kind.ValidImage();
  if (c.How == Damage::FIFO) {
    // A named pipe takes the file's place. A failure is recorded but the test goes on, so the
    // checks that follow show what the loader did.
    if (::mkfifo(path.c_str(), 0600) != 0) ADD_FAILURE() << "mkfifo " << path;
    return {};
  }
  // Halving the length, e.g. from 100 bytes to 50, leaves a file too short to hold a whole image.
  if (c.How == Damage::CUT_SHORT) bytes.resize(bytes.size() / 2);
  // XOR with a nonzero mask always changes the middle byte, so the size stays right and only the
  // content check can catch it.
  if (c.How == Damage::WRONG_CHECKSUM) bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 0x5A);
  // The temporary stream is closed at the end of this statement, so the whole file is on disk
  // before the loader reads it.
  std::ofstream(path, std::ios::binary) << bytes;
  return bytes;
}

class DamagedFileRepairTest : public ::testing::TestWithParam<RepairCase> {};

TEST_P(DamagedFileRepairTest, KeepsTheBytesBesideAnEarlierCopyAndSaysWhere) {
  const RepairCase& c = GetParam();
  TempFolder config;
  const fs::path path = config / c.Kind.FileName;
  const fs::path earlier = config / (c.Kind.FileName + ".damaged");
  // A ".damaged" file already exists, so the repair has to pick the next free name, ".damaged.2",
  // and leave this one alone.
  std::ofstream(earlier, std::ios::binary) << "an earlier copy";
  const std::string bytes = Damaged(c, path);

  const std::string message = c.Kind.Load(config.Path());

  EXPECT_NE(message.find(path.string()), std::string::npos) << message;
  EXPECT_NE(message.find("kept as " + c.Kind.FileName + ".damaged.2"), std::string::npos) << message;
  EXPECT_EQ(ReadFileText(earlier), "an earlier copy");
  const fs::path copy = config / (c.Kind.FileName + ".damaged.2");
  // A FIFO is only checked by its type, because opening it for reading would wait for a writer.
  if (c.How == Damage::FIFO)
    EXPECT_TRUE(fs::is_fifo(copy));
  else
    EXPECT_EQ(ReadFileText(copy), bytes);
  EXPECT_TRUE(fs::is_regular_file(path)) << "a valid file in its place";
  // After the repair the file is valid, so loading it again must produce no message.
  EXPECT_EQ(c.Kind.Load(config.Path()), "") << "the repair is told once";
}

INSTANTIATE_TEST_SUITE_P(StoredFiles, DamagedFileRepairTest, ::testing::ValuesIn(Cases()),
                         [](const auto& caseInfo) { return caseInfo.param.CaseName; });

TEST(DamagedFileRepair, AMissingFileIsNoRepair) {
  for (const StoredKind& kind : Kinds()) {
    TempFolder config;
    EXPECT_EQ(kind.Load(config.Path()), "") << kind.Name;
    // A missing file is not counted as damage. The loader still writes a regular file, and nothing
    // is moved aside.
    EXPECT_TRUE(fs::is_regular_file(config / kind.FileName)) << kind.Name;
    EXPECT_FALSE(fs::exists(config / (kind.FileName + ".damaged"))) << kind.Name;
  }
}

TEST(DamagedFileRepair, TheFirstCopyIsNamedDamagedAndAMissingFileCannotBeKept) {
  TempFolder config;
  std::ofstream(config / "a.bin", std::ios::binary) << "bytes";
  // With no earlier copy, the first name chosen is the plain ".damaged" suffix. The file is moved
  // rather than copied, so the original path is gone.
  const auto kept = KeepDamagedCopy(config / "a.bin");
  ASSERT_TRUE(kept.Ok()) << kept.ErrorText();
  EXPECT_EQ(kept.Value(), config / "a.bin.damaged");
  EXPECT_EQ(ReadFileText(kept.Value()), "bytes");
  EXPECT_FALSE(fs::exists(config / "a.bin"));

  // Keeping a copy of a file that no longer exists fails, and the error still names the file.
  const auto gone = KeepDamagedCopy(config / "a.bin");
  ASSERT_FALSE(gone.Ok());
  EXPECT_NE(gone.ErrorText().find("a.bin"), std::string::npos) << gone.ErrorText();
  // RepairMessage joins the cause, the failed keep's error text and the replacement with "; ", so
  // the user learns that no copy was kept.
  EXPECT_EQ(RepairMessage("a.bin is broken", gone, "the defaults"),
            "a.bin is broken; " + gone.ErrorText() + "; replaced by the defaults");
}

}  // namespace
}  // namespace r36
