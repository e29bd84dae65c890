/*
 * Converts between the command-line text of a macro event and the 16-bit event words of a macro.
 * Parsing splits the text at its last space into a name and an action. A pause number becomes one
 * pause word. Any other name is looked up first among the mouse button names, then in the key name
 * table, giving one or two words. Writing goes the other way: it appends " down" or " up" to the
 * item's own text, chosen by the event's kind.
 */
#include "cli/macro_event_syntax.h"

#include <array>
#include <charconv>

#include "base/utf.h"
#include "device/event_word.h"

namespace r36::cli {

namespace {

struct MouseName {
  std::string_view Name;
  std::uint8_t Mask;
};

// Names are compared exactly and before the key table, so case matters and a key table name equal
// to one of these is never consulted.
constexpr std::array<MouseName, 5> MOUSE_NAMES = {{{"MS-Left", MOUSE_LEFT},
                                                   {"MS-Right", MOUSE_RIGHT},
                                                   {"MS-Middle", MOUSE_MIDDLE},
                                                   {"MS-Backward", MOUSE_BACKWARD},
                                                   {"MS-Forward", MOUSE_FORWARD}}};

Result<std::vector<std::uint16_t>> Pause(std::string_view number, std::string_view text) {
  int ms = 0;
  // The whole number must be consumed: "20x ms" stops early and "0 ms" falls below 1, so both are
  // refused.
  const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), ms);
  if (ec != std::errc() || end != number.data() + number.size() || ms < 1 || ms > EVENT_PAUSE_MAX_MS)
    return Error{"'" + std::string(text) + "': a pause is 1-16383 ms"};
  return std::vector<std::uint16_t>{PauseEvent(static_cast<std::uint16_t>(ms))};
}

}  // namespace

Result<std::vector<std::uint16_t>> ParseMacroEvent(std::string_view text, const KeyNames& keyNames) {
  // The last space is used so that key names with spaces split correctly: "NPAD 7 up" gives the
  // name "NPAD 7" and the action "up". A leading space leaves an empty name and is refused.
  const std::size_t space = text.rfind(' ');
  if (space == std::string_view::npos || space == 0)
    return Error{"'" + std::string(text) + "': write an event as 'KEY down', 'KEY up', 'MS-Left click' or '20 ms'"};
  const std::string_view name = text.substr(0, space);
  const std::string_view action = text.substr(space + 1);
  if (action == "ms") return Pause(name, text);
  if (action != "down" && action != "up" && action != "click")
    return Error{"'" + std::string(text) + "': the action is down, up or click"};

  // Zero marks that no mouse name matched.
  std::uint16_t press = 0;
  for (const auto& mouse : MOUSE_NAMES)
    if (mouse.Name == name) press = MouseEvent(mouse.Mask, false);
  if (press == 0) {
    const auto usage = keyNames.UsageFromTableName(Utf8ToUtf16(name));
    if (!usage) return Error{"'" + std::string(text) + "': unknown key name '" + std::string(name) + "'"};
    press = EventFromUsage(*usage, false);
  }
  if (action == "down") return std::vector<std::uint16_t>{press};
  if (action == "up") return std::vector<std::uint16_t>{ReleaseOf(press)};
  // Click: the press first, then its release.
  return std::vector<std::uint16_t>{press, ReleaseOf(press)};
}

std::string MacroEventText(const MacroEventItem& item) {
  const std::string text = Utf16ToUtf8(item.Text);
  switch (item.Kind()) {
    case EventKind::PAUSE:
      return text;  // already "N ms"
    case EventKind::KEY_PRESS:
    case EventKind::MOUSE_PRESS:
      return text + " down";
    // Every kind other than a pause or a press is written as a release.
    default:
      return text + " up";
  }
}

}  // namespace r36::cli
