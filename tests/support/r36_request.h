#pragma once
// The keyboard's output report 9 written out by hand, so that tests do not depend on the
// encoder they check.

#include <algorithm>
#include <cstdint>
#include <vector>

namespace r36 {

// Report id 9, command, address little-endian, length, data from byte 5; 64 bytes.
inline std::vector<std::uint8_t> R36Request(std::uint8_t command, std::uint16_t address, std::uint8_t length,
                                            const std::vector<std::uint8_t>& data = {}) {
  std::vector<std::uint8_t> report(64, 0);
  report[0] = 9;
  report[1] = command;
  report[2] = static_cast<std::uint8_t>(address & 0xFF);
  report[3] = static_cast<std::uint8_t>(address >> 8);
  report[4] = length;
  std::copy(data.begin(), data.end(), report.begin() + 5);
  return report;
}

}  // namespace r36
