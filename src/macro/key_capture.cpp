/*
 * Filters hook key and mouse-button events into macro events. TakeKey names the key through
 * KeyNames, drops repeats of the last usage with the same flags and measures the pause on the
 * keyboard clock; TakeButton keeps the held-button mask, drops events that change nothing and
 * measures on the mouse clock. Both clocks start at the first event of either kind, so that first
 * event reports 0.
 */
#include "macro/key_capture.h"

#include <algorithm>

#include "skin/key_names.h"

namespace r36 {

namespace {

// Repeats are told apart only by these flags, so the release of the last key, which differs in the
// released flag, is taken.
constexpr int TAKEN_FLAGS = HOOK_FLAG_EXTENDED | HOOK_FLAG_INJECTED | HOOK_FLAG_RELEASED;
constexpr std::uint16_t USAGE_LANGUAGE_1 = 0x90;
constexpr std::uint16_t USAGE_LANGUAGE_2 = 0x91;
// Usage 0x88 is shared by two keys that only the virtual-key code tells apart: one reports
// press and release as one event, the other is not a key at all.
constexpr std::uint16_t USAGE_SHARED_0X88 = 0x88;
constexpr int VK_ONE_SHOT_0X88 = 0xF2;
constexpr int VK_IGNORED_0X88 = 0xF0;

std::uint16_t EventOf(std::uint16_t code, bool down) {
  // The low 12 bits carry the usage; 0x1000 marks a consumer usage and 0x4000 a release.
  std::uint16_t event = code & 0x0FFF;
  if ((code & CONSUMER_USAGE_FLAG) != 0) event |= 0x1000;
  if (!down) event |= 0x4000;
  return event;
}

}  // namespace

void KeyCapture::Reset() {
  lastCode_ = 0;
  lastFlags_ = 0;
  buttons_ = 0;
  clocksStarted_ = false;
}

void KeyCapture::StartClocks(std::uint32_t timeMs) {
  if (clocksStarted_) return;
  clocksStarted_ = true;
  keyboardClock_ = timeMs;
  mouseClock_ = timeMs;
}

std::optional<CapturedKey> KeyCapture::TakeKey(int virtualKey, int scanCode, int hookFlags, std::uint32_t timeMs) {
  KeyEventName key = keyNames_.KeyNameFromEvent(virtualKey, scanCode, hookFlags);
  bool down = (hookFlags & HOOK_FLAG_RELEASED) == 0;
  bool oneShot = false;
  // Usage 0 makes the check below drop this key.
  if (key.Usage == USAGE_SHARED_0X88 && virtualKey == VK_IGNORED_0X88) key.Usage = 0;
  if (key.Usage == USAGE_LANGUAGE_1 || key.Usage == USAGE_LANGUAGE_2 ||
      (key.Usage == USAGE_SHARED_0X88 && virtualKey == VK_ONE_SHOT_0X88)) {
    // Clearing the last code lets every event of a one-shot key be taken, each reported as a
    // press.
    lastCode_ = 0;
    down = true;
    oneShot = true;
  }
  const int flags = hookFlags & TAKEN_FLAGS;
  if (key.Usage == 0 || (key.Usage == lastCode_ && flags == lastFlags_)) return std::nullopt;
  lastCode_ = key.Usage;
  lastFlags_ = flags;
  StartClocks(timeMs);
  // Unsigned difference, then capped, e.g. events 12000 ms apart give 5000.
  const std::uint32_t delay = std::min(timeMs - keyboardClock_, CAPTURE_PAUSE_MAX_MS);
  keyboardClock_ = timeMs;
  return CapturedKey{EventOf(key.Usage, down), std::move(key.Name), down, oneShot, delay};
}

std::optional<CapturedButton> KeyCapture::TakeButton(std::uint8_t mask, bool down, std::uint32_t timeMs) {
  // E.g. with left already held, another left press yields the same mask and no event.
  const auto buttons = static_cast<std::uint8_t>(down ? buttons_ | mask : buttons_ & ~mask);
  if (mask == 0 || buttons == buttons_) return std::nullopt;
  buttons_ = buttons;
  StartClocks(timeMs);
  const std::uint32_t delay = std::min(timeMs - mouseClock_, CAPTURE_PAUSE_MAX_MS);
  mouseClock_ = timeMs;
  return CapturedButton{static_cast<std::uint16_t>((down ? 0x2000 : 0x6000) | mask), delay};
}

}  // namespace r36
