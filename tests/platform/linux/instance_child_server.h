#pragma once
// A running instance of the program played by a forked child: it acquires the single
// instance on a folder, serves requests and reports each one it heard to the test through a
// pipe. Used where the test process itself must not be the instance, because a "Destroy"
// start waits for that instance's process to end and kills it.

#include <sys/types.h>

#include <filesystem>
#include <optional>

#include "platform/linux/instance_request.h"
#include "platform/linux/posix_fd.h"

namespace r36::test {

class InstanceChildServer {
 public:
  // What the child does with a close request: exit at once without answering, answer that
  // it ends but go on, answer that it finishes a firmware update first and exit a second
  // later; Hang serves no request at all.
  enum class OnClose { Exit, Ignore, FinishUpdate, Hang };

  InstanceChildServer(const std::filesystem::path& folder, OnClose onClose);
  // Kills the child if it still runs and reaps it.
  ~InstanceChildServer();
  InstanceChildServer(const InstanceChildServer&) = delete;
  InstanceChildServer& operator=(const InstanceChildServer&) = delete;

  // The child holds the lock and listens.
  bool Ready() const { return ready_; }
  pid_t Pid() const { return pid_; }

  // The next request the child heard; nothing when it reported none within a few seconds
  // (or ended without one).
  std::optional<InstanceRequest> NextRequest();

  // Kills the child with SIGKILL (as a crash would end it) and reaps it.
  void Kill();
  // Waits for the child to end and answers its wait status.
  int Reap();

 private:
  pid_t pid_ = -1;
  bool ready_ = false;
  UniqueFd reports_;
};

}  // namespace r36::test
