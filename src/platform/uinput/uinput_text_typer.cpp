/*
 * Types text by writing key events to a kernel uinput keyboard device, which the constructor
 * creates once and the destructor destroys. On every call, TypeText splits the text into
 * characters and asks the layout source for the current layout. For each character it sends the
 * strokes that layout gives, with each stroke wrapped in its Shift and AltGr presses and followed
 * by a short pause. Characters with no strokes are skipped and each is collected once, so the
 * returned error names them after the rest has been typed. When the device cannot be made, fd_
 * stays -1 and unavailable_ holds the reason that every TypeText returns.
 */
#include "platform/uinput/uinput_text_typer.h"

#include <fcntl.h>
#include <linux/uinput.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include "base/utf.h"
#include "platform/typed_characters.h"

namespace r36 {
namespace {

// The compositor reads the device's events in its own time; the kernel keeps only a few
// dozen unread events per reader and drops the rest, so the keys go out a little apart.
constexpr auto STROKE_PAUSE = std::chrono::milliseconds(4);

// Formats a character as its UTF-8 text in quotes, followed by its code point. Code points from
// 0x10000 up are first split into a UTF-16 surrogate pair: for 0x1F600, subtracting 0x10000 gives
// 0xF600, whose high ten bits (0x3D) give 0xD83D and whose low ten bits (0x200) give 0xDE00.
std::string CharacterName(char32_t character) {
  char code[16];
  std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(character));
  std::u16string utf16;
  if (character >= 0x10000) {
    utf16 += static_cast<char16_t>(0xD800 + ((character - 0x10000) >> 10));
    utf16 += static_cast<char16_t>(0xDC00 + ((character - 0x10000) & 0x3FF));
  } else {
    utf16 += static_cast<char16_t>(character);
  }
  return "\"" + Utf16ToUtf8(utf16) + "\" (" + code + ")";
}

}  // namespace

UinputTextTyper::UinputTextTyper(LayoutSource layout, const std::string& uinputPath) : layout_(std::move(layout)) {
  CreateDevice(uinputPath);
}

UinputTextTyper::~UinputTextTyper() {
  // A typer whose device was never created owns no descriptor, so there is nothing to destroy or
  // close.
  if (fd_ < 0) return;
  ioctl(fd_, UI_DEV_DESTROY);
  close(fd_);
}

void UinputTextTyper::CreateDevice(const std::string& uinputPath) {
  const int fd = open(uinputPath.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) {
    unavailable_ = "Typing a text on this desktop needs a keyboard device of the kernel, and " + uinputPath +
                   " cannot be opened (" + std::strerror(errno) + ").";
    return;
  }
  // The && chain skips every later ioctl once one is refused, so errno still comes from the
  // refusing call when the message below is built.
  bool made = ioctl(fd, UI_SET_EVBIT, EV_KEY) == 0 && ioctl(fd, UI_SET_EVBIT, EV_SYN) == 0;
  for (const std::uint16_t key : TypingKeys()) made = made && ioctl(fd, UI_SET_KEYBIT, key) == 0;
  uinput_setup setup{};
  setup.id.bustype = BUS_VIRTUAL;
  std::snprintf(setup.name, sizeof setup.name, "%s", UINPUT_KEYBOARD_NAME);
  // UI_DEV_SETUP has to follow the capability bits and precede UI_DEV_CREATE, which is the call
  // that makes the device appear.
  made = made && ioctl(fd, UI_DEV_SETUP, &setup) == 0 && ioctl(fd, UI_DEV_CREATE) == 0;
  if (!made) {
    unavailable_ =
        "The kernel refused r36plus a keyboard device to type texts with (" + std::string(std::strerror(errno)) + ").";
    // The descriptor is closed while fd_ stays -1, so Available() reports false and TypeText
    // returns unavailable_.
    close(fd);
    return;
  }
  fd_ = fd;
  char sysName[64] = {};
  // The sysfs name is asked for only after creation succeeded; if this ioctl fails, sysfsPath_
  // simply stays empty.
  if (ioctl(fd_, UI_GET_SYSNAME(sizeof sysName), sysName) >= 0) {
    sysfsPath_ = std::string("/sys/devices/virtual/input/") + sysName;
  }
}

Status UinputTextTyper::TypeText(std::u16string_view text) {
  if (!Available()) return Error{unavailable_};
  const std::vector<char32_t> characters = TypedCharacters(text);
  // A text that yields no characters types nothing and never calls the layout source.
  if (characters.empty()) return {};
  Result<LayoutKeys> layout = layout_();
  if (!layout) return Error{layout.ErrorText()};
  std::u32string missing;
  for (const char32_t character : characters) {
    const std::vector<KeyStroke> strokes = layout.Value().StrokesFor(character);
    // Each character without strokes is recorded once, however often it repeats; its empty stroke
    // list then sends nothing, and typing goes on with the next character.
    if (strokes.empty() && missing.find(character) == std::u32string::npos) missing += character;
    TypeStrokes(layout.Value(), strokes);
  }
  if (missing.empty()) return {};
  std::string names;
  for (const char32_t character : missing) names += (names.empty() ? "" : ", ") + CharacterName(character);
  return Error{"The keyboard layout " + layout.Value().Name() + " has no key for " + names +
               "; the rest of the text was typed."};
}

void UinputTextTyper::TypeStrokes(const LayoutKeys& layout, const std::vector<KeyStroke>& strokes) {
  for (const KeyStroke& stroke : strokes) {
    // Modifiers go down before the key and come up in reverse order after it, so the key is seen
    // with Shift and AltGr held.
    if (stroke.Shift) SendKey(layout.ShiftKey(), true);
    if (stroke.AltGr) SendKey(layout.AltGrKey(), true);
    SendKey(stroke.Key, true);
    SendKey(stroke.Key, false);
    if (stroke.AltGr) SendKey(layout.AltGrKey(), false);
    if (stroke.Shift) SendKey(layout.ShiftKey(), false);
    std::this_thread::sleep_for(STROKE_PAUSE);
  }
}

// Each key event a report of its own, as a keyboard sends them.
void UinputTextTyper::SendKey(std::uint16_t key, bool pressed) {
  input_event events[2] = {};
  events[0].type = EV_KEY;
  events[0].code = key;
  events[0].value = pressed ? 1 : 0;
  events[1].type = EV_SYN;
  events[1].code = SYN_REPORT;
  // A short or failed write is reported on stderr and otherwise ignored, so the remaining keys of
  // the text are still sent.
  if (write(fd_, events, sizeof events) != static_cast<ssize_t>(sizeof events)) {
    std::perror("r36plus: writing a key to the uinput device");
  }
}

}  // namespace r36
