/*
 * Starts r36ctl with posix_spawn, with its standard output and standard error both duplicated onto
 * one pipe whose read end is made non-blocking. ReadOutput drains what is there. Finish polls and
 * drains until end of file and only then reaps, so a child that fills the pipe is never left
 * blocked. Kill only signals; Finish or the destructor still reaps.
 */
#include "r36ctl_child.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

extern char** environ;

namespace r36::test {

R36ctlChild::R36ctlChild(const std::vector<std::string>& args) {
  // argv points into `words`, which must live until posix_spawn returns.
  std::vector<std::string> words{R36CTL_PATH};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  int pipeFds[2];
  // Both pipe ends are close-on-exec, but the dup2 copies on descriptors 1 and 2 are not, so the
  // child keeps only those.
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) return;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
  pid_t pid = 0;
  const int spawned = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeFds[1]);
  // On failure pid_ and out_ stay -1, so Started() is false and Finish returns exit code -1 with
  // no output.
  if (spawned != 0) {
    ::close(pipeFds[0]);
    return;
  }
  pid_ = pid;
  out_ = pipeFds[0];
  // The test's own loop reads whatever is there and goes back to polling.
  ::fcntl(out_, F_SETFL, ::fcntl(out_, F_GETFL) | O_NONBLOCK);
}

R36ctlChild::~R36ctlChild() {
  if (pid_ > 0) {
    Kill();
    Finish();
  }
  if (out_ >= 0) ::close(out_);
}

bool R36ctlChild::ReadOutput() {
  if (out_ < 0) return false;
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(out_, buffer, sizeof buffer);
    if (n > 0) {
      output_.append(buffer, static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    // EAGAIN means the pipe is empty for now but still open; end of file or any other error closes
    // it.
    if (n < 0 && errno == EAGAIN) return true;
    ::close(out_);
    out_ = -1;
    return false;
  }
}

ChildRun R36ctlChild::Finish() {
  ChildRun run;
  while (ReadOutput()) {
    pollfd wait{out_, POLLIN, 0};
    ::poll(&wait, 1, -1);
  }
  if (pid_ > 0) {
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
    run.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  run.Output = std::move(output_);
  // A moved-from string is valid but unspecified, so it is cleared before a later Finish appends
  // again.
  output_.clear();
  return run;
}

void R36ctlChild::Kill() {
  if (pid_ > 0) ::kill(pid_, SIGKILL);
}

ChildRun RunR36ctl(const std::vector<std::string>& args) {
  R36ctlChild child(args);
  return child.Finish();
}

}  // namespace r36::test
