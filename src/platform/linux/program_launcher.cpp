#include "platform/linux/program_launcher.h"

#include <fcntl.h>
#include <linux/close_range.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "program/executable_search.h"

extern char** environ;

namespace r36 {
namespace {

// Everything the grandchild needs, prepared in the parent: after fork only
// async-signal-safe calls are allowed, as the program may run other threads.
struct ExecPlan {
  const char* File = nullptr;
  std::vector<char*> Argv;
  int MaxFd = 1024;
};

ExecPlan MakePlan(const std::string& file, std::vector<std::string>& words) {
  ExecPlan plan;
  plan.File = file.c_str();
  for (std::string& word : words) plan.Argv.push_back(word.data());
  plan.Argv.push_back(nullptr);
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
    plan.MaxFd = static_cast<int>(std::min<rlim_t>(limit.rlim_cur, 65536));
  return plan;
}

[[noreturn]] void ReportAndExit(int reportFd, int error) {
  [[maybe_unused]] const ssize_t written = ::write(reportFd, &error, sizeof error);
  ::_exit(127);
}

// Runs in the grandchild: a clean start for the program, then exec. A failure is written
// to reportFd, which closes by itself when the exec succeeds.
[[noreturn]] void ExecGrandchild(const ExecPlan& plan, int reportFd) {
  sigset_t none;
  ::sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  struct sigaction byDefault {};
  byDefault.sa_handler = SIG_DFL;
  ::sigaction(SIGPIPE, &byDefault, nullptr);

  const int devNull = ::open("/dev/null", O_RDONLY);
  if (devNull < 0 || ::dup2(devNull, STDIN_FILENO) < 0) ReportAndExit(reportFd, errno);
  if (devNull != STDIN_FILENO) ::close(devNull);
  // The program must not keep this process's descriptors open, such as a lock file.
  if (::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC) != 0) {
    for (int fd = 3; fd < plan.MaxFd; ++fd) ::fcntl(fd, F_SETFD, FD_CLOEXEC);
  }
  ::execve(plan.File, plan.Argv.data(), environ);
  ReportAndExit(reportFd, errno);
}

// Starts the plan in a grandchild in its own session; the intermediate child ends at once
// and is reaped here, so the program is never a child of this process. Answers 0 when the
// exec succeeded, else the error number.
int SpawnDetached(const ExecPlan& plan) {
  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0) return errno;
  const pid_t child = ::fork();
  if (child < 0) {
    const int error = errno;
    ::close(report[0]);
    ::close(report[1]);
    return error;
  }
  if (child == 0) {
    ::close(report[0]);
    ::setsid();
    const pid_t grandchild = ::fork();
    if (grandchild < 0) ReportAndExit(report[1], errno);
    if (grandchild == 0) ExecGrandchild(plan, report[1]);
    ::_exit(0);
  }
  ::close(report[1]);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  int error = 0;
  ssize_t got = 0;
  do {
    got = ::read(report[0], &error, sizeof error);
  } while (got < 0 && errno == EINTR);
  ::close(report[0]);
  return got == static_cast<ssize_t>(sizeof error) ? error : 0;
}

Error LaunchError(const std::string& path, const std::string& reason) {
  return Error{"Cannot open \"" + path + "\": " + reason};
}

}  // namespace

Status LaunchProgram(const std::string& path) { return LaunchProgram(path, DEFAULT_OPENER); }

Status LaunchProgram(const std::string& path, const std::string& opener) {
  if (path.empty()) return Error{"Cannot open an empty path"};
  if (path.find('\0') != std::string::npos) return LaunchError(path, "the path contains a NUL character");

  std::string file = path;
  std::vector<std::string> words{path};
  if (!IsExecutableFile(path)) {
    file = FindExecutable(opener, SearchPathOfProcess());
    if (file.empty()) return LaunchError(path, "the program \"" + opener + "\" was not found");
    // A path that starts with "-" would read as an option of the opener.
    words = {opener, path.front() == '-' ? "./" + path : path};
  }
  const int error = SpawnDetached(MakePlan(file, words));
  if (error != 0) return LaunchError(path, std::strerror(error));
  return {};
}

}  // namespace r36
