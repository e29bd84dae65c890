#pragma once
// USB ids of the devices this program drives. They come from the build (CMake cache
// variables); the defaults are ids reserved for testing, which the virtual keyboard uses.

#include <cstdint>

namespace r36 {

inline constexpr std::uint16_t R36_VID = R36_USB_VID;
inline constexpr std::uint16_t R36_PID = R36_USB_PID;
inline constexpr std::uint16_t BOOT_VID = R36_USB_BOOT_VID;
inline constexpr std::uint16_t BOOT_PID_2 = R36_USB_BOOT_PID_2;
inline constexpr std::uint16_t BOOT_PID_3 = R36_USB_BOOT_PID_3;
inline constexpr std::uint16_t BOOT_PID_4 = R36_USB_BOOT_PID_4;
inline constexpr std::uint16_t RAW_SOURCE_PID = R36_USB_RAW_SOURCE_PID;

}  // namespace r36
