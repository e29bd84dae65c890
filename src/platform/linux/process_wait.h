#pragma once
// The wait of a "Destroy" start for the running instance to end, on a pidfd of that
// process: a pid alone could be reused by an unrelated process between the request and the
// kill, a pidfd always names the process it was opened for.

#include <sys/types.h>

#include <chrono>
#include <ostream>

#include "platform/linux/posix_fd.h"

namespace r36 {

class ProcessHandle {
 public:
  // The handle of process pid. When no pidfd can be opened, the handle keeps the error and
  // the wait reports it.
  static ProcessHandle Open(pid_t pid);

  // Takes pidFd (invalid with openError when it could not be had).
  ProcessHandle(pid_t pid, UniqueFd pidFd, int openError);

  pid_t Pid() const { return pid_; }
  int Fd() const { return pidFd_.Get(); }
  int OpenError() const { return openError_; }

 private:
  pid_t pid_;
  UniqueFd pidFd_;
  int openError_;
};

enum class ProcessWaitOutcome {
  ENDED,   // the process ended within the time-out
  KILLED,  // it still ran after the time-out and was sent SIGKILL
  FAILED,  // there was nothing to wait on, or the wait itself failed
};

// Waits up to `timeout` for the process to end; when it still runs after that, kills it.
// Writes one line naming the outcome to `debug` ("KivWindow_IsProcessExist---return
// WAIT_OBJECT_0", "...WAIT_TIMEOUT" or "...WAIT_FAIL"), a failure followed by a second line
// with the system's text for the error.
ProcessWaitOutcome WaitForProcessEnd(const ProcessHandle& process, std::chrono::milliseconds timeout,
                                     std::ostream& debug);

}  // namespace r36
