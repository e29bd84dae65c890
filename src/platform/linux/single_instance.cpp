#include "platform/linux/single_instance.h"

#include <fcntl.h>
#include <sys/epoll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/linux/instance_request.h"

namespace r36 {

namespace {

constexpr const char* LOCK_NAME = "instance.lock";
constexpr const char* SOCKET_NAME = "instance.sock";
constexpr int LISTEN_BACKLOG = 32;
// A burst of connections is accepted over several calls, so that the loop gets its turn.
constexpr int MAX_CONNECTIONS_PER_CALL = 16;
// Connections whose request has not come yet; beyond this many the oldest is dropped, so
// that silent clients cannot hold more.
constexpr std::size_t MAX_WAITING_CONNECTIONS = 64;
// Bounds connect() when the listener's backlog is full, and the send.
constexpr timeval CLIENT_SEND_TIMEOUT{1, 0};

// SO_PEERPIDFD (Linux 6.5) is missing from older headers.
#ifdef SO_PEERPIDFD
constexpr int PEER_PIDFD_OPTION = SO_PEERPIDFD;
#else
constexpr int PEER_PIDFD_OPTION = 77;
#endif

// Call right after the failed call: errno names its error.
Error SystemError(const std::string& what, const std::filesystem::path& path) {
  const int error = errno;
  return Error{what + " " + path.string() + ": " + std::strerror(error)};
}

// Another user may have made the folder first (where /tmp holds it): it is never used, and
// the text says how to get one of this user's own.
Error Refused(const std::filesystem::path& folder, const char* why) {
  return Error{"the single-instance folder " + folder.string() + " " + why +
               "; remove it (as its owner or root) or set XDG_RUNTIME_DIR to a private folder of yours, "
               "then start again"};
}

Status PrepareInstanceFolder(const std::filesystem::path& folder) {
  if (::mkdir(folder.c_str(), 0700) == 0) {
    // The umask must not take the owner's own rights away.
    if (::chmod(folder.c_str(), 0700) != 0) return SystemError("cannot set the mode of", folder);
  } else if (errno != EEXIST) {
    return SystemError("cannot create", folder);
  }
  struct stat info {};
  if (::lstat(folder.c_str(), &info) != 0) return SystemError("cannot examine", folder);
  if (!S_ISDIR(info.st_mode)) return Refused(folder, "is not a folder");
  if (info.st_uid != ::geteuid()) return Refused(folder, "belongs to another user");
  if ((info.st_mode & 077) != 0) return Refused(folder, "is accessible by other users");
  return {};
}

Result<sockaddr_un> SocketAddress(const std::filesystem::path& folder) {
  const std::string path = (folder / SOCKET_NAME).string();
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) return Error{"socket path too long: " + path};
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return address;
}

bool PeerCredentials(int fd, ucred& peer) {
  socklen_t length = sizeof peer;
  return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0 && length == sizeof peer;
}

bool WatchReadable(int events, int fd) {
  epoll_event event{};
  event.events = EPOLLIN;
  event.data.fd = fd;
  return ::epoll_ctl(events, EPOLL_CTL_ADD, fd, &event) == 0;
}

// Serves a connection whose request has come, or drops one that hung up or sent something
// else: true when the connection is done with, false while its request has not come yet.
bool ServeWhenArrived(int connection, const RequestHandler& onRequest) {
  std::array<std::uint8_t, INSTANCE_REQUEST_SIZE> buffer{};
  // With MSG_TRUNC a longer record answers its full length, so it cannot pass for a
  // request cut to size.
  const ssize_t received = ::recv(connection, buffer.data(), buffer.size(), MSG_DONTWAIT | MSG_TRUNC);
  if (received < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return false;
  if (received != static_cast<ssize_t>(buffer.size())) return true;
  const std::optional<InstanceRequest> request = DecodeInstanceRequest(buffer);
  if (!request) return true;
  if (const std::optional<std::uint32_t> reply = onRequest(request->Message, request->Code)) {
    // A requester that has gone misses the answer; nothing waits for it here.
    const auto bytes = EncodeCloseReply(*reply);
    ::send(connection, bytes.data(), bytes.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
  }
  return true;
}

// The listener's process, named by a pidfd taken from the socket where the kernel offers
// one; otherwise opened by pid.
ProcessHandle PeerProcess(int connection, pid_t pid) {
  int pidFd = -1;
  socklen_t length = sizeof pidFd;
  if (::getsockopt(connection, SOL_SOCKET, PEER_PIDFD_OPTION, &pidFd, &length) == 0)
    return ProcessHandle(pid, UniqueFd(pidFd), 0);
  // Only an older kernel's missing option falls back to the pid: any other error means the
  // process has gone, and its pid may already belong to another.
  if (errno != ENOPROTOOPT) return ProcessHandle(pid, UniqueFd(), errno);
  return ProcessHandle::Open(pid);
}

}  // namespace

std::filesystem::path SingleInstance::DefaultFolder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime != nullptr && runtime[0] == '/') return std::filesystem::path(runtime) / "r36plus";
  return std::filesystem::path("/tmp") / ("r36plus-" + std::to_string(::geteuid()));
}

SingleInstance::SingleInstance(std::filesystem::path folder) : folder_(std::move(folder)) {}

