#pragma once
// The single-instance rule of the tray program. The running instance holds an exclusive
// flock on "instance.lock" and listens on the Unix socket "instance.sock", both in a folder
// of its own user (mode 0700). A later start finds the lock taken and hands its request to
// the running instance over the socket. The kernel releases the lock of a process that
// crashed, so a dead instance never blocks a new start; its socket file is replaced.

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>

#include "base/result.h"
#include "platform/linux/posix_fd.h"
#include "platform/linux/process_wait.h"

namespace r36 {

// A request on its way: the running instance's process and the connection its answer comes
// back on.
struct SentRequest {
  ProcessHandle Process;
  UniqueFd Connection;
};

// What the running instance does with a request: the answer to send back, or nothing.
using RequestHandler = std::function<std::optional<std::uint32_t>(std::uint32_t message, std::uint32_t code)>;

enum class AcquireOutcome {
  FIRST_INSTANCE,  // this process holds the lock and listens for requests
  ANOTHER_RUNS,    // another process holds the lock
};

class SingleInstance {
 public:
  // $XDG_RUNTIME_DIR/r36plus, or /tmp/r36plus-<uid> when XDG_RUNTIME_DIR is unset or not
  // an absolute path.
  static std::filesystem::path DefaultFolder();

  // The folder is created (one level, mode 0700) when it is needed; an existing folder is
  // refused when it belongs to another user or is open to others.
  explicit SingleInstance(std::filesystem::path folder = DefaultFolder());
  // The first instance removes its socket file before it releases the lock, so that it
  // never removes the socket of an instance that started after it.
  ~SingleInstance();
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  const std::filesystem::path& Folder() const { return folder_; }

  // Creates the folder when it is missing and checks that it is this user's alone; the
  // error says what is wrong and what to do.
  Status PrepareFolder() const;

  // Takes the lock without waiting and, when it got it, starts listening. An error means
  // the rule could not be checked (folder refused, socket not bound); when the lock was
  // taken it stays held, so that later starts still find an instance.
  Result<AcquireOutcome> Acquire();

  // Server side, after Acquire answered FirstInstance: the descriptor to be watched by the
  // Host (-1 before), readable when a connection or a request waits.
  int ListenFd() const { return events_.Get(); }
  // Accepts the waiting connections and serves those whose request has come, never
  // waiting for one. A connection is heard only when its process runs as the same user;
  // its one request is handed on when it is one the instance accepts (see
  // DecodeInstanceRequest), and the answer `onRequest` gives is sent back without waiting.
  // Everything else is dropped without an answer. A connection whose request has not come
  // yet is kept until it comes, the client hangs up, or newer ones push it out.
  void HandleReadable(const RequestHandler& onRequest);

  // Client side: connects to the running instance and sends it one request without
  // waiting for it to be processed; answers that instance's process (from the socket's peer
  // credentials, taken before the request leaves) and the connection. Fails when no
  // instance listens or the listener is not of this user.
  Result<SentRequest> SendRequest(std::uint32_t message, std::uint32_t code);

 private:
  Status Listen();
  void AcceptWaiting();

  std::filesystem::path folder_;
  UniqueFd lock_;
  UniqueFd listen_;
  UniqueFd events_;               // epoll set of listen_ and waiting_
  std::deque<UniqueFd> waiting_;  // accepted, oldest first, request not read yet
};

// The answer to a close request sent on `request`, waiting up to `timeout`: nothing when
// the instance closed the connection without one or gave none in time.
std::optional<std::uint32_t> AwaitCloseReply(const SentRequest& request, std::chrono::milliseconds timeout);

}  // namespace r36
