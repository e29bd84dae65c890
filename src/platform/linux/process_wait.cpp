#include "platform/linux/process_wait.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

namespace r36 {

namespace {

constexpr const char* DEBUG_PREFIX = "KivWindow_IsProcessExist---return ";

// The system calls directly: glibc's wrappers came late (2.36) and its first header of them
// lacks C linkage for C++.
int PidfdOpen(pid_t pid) { return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0u)); }

int PidfdSendSignal(int pidFd, int signal) {
  return static_cast<int>(::syscall(SYS_pidfd_send_signal, pidFd, signal, nullptr, 0u));
}

ProcessWaitOutcome ReportFailure(int error, std::ostream& debug) {
  debug << DEBUG_PREFIX << "WAIT_FAIL\n" << std::strerror(error) << '\n';
  return ProcessWaitOutcome::FAILED;
}

}  // namespace

ProcessHandle ProcessHandle::Open(pid_t pid) {
  UniqueFd pidFd(PidfdOpen(pid));
  const int error = pidFd.Valid() ? 0 : errno;
  return ProcessHandle(pid, std::move(pidFd), error);
}

ProcessHandle::ProcessHandle(pid_t pid, UniqueFd pidFd, int openError)
    : pid_(pid), pidFd_(std::move(pidFd)), openError_(openError) {}

ProcessWaitOutcome WaitForProcessEnd(const ProcessHandle& process, std::chrono::milliseconds timeout,
                                     std::ostream& debug) {
  if (process.Fd() < 0) return ReportFailure(process.OpenError(), debug);
  // A pidfd becomes readable when its process has ended.
  const int ready = WaitReadable(process.Fd(), timeout);
  if (ready < 0) return ReportFailure(errno, debug);
  if (ready > 0) {
    debug << DEBUG_PREFIX << "WAIT_OBJECT_0\n";
    return ProcessWaitOutcome::ENDED;
  }
  // The process may end on its own between the wait and the signal; then there is nothing
  // left to kill and the failed signal does not matter.
  PidfdSendSignal(process.Fd(), SIGKILL);
  debug << DEBUG_PREFIX << "WAIT_TIMEOUT\n";
  return ProcessWaitOutcome::KILLED;
}

}  // namespace r36
