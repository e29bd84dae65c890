#pragma once
// Typing a text into the focused window through a keyboard device of the kernel's own
// (uinput): the way on Wayland compositors without virtual keyboards for clients (GNOME,
// KDE Plasma). The compositor reads the device like any keyboard, with the user's layout,
// so each character is typed with the keys and modifiers that give it in that layout.

#include <functional>
#include <string>
#include <string_view>

#include "base/result.h"
#include "platform/text_typer.h"
#include "platform/uinput/layout_keys.h"

namespace r36 {

class UinputTextTyper : public TextTyper {
 public:
  // The user's layout, asked for at each text (it may have changed since the last one).
  using LayoutSource = std::function<Result<LayoutKeys>()>;

  // Creates the keyboard device at once: the compositor takes a moment to pick up a new
  // device, and the device lasts as long as the typer, so no key of a text is lost.
  explicit UinputTextTyper(LayoutSource layout, const std::string& uinputPath = "/dev/uinput");
  ~UinputTextTyper() override;
  UinputTextTyper(const UinputTextTyper&) = delete;
  UinputTextTyper& operator=(const UinputTextTyper&) = delete;

  bool Available() const { return fd_ >= 0; }
  // Why the device could not be made and what would allow it; empty when Available().
  const std::string& UnavailableReason() const { return unavailable_; }
  // The device's folder in sysfs (/sys/devices/virtual/input/inputN); empty when unknown.
  const std::string& SysfsPath() const { return sysfsPath_; }

  // Types each character the layout has (a dead key first where it composes it) and names
  // the others, which are left out.
  Status TypeText(std::u16string_view text) override;

 private:
  void CreateDevice(const std::string& uinputPath);
  void TypeStrokes(const LayoutKeys& layout, const std::vector<KeyStroke>& strokes);
  void SendKey(std::uint16_t key, bool pressed);

  LayoutSource layout_;
  int fd_ = -1;
  std::string unavailable_;
  std::string sysfsPath_;
};

// The device's name, by which tests and udev rules find it.
inline constexpr const char* UINPUT_KEYBOARD_NAME = "r36plus text keyboard";

}  // namespace r36
