#pragma once
// The firmware image compiled into the program for the R36, generated at build time. Builds
// for the test USB ids carry a generated placeholder that only the virtual keyboard takes;
// builds for other ids carry the image given at configure time, or none.

#include <cstdint>
#include <span>
#include <string_view>

namespace r36 {

inline constexpr std::uint32_t R36_BUILTIN_FIRMWARE_SIZE = 61440;

struct BuiltInFirmwareData {
  std::string_view Name;  // the release file name; empty when the build carries no image
  std::span<const std::uint8_t> Image;
};

BuiltInFirmwareData BuiltInR36Firmware();

}  // namespace r36
