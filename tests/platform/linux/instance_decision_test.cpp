/*
 * Tests how DecideInstance handles each kind of start: nothing running, a forked
 * InstanceChildServer holding the instance with a chosen close behaviour, a socket path too long
 * to check, and a folder not private to the user. Each table row gives the command words, the wait
 * timeout, the decision, the request the child must report and the exact debug text.
 * ExpectAfterwards then checks who holds the instance, or how the child ended. The child is made
 * before the SingleInstance under test, so it already holds the lock when the decision runs.
 */
#include "platform/linux/instance_decision.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <csignal>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/linux/instance_child_server.h"
#include "platform/linux/instance_request.h"
#include "support/temp_folder.h"

namespace r36 {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::InstanceChildServer;
using test::TempFolder;

// Debug line expected when the wait sees the other process end in time; every row using it also
// expects the child to have exited with status 0.
const std::string ENDED = "KivWindow_IsProcessExist---return WAIT_OBJECT_0\n";
// Debug line expected when the wait times out; the rows using it expect the child to have died of
// SIGKILL afterwards.
const std::string KILLED = "KivWindow_IsProcessExist---return WAIT_TIMEOUT\n";
// {folder} stands for the instance's folder.
const std::string NONE_RUNNING =
    "r36plus: no r36plus is running to end (no instance answers at "
    "{folder}/instance.sock: " +
    std::string(std::strerror(ENOENT)) + ")\n";
// Printed before ENDED when the child answers a close with the firmware-update reply; that row
// passes SHORT_TIMEOUT yet expects ENDED, so after this reply the wait must outlast 300 ms while
// the child takes its second.
const std::string AFTER_UPDATE = "r36plus: the running r36plus finishes a firmware update first; waiting for it\n";

// Plenty for a child that ends at once; the wait returns as soon as it has.
constexpr std::chrono::milliseconds GENEROUS_TIMEOUT = 20s;
// Short, for a child that never ends by itself.
constexpr std::chrono::milliseconds SHORT_TIMEOUT = 300ms;

enum class Running { NONE, EXITS_ON_CLOSE, IGNORES_CLOSE, FINISHES_UPDATE, HANGS };

// NONE and IGNORES_CLOSE both fall to Ignore; NONE never gets here, because no child is made for
// it.
InstanceChildServer::OnClose ChildBehaviour(Running running) {
  switch (running) {
    case Running::EXITS_ON_CLOSE:
      return InstanceChildServer::OnClose::Exit;
    case Running::FINISHES_UPDATE:
      return InstanceChildServer::OnClose::FinishUpdate;
    case Running::HANGS:
      return InstanceChildServer::OnClose::Hang;
    default:
      return InstanceChildServer::OnClose::Ignore;
  }
}
enum class Afterwards { THIS_RUNS, NOTHING_RUNS, OTHER_STILL_RUNS, OTHER_EXITED, OTHER_KILLED };

// One start: Words go to ParseCommandLine, Heard is what the child must report (nullopt for
// nothing), and Debug is the exact text written, with {folder} replaced.
struct DecisionCase {
  const char* Name;
  std::vector<std::string_view> Words;
  Running Other;
  std::chrono::milliseconds WaitTimeout;
  InstanceDecision Expected;
  std::optional<InstanceRequest> Heard;
  std::string Debug;
  Afterwards After;
};

// A plain start sends SHOW, Destroy sends CLOSE, and Destroy together with DestroyDelete sends
// CLOSE_DELETE.
const InstanceRequest SHOW{MSG_SHOW_REQUEST, REQUEST_NORMAL};
const InstanceRequest CLOSE{MSG_CLOSE_REQUEST, REQUEST_NORMAL};
const InstanceRequest CLOSE_DELETE{MSG_CLOSE_REQUEST, REQUEST_DELETE};

// `other` is null in the Running::NONE rows, and those use only THIS_RUNS or NOTHING_RUNS; the
// OTHER_ cases dereference it.
void ExpectAfterwards(const DecisionCase& c, SingleInstance& instance, InstanceChildServer* other) {
  switch (c.After) {
    case Afterwards::THIS_RUNS: {
      EXPECT_GE(instance.ListenFd(), 0) << c.Name;
      // A second SingleInstance on the same folder must find this one running, which shows the
      // decision kept the lock.
      SingleInstance later(instance.Folder());
      const Result<AcquireOutcome> outcome = later.Acquire();
      ASSERT_TRUE(outcome) << c.Name;
      EXPECT_EQ(outcome.Value(), AcquireOutcome::ANOTHER_RUNS) << c.Name;
      break;
    }
    case Afterwards::NOTHING_RUNS: {
      EXPECT_EQ(instance.ListenFd(), -1) << c.Name;
      // A failed start leaves neither a listening socket nor its file, and a fresh Acquire becomes
      // the first instance.
      EXPECT_FALSE(fs::exists(instance.Folder() / "instance.sock")) << c.Name;
      SingleInstance later(instance.Folder());
      const Result<AcquireOutcome> outcome = later.Acquire();
      ASSERT_TRUE(outcome) << c.Name;
      EXPECT_EQ(outcome.Value(), AcquireOutcome::FIRST_INSTANCE) << c.Name;
      break;
    }
    case Afterwards::OTHER_STILL_RUNS: {
      int status = 0;
      // With WNOHANG, 0 means the child exists and has not changed state; it is reaped later by
      // the child server's destructor.
      EXPECT_EQ(::waitpid(other->Pid(), &status, WNOHANG), 0) << c.Name;
      break;
    }
    case Afterwards::OTHER_EXITED: {
      const int status = other->Reap();
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.Name;
      break;
    }
    case Afterwards::OTHER_KILLED: {
      const int status = other->Reap();
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << c.Name;
      break;
    }
  }
}

TEST(DecideInstance, StartsWithAndWithoutARunningInstance) {
  // clang-format off
  const std::vector<DecisionCase> cases = {
      {"plain start, none running", {}, Running::NONE, SHORT_TIMEOUT, InstanceDecision::RUN, std::nullopt, "",
       Afterwards::THIS_RUNS},
      {"plain start, one running", {"Hide"}, Running::IGNORES_CLOSE, SHORT_TIMEOUT, InstanceDecision::QUIT, SHOW, "",
       Afterwards::OTHER_STILL_RUNS},
      {"DestroyDelete alone, none running", {"DestroyDelete"}, Running::NONE, SHORT_TIMEOUT, InstanceDecision::RUN,
       std::nullopt, "", Afterwards::THIS_RUNS},
      {"DestroyDelete alone, one running", {"DestroyDelete"}, Running::IGNORES_CLOSE, SHORT_TIMEOUT,
       InstanceDecision::QUIT, SHOW, "", Afterwards::OTHER_STILL_RUNS},
      {"Destroy, none running", {"Destroy"}, Running::NONE, SHORT_TIMEOUT, InstanceDecision::FAILED, std::nullopt,
       NONE_RUNNING, Afterwards::NOTHING_RUNS},
      {"Destroy, one running that ends", {"Destroy"}, Running::EXITS_ON_CLOSE, GENEROUS_TIMEOUT, InstanceDecision::QUIT,
       CLOSE, ENDED, Afterwards::OTHER_EXITED},
      {"Destroy DestroyDelete, one running that ends", {"DestroyDelete", "Destroy"}, Running::EXITS_ON_CLOSE,
       GENEROUS_TIMEOUT, InstanceDecision::QUIT, CLOSE_DELETE, ENDED, Afterwards::OTHER_EXITED},
      {"Destroy, one running that does not end", {"Destroy"}, Running::IGNORES_CLOSE, SHORT_TIMEOUT,
       InstanceDecision::QUIT, CLOSE, KILLED, Afterwards::OTHER_KILLED},
      {"Destroy, one running that finishes a firmware update first", {"Destroy"}, Running::FINISHES_UPDATE,
       SHORT_TIMEOUT, InstanceDecision::QUIT, CLOSE, AFTER_UPDATE + ENDED, Afterwards::OTHER_EXITED},
      {"Destroy, one running that does not answer at all", {"Destroy"}, Running::HANGS, SHORT_TIMEOUT,
       InstanceDecision::QUIT, std::nullopt, KILLED, Afterwards::OTHER_KILLED},
  };
  // clang-format on
  for (const DecisionCase& c : cases) {
    TempFolder temp;
    const fs::path folder = temp / "r36plus";
    std::unique_ptr<InstanceChildServer> other;
    if (c.Other != Running::NONE) {
      // The child starts before the instance under test, so it already holds the lock and listens
      // when DecideInstance runs.
      other = std::make_unique<InstanceChildServer>(folder, ChildBehaviour(c.Other));
      ASSERT_TRUE(other->Ready()) << c.Name;
    }
    SingleInstance instance(folder);
    std::ostringstream debug;

    EXPECT_EQ(DecideInstance(instance, ParseCommandLine(c.Words), debug, c.WaitTimeout), c.Expected) << c.Name;
    std::string expectedDebug = c.Debug;
    // Only the first {folder} is replaced, which is enough because NONE_RUNNING holds one.
    if (const auto at = expectedDebug.find("{folder}"); at != std::string::npos)
      expectedDebug.replace(at, std::string_view("{folder}").size(), folder.string());
    EXPECT_EQ(debug.str(), expectedDebug) << c.Name;
    if (other) {
      // NextRequest gives up after a few seconds, so the row expecting nullopt (the hanging child)
      // costs that wait.
      EXPECT_EQ(other->NextRequest(), c.Heard) << c.Name;
    }
    ExpectAfterwards(c, instance, other.get());
  }
}

// A path that overflows a Unix socket address leaves the single-instance rule uncheckable; the
// start then runs anyway and the debug text names the cause.
TEST(DecideInstance, RunsWhenTheRuleCannotBeChecked) {
  TempFolder temp;
  // A private folder whose socket path is longer than a socket address holds.
  const fs::path folder = temp / std::string(120, 'f');
  SingleInstance instance(folder);
  std::ostringstream debug;

  EXPECT_EQ(DecideInstance(instance, ParseCommandLine({}), debug), InstanceDecision::RUN);
  EXPECT_NE(debug.str().find("socket path too long"), std::string::npos) << debug.str();
}

// Where another user made the folder first (or can enter it), that user could start an
// instance on this user's configuration; starts neither run nor report a Destroy done.
TEST(DecideInstance, RefusesAFolderThatIsNotThisUsersAlone) {
  struct FolderCase {
    const char* Name;
    std::function<void(const fs::path&)> Prepare;
    const char* Why;
  };
  std::vector<FolderCase> cases = {
      {"open to others",
       [](const fs::path& f) {
         fs::create_directory(f);
         ::chmod(f.c_str(), 0777);
       },
       "is accessible by other users"},
      {"a file", [](const fs::path& f) { std::ofstream(f) << "x"; }, "is not a folder"},
  };
  // Only root can give a folder another owner, so that case joins the table only when running as
  // root.
  if (::geteuid() == 0)
    cases.push_back({"of another user",
                     [](const fs::path& f) {
                       fs::create_directory(f);
                       if (::chown(f.c_str(), 12345, 12345) != 0) ADD_FAILURE() << "chown " << f;
                     },
                     "belongs to another user"});
  for (const FolderCase& c : cases) {
    // Each folder is tried with a plain start and with Destroy; both must fail and leave no
    // listening socket.
    for (const std::vector<std::string_view>& words : {std::vector<std::string_view>{}, {"Destroy"}}) {
      TempFolder temp;
      const fs::path folder = temp / "r36plus";
      c.Prepare(folder);
      SingleInstance instance(folder);
      std::ostringstream debug;

      EXPECT_EQ(DecideInstance(instance, ParseCommandLine(words), debug, SHORT_TIMEOUT), InstanceDecision::FAILED)
          << c.Name;
      const std::string said = debug.str();
      // The message names the folder followed by the reason, and tells the user to set
      // XDG_RUNTIME_DIR.
      EXPECT_NE(said.find(folder.string() + " " + c.Why), std::string::npos) << c.Name << ": " << said;
      EXPECT_NE(said.find("set XDG_RUNTIME_DIR"), std::string::npos) << c.Name << ": " << said;
      EXPECT_EQ(instance.ListenFd(), -1) << c.Name;
    }
  }
}

TEST(WaitForProcessEnd, ReportsAProcessThatCannotBeOpened) {
  // No process can have this pid: it lies above the largest pid_max the kernel allows.
  const ProcessHandle process = ProcessHandle::Open(INT_MAX);
  std::ostringstream debug;

  // A process that cannot be opened makes the wait report FAILED, writing WAIT_FAIL and then the
  // text of ESRCH, rather than ENDED or KILLED.
  EXPECT_EQ(WaitForProcessEnd(process, SHORT_TIMEOUT, debug), ProcessWaitOutcome::FAILED);
  EXPECT_EQ(debug.str(), "KivWindow_IsProcessExist---return WAIT_FAIL\n" + std::string(std::strerror(ESRCH)) + "\n");
}

}  // namespace
}  // namespace r36
