#include "platform/linux/instance_decision.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <csignal>
#include <cstring>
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

const std::string ENDED = "KivWindow_IsProcessExist---return WAIT_OBJECT_0\n";
const std::string KILLED = "KivWindow_IsProcessExist---return WAIT_TIMEOUT\n";
const std::string AFTER_UPDATE = "r36plus: the running r36plus finishes a firmware update first; waiting for it\n";

// Plenty for a child that ends at once; the wait returns as soon as it has.
constexpr std::chrono::milliseconds GENEROUS_TIMEOUT = 20s;
// Short, for a child that never ends by itself.
constexpr std::chrono::milliseconds SHORT_TIMEOUT = 300ms;

enum class Running { NONE, EXITS_ON_CLOSE, IGNORES_CLOSE, FINISHES_UPDATE, HANGS };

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

const InstanceRequest SHOW{MSG_SHOW_REQUEST, REQUEST_NORMAL};
const InstanceRequest CLOSE{MSG_CLOSE_REQUEST, REQUEST_NORMAL};
const InstanceRequest CLOSE_DELETE{MSG_CLOSE_REQUEST, REQUEST_DELETE};

void ExpectAfterwards(const DecisionCase& c, SingleInstance& instance, InstanceChildServer* other) {
  switch (c.After) {
    case Afterwards::THIS_RUNS: {
      EXPECT_GE(instance.ListenFd(), 0) << c.Name;
      SingleInstance later(instance.Folder());
      const Result<AcquireOutcome> outcome = later.Acquire();
      ASSERT_TRUE(outcome) << c.Name;
      EXPECT_EQ(outcome.Value(), AcquireOutcome::ANOTHER_RUNS) << c.Name;
      break;
    }
    case Afterwards::NOTHING_RUNS: {
      EXPECT_EQ(instance.ListenFd(), -1) << c.Name;
      EXPECT_FALSE(fs::exists(instance.Folder() / "instance.sock")) << c.Name;
      SingleInstance later(instance.Folder());
      const Result<AcquireOutcome> outcome = later.Acquire();
      ASSERT_TRUE(outcome) << c.Name;
      EXPECT_EQ(outcome.Value(), AcquireOutcome::FIRST_INSTANCE) << c.Name;
      break;
    }
    case Afterwards::OTHER_STILL_RUNS: {
      int status = 0;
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
      {"Destroy, none running", {"Destroy"}, Running::NONE, SHORT_TIMEOUT, InstanceDecision::QUIT, std::nullopt, "",
       Afterwards::NOTHING_RUNS},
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
      other = std::make_unique<InstanceChildServer>(folder, ChildBehaviour(c.Other));
      ASSERT_TRUE(other->Ready()) << c.Name;
    }
    SingleInstance instance(folder);
    std::ostringstream debug;

    EXPECT_EQ(DecideInstance(instance, ParseCommandLine(c.Words), debug, c.WaitTimeout), c.Expected) << c.Name;
    EXPECT_EQ(debug.str(), c.Debug) << c.Name;
    if (other) {
      EXPECT_EQ(other->NextRequest(), c.Heard) << c.Name;
    }
    ExpectAfterwards(c, instance, other.get());
  }
}

TEST(DecideInstance, RunsWhenTheRuleCannotBeChecked) {
  TempFolder temp;
  const fs::path folder = temp / "r36plus";
  fs::create_directory(folder);
  ASSERT_EQ(::chmod(folder.c_str(), 0777), 0);
  SingleInstance instance(folder);
  std::ostringstream debug;

  EXPECT_EQ(DecideInstance(instance, ParseCommandLine({}), debug), InstanceDecision::RUN);
  EXPECT_NE(debug.str().find("accessible by other users"), std::string::npos) << debug.str();
}

TEST(WaitForProcessEnd, ReportsAProcessThatCannotBeOpened) {
  // No process can have this pid: it lies above the largest pid_max the kernel allows.
  const ProcessHandle process = ProcessHandle::Open(INT_MAX);
  std::ostringstream debug;

  EXPECT_EQ(WaitForProcessEnd(process, SHORT_TIMEOUT, debug), ProcessWaitOutcome::FAILED);
  EXPECT_EQ(debug.str(), "KivWindow_IsProcessExist---return WAIT_FAIL\n" + std::string(std::strerror(ESRCH)) + "\n");
}

}  // namespace
}  // namespace r36