Status SingleInstance::PrepareFolder() const { return PrepareInstanceFolder(folder_); }

SingleInstance::~SingleInstance() {
  if (listen_.Valid()) ::unlink((folder_ / SOCKET_NAME).c_str());
}

Result<AcquireOutcome> SingleInstance::Acquire() {
  if (!lock_.Valid()) {
    if (Status folder = PrepareInstanceFolder(folder_); !folder) return Error{folder.ErrorText()};
    const std::filesystem::path lockPath = folder_ / LOCK_NAME;
    UniqueFd lock(::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (!lock.Valid()) return SystemError("cannot open", lockPath);
    if (::flock(lock.Get(), LOCK_EX | LOCK_NB) != 0) {
      if (errno == EWOULDBLOCK) return AcquireOutcome::ANOTHER_RUNS;
      return SystemError("cannot lock", lockPath);
    }
    lock_ = std::move(lock);
  }
  if (!listen_.Valid()) {
    if (Status listening = Listen(); !listening) return Error{listening.ErrorText()};
  }
  return AcquireOutcome::FIRST_INSTANCE;
}

Status SingleInstance::Listen() {
  const Result<sockaddr_un> address = SocketAddress(folder_);
  if (!address) return Error{address.ErrorText()};
  const std::filesystem::path path = address.Value().sun_path;
  // Holding the lock proves that the process which left a socket file here has ended.
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) return SystemError("cannot remove", path);
  UniqueFd fd(::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
  if (!fd.Valid()) return SystemError("cannot create a socket for", path);
  if (::bind(fd.Get(), reinterpret_cast<const sockaddr*>(&address.Value()), sizeof(sockaddr_un)) != 0)
    return SystemError("cannot bind", path);
  if (::listen(fd.Get(), LISTEN_BACKLOG) != 0) return SystemError("cannot listen on", path);
  UniqueFd events(::epoll_create1(EPOLL_CLOEXEC));
  if (!events.Valid() || !WatchReadable(events.Get(), fd.Get())) return SystemError("cannot watch", path);
  listen_ = std::move(fd);
  events_ = std::move(events);
  return {};
}

void SingleInstance::HandleReadable(const RequestHandler& onRequest) {
  if (!listen_.Valid()) return;
  AcceptWaiting();
  std::erase_if(waiting_, [&](const UniqueFd& connection) { return ServeWhenArrived(connection.Get(), onRequest); });
}

void SingleInstance::AcceptWaiting() {
  for (int i = 0; i < MAX_CONNECTIONS_PER_CALL; ++i) {
    UniqueFd connection(::accept4(listen_.Get(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
    if (!connection.Valid()) {
      if (errno == EINTR || errno == ECONNABORTED) continue;
      return;  // nothing waits any more (EAGAIN), or the listener failed
    }
    ucred peer{};
    if (!PeerCredentials(connection.Get(), peer) || peer.uid != ::geteuid()) continue;
    if (!WatchReadable(events_.Get(), connection.Get())) continue;
    if (waiting_.size() == MAX_WAITING_CONNECTIONS) waiting_.pop_front();
    waiting_.push_back(std::move(connection));
  }
}

Result<SentRequest> SingleInstance::SendRequest(std::uint32_t message, std::uint32_t code) {
  if (Status folder = PrepareInstanceFolder(folder_); !folder) return Error{folder.ErrorText()};
  const Result<sockaddr_un> address = SocketAddress(folder_);
  if (!address) return Error{address.ErrorText()};
  const std::filesystem::path path = address.Value().sun_path;
  UniqueFd fd(::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0));
  if (!fd.Valid()) return SystemError("cannot create a socket for", path);
  ::setsockopt(fd.Get(), SOL_SOCKET, SO_SNDTIMEO, &CLIENT_SEND_TIMEOUT, sizeof CLIENT_SEND_TIMEOUT);
  if (::connect(fd.Get(), reinterpret_cast<const sockaddr*>(&address.Value()), sizeof(sockaddr_un)) != 0)
    return SystemError("no instance answers at", path);
  ucred peer{};
  if (!PeerCredentials(fd.Get(), peer)) return SystemError("cannot identify the instance at", path);
  if (peer.uid != ::geteuid()) return Error{"the instance at " + path.string() + " runs as another user"};
  ProcessHandle process = PeerProcess(fd.Get(), peer.pid);
  const auto bytes = EncodeInstanceRequest(message, code);
  if (::send(fd.Get(), bytes.data(), bytes.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(bytes.size()))
    return SystemError("cannot send the request to", path);
  return SentRequest{std::move(process), std::move(fd)};
}

std::optional<std::uint32_t> AwaitCloseReply(const SentRequest& request, std::chrono::milliseconds timeout) {
  if (WaitReadable(request.Connection.Get(), timeout) <= 0) return std::nullopt;
  std::array<std::uint8_t, INSTANCE_REQUEST_SIZE> buffer{};
  const ssize_t received = ::recv(request.Connection.Get(), buffer.data(), buffer.size(), MSG_DONTWAIT | MSG_TRUNC);
  if (received != static_cast<ssize_t>(buffer.size())) return std::nullopt;
  return DecodeCloseReply(buffer);
}

}  // namespace r36
