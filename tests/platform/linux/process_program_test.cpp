/*
 * Checks how a process's program is found. InterpreterOf turns an executable's file name into an
 * interpreter family, ScriptOfArguments picks the script out of that interpreter's arguments, and
 * ProgramOfProcess applies both to a live process. The Child helper forks into its own process
 * group and changes into a folder, so relative script names resolve there. It then execs the
 * arguments and returns only once the exec has happened, so the process already runs its program
 * when it is inspected.
 */
#include "platform/linux/process_program.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace r36 {
namespace {

namespace fs = std::filesystem;

// Version suffixes are dropped and shell and node aliases fold into one family; names with other
// suffixes such as -config or -esr, or a bare version, give empty.
TEST(InterpreterOf, NamesTheFamilyWithoutTheVersion) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"python3.11", "python"}, {"python3", "python"}, {"perl5.36.0", "perl"}, {"ruby3.1", "ruby"}, {"bash", "sh"},
      {"dash", "sh"},           {"nodejs", "node"},    {"lua5.4", "lua"},      {"sleep", ""},       {"firefox-esr", ""},
      {"python3-config", ""},   {"3.11", ""},
  };
  for (const auto& [fileName, family] : cases) EXPECT_EQ(InterpreterOf(fileName), family) << fileName;
}

struct ScriptCase {
  std::string Family;
  std::vector<std::string> Arguments;
  std::string Script;
};

// Options and the values they take are skipped. Inline code (-c, -e, --eval, -p), python's -m,
// standard input (-s, -) and the unknown tcl give empty, while -- makes the next word the script
// even when it starts with a dash.
TEST(ScriptOfArguments, TakesTheFirstArgumentPastTheOptions) {
  const std::vector<ScriptCase> cases = {
      {"sh", {"game.sh", "-x"}, "game.sh"},
      {"sh", {"-e", "game.sh"}, "game.sh"},
      {"sh", {"-o", "errexit", "+o", "posix", "game.sh"}, "game.sh"},
      {"sh", {"--rcfile", "rc", "--norc", "game.sh"}, "game.sh"},
      {"sh", {"-c", "game.sh"}, ""},
      {"sh", {"-ec", "game.sh"}, ""},
      {"sh", {"-s", "game.sh"}, ""},
      {"sh", {}, ""},
      {"python", {"-u", "-W", "ignore", "game.py", "-v"}, "game.py"},
      {"python", {"-Wignore", "-X", "dev", "game.py"}, "game.py"},
      {"python", {"--check-hash-based-pycs", "always", "game.py"}, "game.py"},
      {"python", {"-m", "game"}, ""},
      {"python", {"-Bc", "import game"}, ""},
      {"python", {"-", "game.py"}, ""},
      {"python", {"-u", "--", "-game.py"}, "-game.py"},
      {"perl", {"-Ilib", "-w", "game.pl"}, "game.pl"},
      {"perl", {"-Mstrict", "-e", "1", "game.pl"}, ""},
      {"ruby", {"-I", "lib", "-rjson", "game.rb"}, "game.rb"},
      {"ruby", {"-e", "1"}, ""},
      {"node", {"--require", "hook", "--inspect=9229", "game.js"}, "game.js"},
      {"node", {"--eval=1", "game.js"}, ""},
      {"node", {"-r", "hook", "-p", "1"}, ""},
      {"lua", {"-l", "module", "game.lua"}, "game.lua"},
      {"gjs", {"-I", "/usr/share/game", "-m", "main.js"}, "main.js"},
      {"tcl", {"game.tcl"}, ""},
  };
  for (const ScriptCase& c : cases) {
    std::string line = c.Family;
    for (const std::string& argument : c.Arguments) line += " " + argument;
    EXPECT_EQ(ScriptOfArguments(c.Family, c.Arguments), c.Script) << line;
  }
}

// A child process in a group of its own (so that a script's own children end with it),
// known to have replaced itself with `arguments` once started.
class Child {
 public:
  Child(const std::vector<std::string>& arguments, const fs::path& folder) {
    int pipeFds[2];
    // The read end also reaches end of file when the child exits after a failed chdir or exec, so
    // the constructor does not block for good.
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) std::abort();
    pid_ = ::fork();
    if (pid_ == 0) {
      ::setpgid(0, 0);
      // Exit codes 126 and 127 mark a failed chdir and a failed exec.
      if (::chdir(folder.c_str()) != 0) ::_exit(126);
      std::vector<char*> argv;
      for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
      argv.push_back(nullptr);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    ::close(pipeFds[1]);
    // The write end closes on exec: reading returns at once the child runs the program.
    char byte = 0;
    (void)::read(pipeFds[0], &byte, 1);
    ::close(pipeFds[0]);
  }
  // Kills the whole group first so a script's children die too, then the child itself, and reaps
  // it so no zombie outlives the case.
  ~Child() {
    ::kill(-pid_, SIGKILL);
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  int Pid() const { return pid_; }

 private:
  int pid_ = -1;
};

TEST(ProgramOfProcess, IsTheScriptAnInterpreterRunsElseTheExecutable) {
  test::TempFolder folder;
  fs::copy_file("/bin/sleep", folder / "game");
  folder.WriteText("game.sh", "sleep 30\n");
  folder.WriteText("started", "#!/bin/sh -e\nsleep 30\n");
  ::chmod((folder / "started").c_str(), 0755);
  // sh -c with no script file reports the shell itself, compared in canonical form because /bin/sh
  // may be a link.
  const std::string shell = fs::canonical("/bin/sh").string();

  struct Case {
    std::vector<std::string> Arguments;
    std::string Program;
  };
  // A copied sleep is reported as itself, a script given to /bin/sh is resolved against the
  // child's folder, and a shebang script is reported by its own path.
  const std::vector<Case> cases = {
      {{(folder / "game").string(), "30"}, (folder / "game").string()},
      {{"/bin/sh", "-e", "game.sh"}, (folder / "game.sh").string()},
      {{(folder / "started").string()}, (folder / "started").string()},
      {{"/bin/sh", "-c", "sleep 30; :"}, shell},
  };
  for (const Case& c : cases) {
    const Child child(c.Arguments, folder.Path());
    EXPECT_EQ(ProgramOfProcess(child.Pid()), c.Program) << c.Arguments.back();
  }
}

TEST(ProgramOfProcess, IsEmptyWithoutAProcess) {
  test::TempFolder folder;
  int endedPid = 0;
  {
    // /bin/true ends at once and the destructor reaps it, so afterwards its pid names no child of
    // this test.
    const Child child({"/bin/true"}, folder.Path());
    endedPid = child.Pid();
  }
  EXPECT_EQ(ProgramOfProcess(endedPid), "");
  // 0 and -1 never name a single process and give empty.
  EXPECT_EQ(ProgramOfProcess(0), "");
  EXPECT_EQ(ProgramOfProcess(-1), "");
}

}  // namespace
}  // namespace r36
