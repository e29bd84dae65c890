/*
 * Follows which modifier keys are held through the keys a capture takes and classifies each key:
 * the first modifier press of a run gives MARK, the next other key press afterwards UNMARK, and
 * Ctrl+Tab without Alt or GUI gives LEAVE, or LEAVE_BACK with Shift.
 */
#include "macro/capture_exit.h"

namespace r36 {

namespace {

constexpr std::uint16_t USAGE_TAB = 0x2B;
constexpr std::uint16_t USAGE_FIRST_MODIFIER = 0xE0;
constexpr std::uint16_t USAGE_LAST_MODIFIER = 0xE7;
constexpr std::uint16_t CONSUMER_EVENT = 0x1000;
// Bits follow the usage offset from 0xE0, so Ctrl is bits 0 and 4 (0xE0 and 0xE4).
constexpr std::uint8_t CTRL = 0x11;  // left and right
constexpr std::uint8_t SHIFT = 0x22;
constexpr std::uint8_t ALT_OR_GUI = 0xCC;

}  // namespace

CaptureExitStep CaptureExit::Take(const CapturedKey& key) {
  const std::uint16_t usage = key.Event & 0x0FFF;
  const bool keyboard = (key.Event & CONSUMER_EVENT) == 0;
  if (keyboard && usage >= USAGE_FIRST_MODIFIER && usage <= USAGE_LAST_MODIFIER) {
    // Usage 0xE0 to 0xE7 maps to bits 0 to 7, e.g. 0xE1 to 0x02.
    const auto bit = static_cast<std::uint8_t>(1U << (usage - USAGE_FIRST_MODIFIER));
    if (!key.Down) {
      held_ &= static_cast<std::uint8_t>(~bit);
      return CaptureExitStep::NONE;
    }
    const bool runStarts = held_ == 0;
    held_ |= bit;
    // The mark stays until another key press uses it.
    marked_ = marked_ || runStarts;
    return runStarts ? CaptureExitStep::MARK : CaptureExitStep::NONE;
  }
  // Releases of other keys change nothing.
  if (!key.Down) return CaptureExitStep::NONE;
  const bool exit = keyboard && usage == USAGE_TAB && (held_ & CTRL) != 0 && (held_ & ALT_OR_GUI) == 0;
  if (exit) return (held_ & SHIFT) != 0 ? CaptureExitStep::LEAVE_BACK : CaptureExitStep::LEAVE;
  if (!marked_) return CaptureExitStep::NONE;
  marked_ = false;
  return CaptureExitStep::UNMARK;
}

void CaptureExit::Reset() {
  held_ = 0;
  marked_ = false;
}

}  // namespace r36
