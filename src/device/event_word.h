#pragma once
// The 16-bit event words of function blocks:
//   bits 15..14  00 press, 01 release, 11 pause (10 is not a valid action)
//   pause:       bits 13..0 the length in milliseconds (0..16383)
//   press/release: bits 13..12 the device class, bits 11..0 its code:
//     00 keyboard: bits 7..0 HID keyboard usage, bits 11..8 modifiers (Ctrl, Shift, Alt, Win)
//     01 consumer control: bits 11..0 HID consumer usage
//     10 mouse: bits 7..0 button mask, bits 11..8 a signed wheel step
//     11 device function: bits 7..0 a function code of the keyboard's firmware

#include <cstdint>

namespace r36 {

enum class EventAction : std::uint8_t { PRESS = 0, RELEASE = 1, INVALID = 2, PAUSE = 3 };
enum class EventDevice : std::uint8_t { KEYBOARD = 0, CONSUMER = 1, MOUSE = 2, DEVICE_FUNCTION = 3 };

inline constexpr std::uint16_t EVENT_RELEASE_BIT = 0x4000;
inline constexpr std::uint16_t EVENT_PAUSE_BITS = 0xC000;
inline constexpr std::uint16_t EVENT_PAUSE_MAX_MS = 0x3FFF;

inline constexpr std::uint16_t MODIFIER_CTRL = 0x0100;
inline constexpr std::uint16_t MODIFIER_SHIFT = 0x0200;
inline constexpr std::uint16_t MODIFIER_ALT = 0x0400;
inline constexpr std::uint16_t MODIFIER_WIN = 0x0800;

inline constexpr std::uint8_t MOUSE_LEFT = 0x01;
inline constexpr std::uint8_t MOUSE_RIGHT = 0x02;
inline constexpr std::uint8_t MOUSE_MIDDLE = 0x04;
inline constexpr std::uint8_t MOUSE_BACKWARD = 0x08;
inline constexpr std::uint8_t MOUSE_FORWARD = 0x10;

// Device-function codes that the program, not the keyboard, carries out; the button index
// (0..3) is OR-ed into them when assigned.
inline constexpr std::uint8_t DEVICE_FUNCTION_LAUNCH = 0x80;
inline constexpr std::uint8_t DEVICE_FUNCTION_SEND_STRING = 0xC0;

// Usage codes of the key-name table: bit 15 marks a consumer-control usage.
inline constexpr std::uint16_t CONSUMER_USAGE_BIT = 0x8000;

constexpr EventAction ActionOf(std::uint16_t event) { return static_cast<EventAction>(event >> 14); }
constexpr EventDevice DeviceOf(std::uint16_t event) { return static_cast<EventDevice>((event >> 12) & 0x3); }
constexpr std::uint16_t PauseMsOf(std::uint16_t event) { return event & EVENT_PAUSE_MAX_MS; }

constexpr std::uint16_t PauseEvent(std::uint16_t ms) {
  return static_cast<std::uint16_t>(EVENT_PAUSE_BITS | (ms & EVENT_PAUSE_MAX_MS));
}

// The event of a key-name usage code (consumer usages carry bit 15).
constexpr std::uint16_t EventFromUsage(std::uint16_t usage, bool release) {
  return static_cast<std::uint16_t>((usage & 0x0FFF) | ((usage & CONSUMER_USAGE_BIT) ? 0x1000 : 0) |
                                    (release ? EVENT_RELEASE_BIT : 0));
}

// The usage code of a keyboard or consumer-control event.
constexpr std::uint16_t UsageFromEvent(std::uint16_t event) {
  return static_cast<std::uint16_t>((event & 0x0FFF) |
                                    (DeviceOf(event) == EventDevice::CONSUMER ? CONSUMER_USAGE_BIT : 0));
}

constexpr std::uint16_t MouseEvent(std::uint8_t mask, bool release) {
  return static_cast<std::uint16_t>(0x2000 | mask | (release ? EVENT_RELEASE_BIT : 0));
}

// The release that belongs to a press.
constexpr std::uint16_t ReleaseOf(std::uint16_t press) {
  return static_cast<std::uint16_t>((press & 0x3FFF) | EVENT_RELEASE_BIT);
}

}  // namespace r36
