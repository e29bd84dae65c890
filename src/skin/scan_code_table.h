#pragma once
// The built-in names and HID usage codes of the keys, by set-1 scan code. Each key has three
// variants: the plain scan code, the scan code with the E0 prefix, and the E0 scan code of an
// injected event, which is how multimedia keys arrive.

#include <array>
#include <cstdint>
#include <string_view>

namespace r36 {

inline constexpr int SCAN_CODE_COUNT = 128;

// Name (possibly empty) and usage code of one variant of a key. Usage 0 means none; a usage
// with bit 15 set is a Consumer-page usage whose code is the low 15 bits.
struct ScanCodeEntry {
  std::u16string_view Name{};
  std::uint16_t Usage = 0;
};

struct ScanCodeRow {
  ScanCodeEntry Plain{};
  ScanCodeEntry Extended{};
  ScanCodeEntry ExtendedInjected{};
};

// Rows indexed by scan code 0x00..0x7F; keys without an entry have empty rows.
const std::array<ScanCodeRow, SCAN_CODE_COUNT>& ScanCodeTable();

}  // namespace r36
