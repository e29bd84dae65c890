#pragma once
// Turns the key and mouse-button events the application's input filter sees into macro
// events: the key's name and usage code, held-key repeats dropped, and the time since the
// previous key or button change taken. Keys and buttons keep clocks of their own, both
// started by the first event of either kind. Used for the key field of the setup dialog and
// for recording macros.

#include <cstdint>
#include <optional>
#include <string>

namespace r36 {

class KeyNames;

// The longest pause measured between two taken events.
inline constexpr std::uint32_t CAPTURE_PAUSE_MAX_MS = 5000;

struct CapturedKey {
  std::uint16_t Event = 0;  // the macro event word: the key's code, 0x4000 when released
  std::u16string Name;
  bool Down = false;
  // Keys that report only one of press and release (the language keys); they are taken on
  // every event as a press.
  bool OneShot = false;
  std::uint32_t DelayMs = 0;  // since the previous taken key; 0 for the first
};

struct CapturedButton {
  std::uint16_t Event = 0;    // 0x2000 | mask pressed, 0x6000 | mask released
  std::uint32_t DelayMs = 0;  // since the previous button change taken; 0 for the first
};

class KeyCapture {
 public:
  explicit KeyCapture(const KeyNames& keyNames) : keyNames_(keyNames) {}

  // Forgets the last key and the clocks (the filter was installed or removed).
  void Reset();
  // The event of a key going down or up (hook flags as in key_names.h, time in ms from the
  // event); nothing for a key without a usage code or a repeat of the last one.
  std::optional<CapturedKey> TakeKey(int virtualKey, int scanCode, int hookFlags, std::uint32_t timeMs);
  // A mouse button (MOUSE_LEFT ... MOUSE_FORWARD) went down or up; nothing when that
  // changes no button's state.
  std::optional<CapturedButton> TakeButton(std::uint8_t mask, bool down, std::uint32_t timeMs);

 private:
  void StartClocks(std::uint32_t timeMs);

  const KeyNames& keyNames_;
  std::uint16_t lastCode_ = 0;
  int lastFlags_ = 0;
  bool clocksStarted_ = false;
  std::uint32_t keyboardClock_ = 0;
  std::uint32_t mouseClock_ = 0;
  std::uint8_t buttons_ = 0;
};

}  // namespace r36
