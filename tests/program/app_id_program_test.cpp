/*
 * Builds a temporary tree of desktop entries and executables and checks, one case at a time, which
 * program ProgramOfAppId finds for an app id. Each case gets a fresh fixture, so no case depends
 * on another, and the expected path is the case's Program placed under the fixture's folder.
 */
#include "program/app_id_program.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "support/temp_folder.h"

namespace r36 {
namespace {

// Two data folders (the user's first), a Flatpak export folder and a bin folder on the
// search path, holding the entries and programs that the cases below ask about.
class AppIdFixture {
 public:
  // Creates the programs first and the entries after them; the data folders are listed with "user"
  // before "system", and the UserEntryWins case expects the user's "game" entry to beat the system
  // one.
  AppIdFixture() {
    // "my app" holds a blank for the quoted Exec case, and "plain" has no entry, so it can only be
    // found on SearchPath.
    for (const char* program : {"editor", "tool", "game", "game-user", "term-a", "term-b", "my app", "plain"})
      Executable("bin/" + std::string(program));
    // Outside bin and so not on SearchPath: the viewer case can only reach it through the absolute
    // path in its Exec line.
    Executable("opt/viewer-bin");
    Executable("flatpak/exports/bin/org.flat.App");
    Entry("user", "game", "Exec=game-user\n");
    Entry("user", "hidden", "Hidden=true\n");
    Entry("system", "game", "Exec=game\n");
    Entry("system", "hidden", "Exec=editor\n");
    Entry("system", "org.example.Editor", "StartupWMClass=editor-main\nExec=editor %F\n");
    // The Exec line carries arguments and a %u field code after the path, yet the expected result
    // is the bare program.
    Entry("system", "viewer", "Exec=" + (temp / "opt/viewer-bin").string() + " --new-window %u\n");
    Entry("system", "tool", "Exec=env LANG=C GDK_BACKEND=x11 tool --flag\n");
    Entry("system", "spaced", "Exec=\"" + (temp / "bin/my app").string() + "\" %u\n");
    Entry("system", "term", "Exec=term-a\n");
    // The subfolder makes the id "kde-other", and its StartupWMClass "term" is expected to win
    // over term.desktop, whose Exec names term-a.
    Entry("system", "kde/other", "StartupWMClass=term\nExec=term-b\n");
    // The StartupWMClass here sits in an action group, and the OnlyTheMainGroup case expects
    // "action" to find nothing.
    Entry("system", "other-group", "[Desktop Action new]\nStartupWMClass=action\nExec=editor\n");
    Entry("flatpak/exports/share", "flat-app",
          "Exec=/usr/bin/flatpak run --branch=stable --command=app org.flat.App @@u %U @@\n");
    search.DataFolders = {temp / "user", temp / "system", temp / "flatpak/exports/share"};
    // Only bin is on the search path, not opt or the Flatpak export folder.
    search.SearchPath = (temp / "bin").string();
  }

  test::TempFolder temp;
  ProgramSearch search;

 private:
  // Writes a small shell script and gives it mode 0755; its parent folders are created first.
  void Executable(const std::string& name) {
    std::filesystem::create_directories((temp / name).parent_path());
    temp.WriteText(name, "#!/bin/sh\n");
    ::chmod((temp / name).c_str(), 0755);
  }
  // Every entry gets the same header group and Name key before the given keys; an id with a "/"
  // ends up in a subfolder of applications.
  void Entry(const std::string& dataFolder, const std::string& id, const std::string& keys) {
    const std::string name = dataFolder + "/applications/" + id + ".desktop";
    std::filesystem::create_directories((temp / name).parent_path());
    temp.WriteText(name, "[Desktop Entry]\nName=x\n" + keys);
  }
};

struct AppIdCase {
  const char* Name;
  const char* AppId;
  const char* Program;  // below the fixture's folder; empty for none
};

class ProgramOfAppIdTest : public testing::TestWithParam<AppIdCase> {};

TEST_P(ProgramOfAppIdTest, FindsTheProgramThroughDesktopEntries) {
  const AppIdFixture fixture;
  const AppIdCase& c = GetParam();
  // An empty Program means the lookup must answer an empty string; otherwise the expected answer
  // is an absolute path under the fixture's folder.
  const std::string expected = *c.Program ? (fixture.temp / c.Program).string() : "";
  EXPECT_EQ(ProgramOfAppId(c.AppId, fixture.search), expected);
}

INSTANTIATE_TEST_SUITE_P(
    AppId, ProgramOfAppIdTest,
    testing::Values(AppIdCase{"StartupWmClassIgnoringCase", "Editor-Main", "bin/editor"},
                    AppIdCase{"FileNameWithArguments", "viewer", "opt/viewer-bin"},
                    AppIdCase{"EnvAndItsVariablesSkipped", "tool", "bin/tool"},
                    AppIdCase{"QuotedProgramWithBlank", "spaced", "bin/my app"},
                    AppIdCase{"ClassBeforeFileName", "term", "bin/term-b"},
                    AppIdCase{"SubfolderMakesTheId", "kde-other", "bin/term-b"},
                    AppIdCase{"UserEntryWins", "game", "bin/game-user"}, AppIdCase{"HiddenByTheUser", "hidden", ""},
                    AppIdCase{"OnlyTheMainGroup", "action", ""},
                    AppIdCase{"FlatpakRunsTheId", "org.flat.App", "flatpak/exports/bin/org.flat.App"},
                    AppIdCase{"NoEntryCommandOnPath", "plain", "bin/plain"}, AppIdCase{"Unknown", "nothing", ""},
                    AppIdCase{"Empty", "", ""}),
    [](const auto& param) { return std::string(param.param.Name); });

}  // namespace
}  // namespace r36
