/*
 * Runs a second process that holds the single-instance lock for a folder, so a test can play the
 * other running instance. The constructor forks. The child wins the lock, writes one ready byte
 * into a pipe, then reports each message it receives as two 32-bit words and reacts to close
 * requests as OnClose says. The parent reads the reports with NextRequest and ends the child with
 * Kill, which the destructor also calls.
 */
#include "platform/linux/instance_child_server.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <optional>

#include "platform/linux/single_instance.h"

namespace r36::test {

namespace {

constexpr std::chrono::milliseconds REPORT_WAIT{5000};
constexpr char READY_BYTE = 'R';
// How long the child's firmware update goes on after it answered a close request.
constexpr std::chrono::milliseconds UPDATE_LEFT{1000};

// A short write counts as failure; there is no retry.
bool WriteAll(int fd, const void* data, std::size_t size) {
  return ::write(fd, data, size) == static_cast<ssize_t>(size);
}

// Runs only in the forked child and never returns: every path ends in _exit, which skips the
// destructors and exit handlers copied from the test process. Exit code 2 means the lock was not
// won, 3 that the pipe could not be written.
[[noreturn]] void Serve(const std::filesystem::path& folder, InstanceChildServer::OnClose onClose, int reportFd) {
  // The child must not outlive a test process that died.
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  SingleInstance instance(folder);
  const Result<AcquireOutcome> acquired = instance.Acquire();
  if (!acquired || acquired.Value() != AcquireOutcome::FIRST_INSTANCE) ::_exit(2);
  if (!WriteAll(reportFd, &READY_BYTE, 1)) ::_exit(3);
  // A hung instance still holds the lock and its socket, but reads nothing.
  if (onClose == InstanceChildServer::OnClose::Hang)
    for (;;) ::pause();
  // Set inside the callback but acted on only after HandleReadable returns, so the reply is sent
  // before the child waits and exits.
  bool updateEnds = false;
  for (;;) {
    // poll with timeout -1 blocks until the listening socket is readable.
    pollfd entry{instance.ListenFd(), POLLIN, 0};
    ::poll(&entry, 1, -1);
    instance.HandleReadable([&](std::uint32_t message, std::uint32_t code) -> std::optional<std::uint32_t> {
      const std::array<std::uint32_t, 2> report{message, code};
      if (!WriteAll(reportFd, report.data(), sizeof report)) ::_exit(3);
      // Only close requests get an answer; other messages are just reported.
      if (message != MSG_CLOSE_REQUEST) return std::nullopt;
      if (onClose == InstanceChildServer::OnClose::Exit) ::_exit(0);
      updateEnds = onClose == InstanceChildServer::OnClose::FinishUpdate;
      // FinishUpdate answers REPLY_AFTER_UPDATE and exits UPDATE_LEFT later. Otherwise the child
      // answers REPLY_ENDING and keeps serving.
      return updateEnds ? REPLY_AFTER_UPDATE : REPLY_ENDING;
    });
    if (updateEnds) {
      ::usleep(static_cast<useconds_t>(std::chrono::microseconds(UPDATE_LEFT).count()));
      ::_exit(0);
    }
  }
}

// Reads exactly `size` bytes, waiting a few seconds at most for each part.
bool ReadAll(int fd, void* data, std::size_t size) {
  // Each part waits at most REPORT_WAIT. End of file or an error returns false, so a child that
  // died ends the wait.
  auto* bytes = static_cast<char*>(data);
  while (size > 0) {
    if (WaitReadable(fd, REPORT_WAIT) <= 0) return false;
    const ssize_t n = ::read(fd, bytes, size);
    if (n <= 0) return false;
    bytes += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

InstanceChildServer::InstanceChildServer(const std::filesystem::path& folder, OnClose onClose) {
  int fds[2];
  // If the pipe cannot be made, nothing is forked.
  if (::pipe2(fds, O_CLOEXEC) != 0) return;
  UniqueFd readEnd(fds[0]);
  UniqueFd writeEnd(fds[1]);
  pid_ = ::fork();
  // The child drops the read end, and in the parent the dropped write end lets reads see end of
  // file once the child is gone.
  if (pid_ == 0) {
    readEnd.Reset();
    Serve(folder, onClose, writeEnd.Get());
  }
  if (pid_ < 0) return;
  writeEnd.Reset();
  reports_ = std::move(readEnd);
  char ready = 0;
  // Ready only when the child's first byte arrives within REPORT_WAIT and is READY_BYTE.
  ready_ = ReadAll(reports_.Get(), &ready, 1) && ready == READY_BYTE;
}

InstanceChildServer::~InstanceChildServer() { Kill(); }

// Returns nullopt when no full report arrives in time or the child has exited.
std::optional<InstanceRequest> InstanceChildServer::NextRequest() {
  std::array<std::uint32_t, 2> report{};
  if (!ReadAll(reports_.Get(), report.data(), sizeof report)) return std::nullopt;
  return InstanceRequest{report[0], report[1]};
}

void InstanceChildServer::Kill() {
  // pid_ <= 0 means no child was started or it has already been reaped.
  if (pid_ <= 0) return;
  ::kill(pid_, SIGKILL);
  Reap();
}

int InstanceChildServer::Reap() {
  int status = 0;
  if (pid_ > 0) {
    // Retries when a signal interrupts waitpid. Resetting pid_ afterwards makes a second Kill or
    // Reap do nothing and return 0.
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
  }
  return status;
}

}  // namespace r36::test
