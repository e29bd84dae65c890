#pragma once
// The light test device: a device that only takes part in light synchronisation and tells
// what it received, so that the light-synchronisation dialog can be run and checked without
// lighting hardware. It exists for tests and the virtual devices only; its ids are among
// those reserved for testing and no real device bears them.
//
//   output report 0x30 (52 bytes): 1 = settings follow (0 = stop), confirmed, preview,
//                                   the 48 bytes of the light settings
//   feature report 0x31 (5 bytes): the heartbeat's tick count, u32 little-endian
//   feature report 0x32 (5 bytes): read: the device's zone bits, u32 little-endian

#include <cstddef>
#include <cstdint>

namespace r36 {

inline constexpr std::uint16_t LIGHT_TEST_VID = 0x1209;
inline constexpr std::uint16_t LIGHT_TEST_PID = 0x000E;
inline constexpr std::uint16_t LIGHT_TEST_USAGE = 0xFF5E;  // also the usage page
inline constexpr std::uint8_t LIGHT_TEST_FRAME_REPORT_ID = 0x30;
inline constexpr std::uint8_t LIGHT_TEST_TICK_REPORT_ID = 0x31;
inline constexpr std::uint8_t LIGHT_TEST_ZONES_REPORT_ID = 0x32;
inline constexpr std::size_t LIGHT_TEST_FRAME_HEADER = 3;
inline constexpr std::size_t LIGHT_TEST_SETTINGS_SIZE = 48;
inline constexpr std::size_t LIGHT_TEST_FRAME_REPORT_SIZE = 1 + LIGHT_TEST_FRAME_HEADER + LIGHT_TEST_SETTINGS_SIZE;
inline constexpr std::size_t LIGHT_TEST_FEATURE_REPORT_SIZE = 5;

}  // namespace r36
