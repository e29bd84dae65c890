#pragma once
// The keyboard's image of one macro button: block (252), companion word (2) and a checksum
// over both, starting from 0x8032. The four images live at keyboard addresses 0x300..0x6FF.

#include <array>
#include <cstdint>

#include "device/function_entry.h"

namespace r36 {

inline constexpr std::size_t KEY_IMAGE_SIZE = 256;
inline constexpr std::uint16_t KEYBOARD_CHECKSUM_START = 0x8032;

using KeyImage = std::array<std::uint8_t, KEY_IMAGE_SIZE>;

// An event count above 125 is sent as 125.
KeyImage BuildKeyImage(const FunctionEntry& function);
bool KeyImageChecksumValid(const KeyImage& image);
FunctionEntry FunctionFromKeyImage(const KeyImage& image);

}  // namespace r36
