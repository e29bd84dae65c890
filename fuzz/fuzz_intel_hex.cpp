// Intel HEX text: firmware files picked by the user.
#include <string_view>

#include "firmware/intel_hex.h"

// Splits arbitrary text into lines and parses them as Intel HEX into a flash image that stays
// across inputs; a failed parse must name a line between 1 and the line count.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace r36;
  static FlashImageState state;
  const auto lines = SplitHexText(std::string_view(reinterpret_cast<const char*>(data), size));
  const bool ok = ParseHexLines(state, lines, FLASH_FILL_BYTE);
  if (!ok && (state.LastError.Line < 1 || static_cast<std::size_t>(state.LastError.Line) > lines.size()))
    __builtin_trap();
  return 0;
}
