/*
 * Checks which skins and configuration folders are chosen from a fixed program folder, a fixed
 * data folder, a stubbed environment and a stubbed set of existing directories. Each FolderCase
 * gives the variables and directories and the two folders expected. Further tests check the system
 * environment and how the data folder follows the program folder.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/folders.h"

namespace r36 {
namespace {

// One row: the environment variables, the directories that exist, and the expected skins and
// configuration folders.
struct FolderCase {
  const char* Name;
  std::map<std::string, std::string> Env;
  std::set<std::string> Directories;
  std::string Skins;
  std::string Config;
};

// The lambdas capture copies of the case's map and set, so the environment stays usable on its
// own. An unset variable reads as nullopt, and a path exists only when it is listed exactly,
// trailing slash included.
FolderEnvironment Environment(const FolderCase& c) {
  return FolderEnvironment{
      "/opt/r36/bin/",
      "/usr/share/r36plus/",
      [env = c.Env](const char* name) -> std::optional<std::string> {
        const auto it = env.find(name);
        if (it == env.end()) return std::nullopt;
        return it->second;
      },
      [dirs = c.Directories](const std::string& path) { return dirs.count(path) > 0; },
  };
}

class FoldersTest : public testing::TestWithParam<FolderCase> {};

TEST_P(FoldersTest, FollowsThePrecedenceOfTheRules) {
  const auto env = Environment(GetParam());
  EXPECT_EQ(SkinsFolder(env), GetParam().Skins);
  EXPECT_EQ(ConfigFolder(env), GetParam().Config);
}

const std::map<std::string, std::string> HOME{{"HOME", "/home/u"}};

// Folders next to the program win when both exist; a non-empty R36PLUS_CONFIG_DIR wins even over
// such a folder; an empty value, or an XDG_CONFIG_HOME that is not absolute, counts as unset;
// without HOME the expected configuration folder is empty.
INSTANTIATE_TEST_SUITE_P(
    Cases, FoldersTest,
    testing::Values(FolderCase{"Installed", HOME, {}, "/usr/share/r36plus/skins/", "/home/u/.config/r36plus/"},
                    FolderCase{"Portable",
                               HOME,
                               {"/opt/r36/bin/skins/", "/opt/r36/bin/config/"},
                               "/opt/r36/bin/skins/",
                               "/opt/r36/bin/config/"},
                    FolderCase{"ExplicitConfigWins",
                               {{"HOME", "/home/u"}, {"R36PLUS_CONFIG_DIR", "/tmp/cfg"}},
                               {"/opt/r36/bin/config/"},
                               "/usr/share/r36plus/skins/",
                               "/tmp/cfg/"},
                    FolderCase{"EmptyExplicitIgnored",
                               {{"HOME", "/home/u"}, {"R36PLUS_CONFIG_DIR", ""}},
                               {},
                               "/usr/share/r36plus/skins/",
                               "/home/u/.config/r36plus/"},
                    FolderCase{"XdgConfigHome",
                               {{"HOME", "/home/u"}, {"XDG_CONFIG_HOME", "/x/conf/"}},
                               {},
                               "/usr/share/r36plus/skins/",
                               "/x/conf/r36plus/"},
                    FolderCase{"RelativeXdgIgnored",
                               {{"HOME", "/home/u"}, {"XDG_CONFIG_HOME", "conf"}},
                               {},
                               "/usr/share/r36plus/skins/",
                               "/home/u/.config/r36plus/"},
                    FolderCase{"NoHome", {}, {}, "/usr/share/r36plus/skins/", ""}),
    [](const auto& param) { return param.param.Name; });

TEST(Folders, SystemEnvironmentUsesTheExecutableFolder) {
  const auto env = SystemFolderEnvironment();
  EXPECT_FALSE(env.ProgramFolder.empty());
  // The folder ends in a slash, so names can be appended to it directly.
  EXPECT_EQ(env.ProgramFolder.back(), '/');
  EXPECT_EQ(env.DataFolder, DataFolderOf(env.ProgramFolder));
}

// The installed data is found from wherever the programs are, with or without the slash.
TEST(Folders, DataFolderFollowsTheProgramsPrefix) {
  // The three programs cover a trailing slash, its absence, and a "." part that does not count as
  // a level.
  for (const auto& [program, data] :
       std::vector<std::pair<std::string, std::string>>{{"/usr/bin/", "/usr/share/r36plus/"},
                                                        {"/tmp/stage/usr/bin", "/tmp/stage/usr/share/r36plus/"},
                                                        {"/opt/r36/./bin/", "/opt/r36/share/r36plus/"}})
    EXPECT_EQ(DataFolderOf(program), data) << program;
}

}  // namespace
}  // namespace r36
