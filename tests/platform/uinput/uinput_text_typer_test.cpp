// The uinput typer against the kernel: the keys of each text, read back from the event node
// of the device it makes. Needs /dev/uinput (as root, with the uinput and evdev modules):
// the virtual machine of tests/kernel runs it; elsewhere it is skipped.
#include "platform/uinput/uinput_text_typer.h"

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/input.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "base/utf.h"

namespace r36 {
namespace {

using namespace std::chrono_literals;

std::string Press(std::uint16_t key) { return "+" + std::to_string(key); }
std::string Release(std::uint16_t key) { return "-" + std::to_string(key); }
std::vector<std::string> Tap(std::uint16_t key) { return {Press(key), Release(key)}; }
std::vector<std::string> With(std::uint16_t modifier, std::uint16_t key) {
  return {Press(modifier), Press(key), Release(key), Release(modifier)};
}

// The event node of the device in sysfs (/dev/input/eventN), once the kernel has made it.
std::string EventNode(const std::string& sysfsPath) {
  for (int attempt = 0; attempt < 200; ++attempt) {
    if (DIR* folder = opendir(sysfsPath.c_str()); folder != nullptr) {
      std::string name;
      while (const dirent* entry = readdir(folder)) {
        if (std::string_view(entry->d_name).starts_with("event")) name = entry->d_name;
      }
      closedir(folder);
      if (!name.empty() && access(("/dev/input/" + name).c_str(), R_OK) == 0) return "/dev/input/" + name;
    }
    std::this_thread::sleep_for(10ms);
  }
  return {};
}

// Reads struct input_event from the node while a text is typed (the kernel keeps only a
// few dozen unread events): each key event as "+key" or "-key", and whether every one
// was followed by its SYN_REPORT.
class EventReader {
 public:
  explicit EventReader(const std::string& node) : fd_(open(node.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)) {
    thread_ = std::thread([this] { Read(); });
  }
  ~EventReader() {
    Stop();
    if (fd_ >= 0) close(fd_);
  }
  bool Opened() const { return fd_ >= 0; }

  // The keys read until no event came for a while.
  std::vector<std::string> Keys() {
    std::this_thread::sleep_for(300ms);
    Stop();
    return keys_;
  }
  bool EachKeyReported() const { return !unreported_; }

 private:
  void Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
  }

  void Read() {
    bool keyPending = false;
    while (!stop_) {
      pollfd poller{fd_, POLLIN, 0};
      if (poll(&poller, 1, 20) <= 0) continue;
      input_event event{};
      while (read(fd_, &event, sizeof event) == static_cast<ssize_t>(sizeof event)) {
        if (event.type == EV_KEY) {
          if (keyPending) unreported_ = true;
          keys_.push_back((event.value != 0 ? "+" : "-") + std::to_string(event.code));
          keyPending = true;
        } else if (event.type == EV_SYN && event.code == SYN_REPORT) {
          keyPending = false;
        }
      }
    }
  }

  int fd_;
  std::atomic<bool> stop_ = false;
  std::thread thread_;
  std::vector<std::string> keys_;
  bool unreported_ = false;
};

struct TypingCase {
  std::u16string Text;
  std::vector<std::vector<std::string>> Keys;
  std::string Untyped;  // what the error names, empty when everything types
};

TEST(UinputTextTyper, GermanLayoutTypesWithItsKeysAndModifiers) {
  UinputTextTyper typer([] { return LayoutKeys::FromNames({"de", "", ""}, "en_US.UTF-8"); });
  if (!typer.Available()) GTEST_SKIP() << typer.UnavailableReason();
  const std::string node = EventNode(typer.SysfsPath());
  ASSERT_FALSE(node.empty()) << "no event node under " << typer.SysfsPath();

  const std::vector<TypingCase> cases = {
      {u"Grüße €5",
       {With(KEY_LEFTSHIFT, KEY_G), Tap(KEY_R), Tap(KEY_LEFTBRACE), Tap(KEY_MINUS), Tap(KEY_E), Tap(KEY_SPACE),
        With(KEY_RIGHTALT, KEY_E), Tap(KEY_5)},
       ""},
      // A dead key and the key it composes with; Return for a line end.
      {u"â\n", {Tap(KEY_GRAVE), Tap(KEY_A), Tap(KEY_ENTER)}, ""},
      // Characters of no layout here are named once and left out; the others are typed.
      {u"aфыф@", {Tap(KEY_A), With(KEY_RIGHTALT, KEY_Q)}, "\"ф\" (U+0444), \"ы\" (U+044B)"},
  };
  for (const TypingCase& c : cases) {
    SCOPED_TRACE("text " + Utf16ToUtf8(c.Text));
    EventReader reader(node);
    ASSERT_TRUE(reader.Opened());
    const Status typed = typer.TypeText(c.Text);
    std::vector<std::string> expected;
    for (const auto& stroke : c.Keys) expected.insert(expected.end(), stroke.begin(), stroke.end());
    EXPECT_EQ(reader.Keys(), expected);
    EXPECT_TRUE(reader.EachKeyReported());
    if (c.Untyped.empty()) {
      EXPECT_TRUE(typed.Ok()) << typed.ErrorText();
    } else {
      ASSERT_FALSE(typed.Ok());
      EXPECT_NE(typed.ErrorText().find(c.Untyped), std::string::npos) << typed.ErrorText();
    }
  }
}

TEST(UinputTextTyper, WithoutUinputSaysWhy) {
  UinputTextTyper typer([] { return LayoutKeys::FromNames({"us", "", ""}); }, "/nonexistent/uinput");
  EXPECT_FALSE(typer.Available());
  EXPECT_NE(typer.UnavailableReason().find("/nonexistent/uinput"), std::string::npos);
  const Status typed = typer.TypeText(u"a");
  ASSERT_FALSE(typed.Ok());
  EXPECT_EQ(typed.ErrorText(), typer.UnavailableReason());
}

}  // namespace
}  // namespace r36
