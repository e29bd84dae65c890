/*
 * Tests SingleInstance over real Unix sequenced-packet sockets in a temporary folder. It covers
 * decoding of the request record, the first instance taking the lock, requests and replies within
 * one process, malformed and silent connections, peers of another user, a crashed instance, and
 * the rules that keep the folder private to its user. Serve stands in for the program's loop with
 * one HandleReadable call, and ConnectRaw and SendRaw act as any other program connecting by hand.
 * Tests that need root skip themselves otherwise.
 */
#include "platform/linux/single_instance.h"

#include <gtest/gtest.h>
#include <sys/fsuid.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "base/le_image.h"
#include "platform/linux/instance_child_server.h"
#include "platform/linux/instance_request.h"
#include "support/temp_folder.h"

namespace r36 {
namespace {

namespace fs = std::filesystem;
using test::InstanceChildServer;
using test::TempFolder;
using Bytes = std::vector<std::uint8_t>;

// A uid other than root's, used only by the tests that run as root.
constexpr uid_t OTHER_USER = 65534;

// Encodes a request and then writes `marker` as a 32-bit value at byte 8, so the default marker
// gives the normal record and any other marker gives a record that must be refused.
Bytes RequestBytes(std::uint32_t message, std::uint32_t code, std::uint32_t marker = REQUEST_MARKER) {
  const auto encoded = EncodeInstanceRequest(message, code);
  Bytes bytes(encoded.begin(), encoded.end());
  PutU32(bytes, 8, marker);
  return bytes;
}

// Truncates or zero-pads a record to `size` bytes, giving the 11- and 13-byte records on either
// side of the accepted length.
Bytes Resized(Bytes bytes, std::size_t size) {
  bytes.resize(size, 0);
  return bytes;
}

// A connection to the instance socket made by hand, as any program of the user could.
UniqueFd ConnectRaw(const fs::path& folder) {
  UniqueFd fd(::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0));
  // A full backlog fails the connect instead of hanging the test.
  const timeval timeout{2, 0};
  ::setsockopt(fd.Get(), SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string path = (folder / "instance.sock").string();
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  // A failed connect yields an invalid descriptor, which callers test with Valid().
  if (::connect(fd.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) fd.Reset();
  return fd;
}

bool SendRaw(const fs::path& folder, const Bytes& bytes) {
  const UniqueFd fd = ConnectRaw(folder);
  // True only when the whole record went out in one send; MSG_NOSIGNAL turns a closed peer into an
  // error instead of SIGPIPE.
  return fd.Valid() && ::send(fd.Get(), bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
}

// The requests waiting, each answered with `reply`.
std::vector<InstanceRequest> Serve(SingleInstance& instance, std::optional<std::uint32_t> reply = std::nullopt) {
  // HandleReadable is called once, so this returns only what was waiting at that moment.
  std::vector<InstanceRequest> heard;
  instance.HandleReadable([&](std::uint32_t message, std::uint32_t code) {
    heard.push_back({message, code});
    return reply;
  });
  return heard;
}

struct DecodeCase {
  const char* Name;
  Bytes Record;
  std::optional<InstanceRequest> Expected;
};

const std::vector<DecodeCase>& DecodeCases() {
  // Shared with the malformed-request test, which sends every case whose Expected is nullopt.
  static const std::vector<DecodeCase> cases = {
      {"close normal", RequestBytes(MSG_CLOSE_REQUEST, REQUEST_NORMAL),
       InstanceRequest{MSG_CLOSE_REQUEST, REQUEST_NORMAL}},
      {"close delete", RequestBytes(MSG_CLOSE_REQUEST, REQUEST_DELETE),
       InstanceRequest{MSG_CLOSE_REQUEST, REQUEST_DELETE}},
      {"show normal", RequestBytes(MSG_SHOW_REQUEST, REQUEST_NORMAL),
       InstanceRequest{MSG_SHOW_REQUEST, REQUEST_NORMAL}},
      {"show takes no delete", RequestBytes(MSG_SHOW_REQUEST, REQUEST_DELETE), std::nullopt},
      {"unknown code", RequestBytes(MSG_CLOSE_REQUEST, 0x5232), std::nullopt},
      {"code in the upper half", RequestBytes(MSG_CLOSE_REQUEST, 0x10000u | REQUEST_NORMAL), std::nullopt},
      {"message between the two", RequestBytes(0x0470, REQUEST_NORMAL), std::nullopt},
      {"wrong marker", RequestBytes(MSG_SHOW_REQUEST, REQUEST_NORMAL, REQUEST_MARKER ^ 1u), std::nullopt},
      {"short", Resized(RequestBytes(MSG_SHOW_REQUEST, REQUEST_NORMAL), 11), std::nullopt},
      {"long", Resized(RequestBytes(MSG_SHOW_REQUEST, REQUEST_NORMAL), 13), std::nullopt},
      {"empty", Bytes{}, std::nullopt},
  };
  return cases;
}

// A code belongs to its message: delete goes only with close, and an unknown code, an upper-half
// bit, another message, a wrong marker or any length other than twelve bytes is refused.
TEST(InstanceRequest, OnlyTheTwoRequestsWithTheirOwnCodesAreAccepted) {
  for (const DecodeCase& c : DecodeCases()) {
    EXPECT_EQ(DecodeInstanceRequest(c.Record), c.Expected) << c.Name;
  }
}

TEST(SingleInstance, SecondInstanceOnTheFolderFindsTheFirst) {
  TempFolder temp;
  const fs::path folder = temp / "r36plus";
  {
    SingleInstance first(folder);
    const Result<AcquireOutcome> firstOutcome = first.Acquire();
    ASSERT_TRUE(firstOutcome) << firstOutcome.ErrorText();
    EXPECT_EQ(firstOutcome.Value(), AcquireOutcome::FIRST_INSTANCE);
    EXPECT_GE(first.ListenFd(), 0);

    // A lock taken through another open of the file conflicts even within one process.
    SingleInstance second(folder);
    const Result<AcquireOutcome> secondOutcome = second.Acquire();
    ASSERT_TRUE(secondOutcome) << secondOutcome.ErrorText();
    EXPECT_EQ(secondOutcome.Value(), AcquireOutcome::ANOTHER_RUNS);
    EXPECT_EQ(second.ListenFd(), -1);
  }
  // Once the first instance is destroyed, its socket file is gone and its lock is free, so a third
  // Acquire is first again.
  EXPECT_FALSE(fs::exists(folder / "instance.sock")) << "the first instance removes its socket";
  SingleInstance third(folder);
  const Result<AcquireOutcome> thirdOutcome = third.Acquire();
  ASSERT_TRUE(thirdOutcome) << thirdOutcome.ErrorText();
  EXPECT_EQ(thirdOutcome.Value(), AcquireOutcome::FIRST_INSTANCE);
}

TEST(SingleInstance, RequestsReachTheServerWithMessageAndCode) {
  TempFolder temp;
  SingleInstance server(temp / "r36plus");
  ASSERT_TRUE(server.Acquire());
  SingleInstance client(temp / "r36plus");

  const Result<SentRequest> close = client.SendRequest(MSG_CLOSE_REQUEST, REQUEST_DELETE);
  ASSERT_TRUE(close) << close.ErrorText();
  // The returned handle names the server's process, which here is this same process.
  EXPECT_EQ(close.Value().Process.Pid(), ::getpid());
  EXPECT_GE(close.Value().Process.Fd(), 0);
  ASSERT_TRUE(client.SendRequest(MSG_SHOW_REQUEST, REQUEST_NORMAL));

  // Requests come out in the order they were sent, and a second Serve finds nothing left.
  EXPECT_EQ(Serve(server),
            (std::vector<InstanceRequest>{{MSG_CLOSE_REQUEST, REQUEST_DELETE}, {MSG_SHOW_REQUEST, REQUEST_NORMAL}}));
  EXPECT_TRUE(Serve(server).empty());
}

// The answer the instance gives comes back to the requester; without one, the requester
// learns so as soon as the instance has closed the connection, not at the time-out.
TEST(SingleInstance, AnswersToACloseRequestReachTheRequester) {
  const std::optional<std::uint32_t> replies[] = {REPLY_ENDING, REPLY_AFTER_UPDATE, std::nullopt};
  for (const std::optional<std::uint32_t>& reply : replies) {
    TempFolder temp;
    SingleInstance server(temp / "r36plus");
    ASSERT_TRUE(server.Acquire());
    SingleInstance client(temp / "r36plus");
    const Result<SentRequest> sent = client.SendRequest(MSG_CLOSE_REQUEST, REQUEST_NORMAL);
    ASSERT_TRUE(sent) << sent.ErrorText();
    ASSERT_EQ(Serve(server, reply).size(), 1u);
    const auto start = std::chrono::steady_clock::now();
    // The 20-second limit is far above the 5 seconds allowed, so each reply, including no reply,
    // must end the wait through the closed connection.
    EXPECT_EQ(AwaitCloseReply(sent.Value(), std::chrono::seconds(20)), reply);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  }
}

TEST(SingleInstance, MalformedRequestsAndSilentClientsAreDropped) {
  TempFolder temp;
  SingleInstance server(temp / "r36plus");
  ASSERT_TRUE(server.Acquire());

  for (const DecodeCase& c : DecodeCases()) {
    // Only the cases the decoder refuses are sent, and each must be dropped unheard.
    if (!c.Expected) {
      ASSERT_TRUE(SendRaw(server.Folder(), c.Record)) << c.Name;
    }
  }
  // One client hangs up without a word, another stays connected and says nothing: the
  // server waits for neither.
  ASSERT_TRUE(ConnectRaw(server.Folder()).Valid());
  // This one stays open without sending; the earlier temporary descriptor closed at once, so the
  // server also sees a hang-up with no data.
  const UniqueFd silent = ConnectRaw(server.Folder());
  ASSERT_TRUE(silent.Valid());
  ASSERT_TRUE(SendRaw(server.Folder(), RequestBytes(MSG_SHOW_REQUEST, REQUEST_NORMAL)));

  EXPECT_EQ(Serve(server), (std::vector<InstanceRequest>{{MSG_SHOW_REQUEST, REQUEST_NORMAL}}));
}

// Silent connections of the user's own programs hold up neither the loop nor the requests
// behind them, and a request that comes late on a connection is still heard.
TEST(SingleInstance, SilentConnectionsDelayNothing) {
  TempFolder temp;
  SingleInstance server(temp / "r36plus");
  ASSERT_TRUE(server.Acquire());
  std::vector<UniqueFd> silent;
  // 32 connections that never send sit ahead of the one real request.
  for (int i = 0; i < 32; ++i) {
    silent.push_back(ConnectRaw(server.Folder()));
    ASSERT_TRUE(silent.back().Valid()) << i;
  }
  ASSERT_TRUE(SendRaw(server.Folder(), RequestBytes(MSG_SHOW_REQUEST, REQUEST_NORMAL)));

  std::vector<InstanceRequest> heard;
  const auto start = std::chrono::steady_clock::now();
  // As the loop does: served while the descriptor says something waits.
  for (int call = 0; call < 10 && WaitReadable(server.ListenFd(), std::chrono::milliseconds(0)) > 0; ++call) {
    for (const InstanceRequest& request : Serve(server)) heard.push_back(request);
  }
  // Serving must never wait on a silent connection: the whole loop takes under 200 ms.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200));
  EXPECT_EQ(heard, (std::vector<InstanceRequest>{{MSG_SHOW_REQUEST, REQUEST_NORMAL}}));
  EXPECT_EQ(WaitReadable(server.ListenFd(), std::chrono::milliseconds(0)), 0) << "nothing left to serve";

  const Bytes late = RequestBytes(MSG_CLOSE_REQUEST, REQUEST_NORMAL);
  // A request sent later on one of the held connections must make the listening descriptor
  // readable again and be heard.
  ASSERT_EQ(::send(silent[5].Get(), late.data(), late.size(), MSG_NOSIGNAL), static_cast<ssize_t>(late.size()));
  ASSERT_EQ(WaitReadable(server.ListenFd(), std::chrono::milliseconds(2000)), 1);
  EXPECT_EQ(Serve(server), (std::vector<InstanceRequest>{{MSG_CLOSE_REQUEST, REQUEST_NORMAL}}));
}

TEST(SingleInstance, RequestsOfAnotherUserAreNotHeard) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to connect as another user";
  TempFolder temp;
  SingleInstance server(temp / "r36plus");
  ASSERT_TRUE(server.Acquire());

  // The child takes another user's effective id, which the socket reports as its sender,
  // but keeps the file-system id that lets it reach the private folder.
  const pid_t child = ::fork();
  if (child == 0) {
    // Exit codes 2 and 3 tell a failed setresuid apart from a failed send in the child.
    if (::setresuid(static_cast<uid_t>(-1), OTHER_USER, static_cast<uid_t>(-1)) != 0) ::_exit(2);
    ::setfsuid(0);
    ::_exit(SendRaw(server.Folder(), RequestBytes(MSG_SHOW_REQUEST, REQUEST_NORMAL)) ? 0 : 3);
  }
  ASSERT_GT(child, 0);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other user's request was sent";

  // The server drops the other user's request without hearing it, yet still serves its own user.
  EXPECT_TRUE(Serve(server).empty());
  ASSERT_TRUE(SendRaw(server.Folder(), RequestBytes(MSG_SHOW_REQUEST, REQUEST_NORMAL)));
  EXPECT_EQ(Serve(server).size(), 1u) << "the server still hears its own user";
}

TEST(SingleInstance, CrashedInstanceNeverBlocksANewStart) {
  TempFolder temp;
  const fs::path folder = temp / "r36plus";
  InstanceChildServer crashed(folder, InstanceChildServer::OnClose::Ignore);
  ASSERT_TRUE(crashed.Ready());
  // SIGKILL gives the child no chance to remove its socket, as a crash would end it.
  crashed.Kill();
  ASSERT_TRUE(fs::exists(folder / "instance.sock")) << "the crash leaves its socket file behind";

  SingleInstance client(folder);
  // The socket file remains but nothing listens on it, so the send fails instead of hanging.
  EXPECT_FALSE(client.SendRequest(MSG_SHOW_REQUEST, REQUEST_NORMAL)) << "nobody listens on a dead socket";

  SingleInstance next(folder);
  // The dead instance's lock went with its process, so the next Acquire wins despite the leftover
  // file.
  const Result<AcquireOutcome> outcome = next.Acquire();
  ASSERT_TRUE(outcome) << outcome.ErrorText();
  EXPECT_EQ(outcome.Value(), AcquireOutcome::FIRST_INSTANCE);
  // The same client that failed before now reaches the new instance.
  ASSERT_TRUE(client.SendRequest(MSG_SHOW_REQUEST, REQUEST_NORMAL));
  EXPECT_EQ(Serve(next), (std::vector<InstanceRequest>{{MSG_SHOW_REQUEST, REQUEST_NORMAL}}));
}

struct FolderCase {
  const char* Name;
  std::function<void(const fs::path& folder)> Prepare;
  bool Accepted;
};

std::function<void(const fs::path&)> FolderWithMode(mode_t mode) {
  return [mode](const fs::path& folder) {
    fs::create_directory(folder);
    ::chmod(folder.c_str(), mode);
  };
}

TEST(SingleInstance, FolderIsPrivateToItsUser) {
  // A missing folder is created; any group or other permission bit, a plain file, or a symbolic
  // link (even to a private folder) is refused.
  const std::vector<FolderCase> cases = {
      {"missing: created", [](const fs::path&) {}, true},
      {"mode 0700", FolderWithMode(0700), true},
      {"mode 0777", FolderWithMode(0777), false},
      {"mode 0710", FolderWithMode(0710), false},
      {"mode 0701", FolderWithMode(0701), false},
      {"a file", [](const fs::path& folder) { std::ofstream(folder) << "x"; }, false},
      {"a link to a private folder",
       [](const fs::path& folder) {
         const fs::path target = folder.string() + "-target";
         FolderWithMode(0700)(target);
         fs::create_directory_symlink(target, folder);
       },
       false},
  };
  for (const FolderCase& c : cases) {
    TempFolder temp;
    const fs::path folder = temp / "r36plus";
    c.Prepare(folder);
    SingleInstance instance(folder);
    const Result<AcquireOutcome> outcome = instance.Acquire();
    EXPECT_EQ(outcome.Ok(), c.Accepted) << c.Name << (outcome ? "" : ": " + outcome.ErrorText());
    // A client refuses the folder as well; in an accepted one it reaches this instance.
    EXPECT_EQ(instance.SendRequest(MSG_SHOW_REQUEST, REQUEST_NORMAL).Ok(), c.Accepted) << c.Name;
    if (c.Accepted) {
      struct stat info {};
      ASSERT_EQ(::lstat(folder.c_str(), &info), 0) << c.Name;
      // An accepted folder must be a real directory with exactly mode 0700.
      EXPECT_EQ(info.st_mode & 07777, 0700u) << c.Name;
    } else {
      // A refused folder gets no lock file.
      EXPECT_FALSE(fs::exists(folder / "instance.lock")) << c.Name;
    }
  }
}

TEST(SingleInstance, FolderOfAnotherUserIsRefused) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give a folder to another user";
  TempFolder temp;
  const fs::path folder = temp / "r36plus";
  fs::create_directory(folder);
  ASSERT_EQ(::chmod(folder.c_str(), 0700), 0);
  ASSERT_EQ(::chown(folder.c_str(), OTHER_USER, OTHER_USER), 0);
  SingleInstance instance(folder);
  // A folder owned by another user is refused for both acquiring and sending, even with mode 0700.
  EXPECT_FALSE(instance.Acquire());
  EXPECT_FALSE(instance.SendRequest(MSG_SHOW_REQUEST, REQUEST_NORMAL));
}

TEST(SingleInstance, DefaultFolderIsInTheUsersRuntimeFolder) {
  const char* saved = std::getenv("XDG_RUNTIME_DIR");
  // setenv may overwrite the storage behind getenv's pointer, so the value is copied before the
  // cases change it.
  const std::string savedValue = saved != nullptr ? saved : "";
  const fs::path fallback = "/tmp/r36plus-" + std::to_string(::geteuid());
  // Only an absolute, non-empty XDG_RUNTIME_DIR is used; otherwise the folder is /tmp/r36plus-
  // followed by the effective uid.
  const std::vector<std::pair<const char*, fs::path>> cases = {
      {"/run/user/1000", "/run/user/1000/r36plus"},
      {nullptr, fallback},
      {"", fallback},
      {"relative/dir", fallback},
  };
  for (const auto& [value, expected] : cases) {
    if (value != nullptr)
      ::setenv("XDG_RUNTIME_DIR", value, 1);
    else
      ::unsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(SingleInstance::DefaultFolder(), expected) << (value != nullptr ? value : "(unset)");
  }
  // Restores the variable so that later tests in this process see it as before.
  if (saved != nullptr)
    ::setenv("XDG_RUNTIME_DIR", savedValue.c_str(), 1);
  else
    ::unsetenv("XDG_RUNTIME_DIR");
}

}  // namespace
}  // namespace r36
