#include "platform/linux/program_launcher.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "support/temp_folder.h"

namespace r36 {
namespace {

namespace fs = std::filesystem;

// Names a shell would take apart: spaces, quotes, separators and substitutions.
constexpr const char* AWKWARD_NAME = "my prog; echo 'x' $(id) `id` \"q\" > out";

// A temp folder with a FIFO through which the started programs report back. Reading
// it waits until a program has written and closed it, so nothing depends on timing.
class LaunchRig {
 public:
  LaunchRig() {
    fifo_ = (folder_ / "report").string();
    if (::mkfifo(fifo_.c_str(), 0600) != 0) std::abort();
    opener_ = WriteScript("fake opener", "printf '%s\\n' \"$#\" \"$1\" > '" + fifo_ + "'\n");
  }

  const test::TempFolder& Folder() const { return folder_; }
  const std::string& Opener() const { return opener_; }

  std::string WriteScript(const std::string& name, const std::string& body, mode_t mode = 0755) const {
    const std::string path = (folder_ / name).string();
    folder_.WriteText(name, "#!/bin/sh\n" + body);
    ::chmod(path.c_str(), mode);
    return path;
  }

  // A script that reports its own path, its stdin and whether descriptor `fd` is open.
  std::string WriteReportingScript(const std::string& name, int fd) const {
    return WriteScript(name, "{ printf '%s\\n' \"$0\"; readlink /proc/$$/fd/0; [ -e /proc/$$/fd/" + std::to_string(fd) +
                                 " ] && echo leaked; } > '" + fifo_ + "'\n");
  }

  // What a started program wrote; empty when nothing was written within a generous guard
  // against a hanging test.
  std::string ReadReport() const {
    const int fd = ::open(fifo_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return {};
    std::string text;
    pollfd entry{fd, POLLIN, 0};
    while (::poll(&entry, 1, 30000) > 0) {
      char buffer[512];
      const ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n > 0) {
        text.append(buffer, static_cast<std::size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        break;
      }
    }
    ::close(fd);
    return text;
  }

 private:
  test::TempFolder folder_;
  std::string fifo_;
  std::string opener_;
};

bool HasNoChildren() { return ::waitpid(-1, nullptr, WNOHANG) == -1 && errno == ECHILD; }

TEST(LaunchProgram, StartsAnExecutableDirectlyDetachedAndWithoutOurDescriptors) {
  LaunchRig rig;
  const int ours = ::open("/dev/zero", O_RDONLY);  // deliberately inheritable
  ASSERT_GE(ours, 0);
  const std::string script = rig.WriteReportingScript(std::string(AWKWARD_NAME) + ".sh", ours);

  const Status status = LaunchProgram(script, rig.Opener());
  ASSERT_TRUE(status.Ok()) << status.ErrorText();
  EXPECT_EQ(rig.ReadReport(), script + "\n/dev/null\n");
  ::close(ours);
  EXPECT_TRUE(HasNoChildren());
}

TEST(LaunchProgram, HandsEverythingElseToTheOpenerAsOneUnchangedWord) {
  LaunchRig rig;
  rig.WriteScript("not executable.txt", "exit 0\n", 0644);
  fs::create_directory(rig.Folder() / AWKWARD_NAME);

  struct Case {
    std::string Path;
    std::string Argument;
  };
  const std::string folder = rig.Folder().Path().string();
  const Case cases[] = {
      {folder + "/not executable.txt", folder + "/not executable.txt"},
      {folder + "/" + AWKWARD_NAME, folder + "/" + AWKWARD_NAME},
      {"https://example.org/a b?c=$(id)&d='e'", "https://example.org/a b?c=$(id)&d='e'"},
      {"-starts with dash", "./-starts with dash"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Path);
    const Status status = LaunchProgram(c.Path, rig.Opener());
    ASSERT_TRUE(status.Ok()) << status.ErrorText();
    EXPECT_EQ(rig.ReadReport(), "1\n" + c.Argument + "\n");
  }
  EXPECT_TRUE(HasNoChildren());
}

TEST(LaunchProgram, RefusesBadPathsAndNamesThePathWhenNothingStarts) {
  LaunchRig rig;
  // Executable by its mode, but no format the kernel can run.
  rig.Folder().WriteText("garbage",
                         "\x7f"
                         "ELF not really");
  const std::string garbage = (rig.Folder() / "garbage").string();
  ::chmod(garbage.c_str(), 0755);
  const std::string document = (rig.Folder() / "doc.txt").string();

  EXPECT_FALSE(LaunchProgram("", rig.Opener()).Ok());
  EXPECT_FALSE(LaunchProgram(std::string("a\0b", 3), rig.Opener()).Ok());

  const Status badExecutable = LaunchProgram(garbage, rig.Opener());
  ASSERT_FALSE(badExecutable.Ok());
  EXPECT_NE(badExecutable.ErrorText().find(garbage), std::string::npos) << badExecutable.ErrorText();

  const Status noOpener = LaunchProgram(document, (rig.Folder() / "missing opener").string());
  ASSERT_FALSE(noOpener.Ok());
  EXPECT_NE(noOpener.ErrorText().find(document), std::string::npos) << noOpener.ErrorText();
  EXPECT_TRUE(HasNoChildren());
}

}  // namespace
}  // namespace r36
