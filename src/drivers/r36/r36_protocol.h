#pragma once
// The R36 keyboard's protocol: commands and replies over report 9 (request: command,
// address low, address high, length, data; reply: 63 bytes with the same layout, the SYNC
// reply carrying the 17 settings bytes right after its command byte), feature report 20
// with the settings header, and the reports the keyboard sends by itself. Shared by the
// device class and the virtual keyboard.

#include <cstddef>
#include <cstdint>

namespace r36 {

// Commands of report 9.
enum R36Command : std::uint8_t {
  SYNC = 0x01,
  BEGIN_WRITE = 0x02,
  READ = 0x03,
  WRITE = 0x04,
  WRITE_SETTINGS = 0x05,
  END_WRITE = 0x07,
  BEGIN_SETTINGS = 0x21,
  END_SETTINGS = 0x22,
  BEGIN_READ = 0x23,
  FACTORY_RESET = 0x71,
};

// Reports the keyboard sends by itself.
inline constexpr std::uint8_t R36_REPORT_HOST_ACTION = 0x11;
inline constexpr std::uint8_t R36_REPORT_DATA_CHANGED = 0x72;

inline constexpr std::uint8_t R36_COMMAND_REPORT_ID = 9;
inline constexpr std::uint8_t R36_HEADER_FEATURE_ID = 20;
inline constexpr std::size_t R36_REPORT_DATA_SIZE = 63;
inline constexpr std::size_t R36_MAX_CHUNK = 59;
inline constexpr std::uint16_t R36_KEY_IMAGES_ADDRESS = 0x300;
inline constexpr std::uint16_t R36_MEMORY_END = 0x700;
inline constexpr std::uint16_t R36_USAGE = 0xFF19;

}  // namespace r36
