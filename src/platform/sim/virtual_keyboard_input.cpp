/*
 * Turns one control line into an action of the virtual keyboard: an input report sent with the
 * command report id, a G-mode settings change, or the device plugged out or in.
 */
#include "platform/sim/virtual_keyboard_input.h"

#include <charconv>

#include "device/settings_header.h"
#include "drivers/r36/r36_protocol.h"

namespace r36 {

namespace {

bool ParseCode(std::string_view text, std::uint8_t& code) {
  unsigned value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Fails on empty text, a leading space or sign, trailing characters and values above 255, so
  // "key 300" and "key 5x" both return false.
  if (error != std::errc() || end != text.data() + text.size() || value > 255) return false;
  code = static_cast<std::uint8_t>(value);
  return true;
}

}  // namespace

bool ApplyVirtualInput(SimHidController& controller, SimHidDevice& device, VirtualR36& keyboard,
                       std::string_view line) {
  const auto send = [&](const auto& report) { controller.SendInput(device, R36_COMMAND_REPORT_ID, report); };
  if (line.starts_with("key ")) {
    std::uint8_t code = 0;
    if (!ParseCode(line.substr(4), code)) return false;
    send(keyboard.HostActionReport(code));
  } else if (line == "gmode on" || line == "gmode off") {
    // As the keyboard does when its G-mode key is pressed: the setting and its checksum change.
    keyboard.Memory()[0] = line == "gmode on" ? 1 : 0;
    // The header is sealed before SettingsReport is built, so the report carries the checksum of
    // the new G-mode byte.
    SealSettingsHeader(keyboard.Memory().first<SETTINGS_HEADER_SIZE>());
    send(keyboard.SettingsReport());
  } else if (line == "data") {
    send(keyboard.DataChangedReport());
  } else if (line == "unplug") {
    controller.Unplug(device);
  } else if (line == "plug") {
    controller.PlugBackIn(device);
  } else {
    return false;
  }
  return true;
}

}  // namespace r36
