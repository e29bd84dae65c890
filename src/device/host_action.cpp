/*
 * Finds the first key event that asks the program to launch something or type text, reading at
 * most MAX_EVENTS events of a function. It tests only device-function presses; the low byte of
 * such an event gives both the kind of action and the button.
 */
#include "device/host_action.h"

#include <algorithm>

#include "device/event_word.h"

namespace r36 {

namespace {

constexpr std::uint8_t HOST_ACTION_FLAG = DEVICE_FUNCTION_LAUNCH;
// The bits in which the send-string code differs from the launch code; a flagged code with any of
// them set types text.
constexpr std::uint8_t HOST_ACTION_TYPE_TEXT = DEVICE_FUNCTION_SEND_STRING ^ DEVICE_FUNCTION_LAUNCH;
constexpr std::uint8_t HOST_ACTION_BUTTON_MASK = 0x3F;

}  // namespace

std::optional<HostAction> HostActionOf(ConstFunctionView function) {
  // A stored count above MAX_EVENTS is not trusted, so the loop never reads past the events the
  // keyboard can hold.
  const int count = std::min<int>(function.EventCount(), MAX_EVENTS);
  for (int i = 0; i < count; ++i) {
    const std::uint16_t event = function.Event(i);
    if (ActionOf(event) != EventAction::PRESS || DeviceOf(event) != EventDevice::DEVICE_FUNCTION) continue;
    const auto code = static_cast<std::uint8_t>(event & 0xFF);
    if ((code & HOST_ACTION_FLAG) == 0) continue;
    return HostAction{(code & HOST_ACTION_TYPE_TEXT) != 0, code & HOST_ACTION_BUTTON_MASK};
  }
  return std::nullopt;
}

}  // namespace r36
