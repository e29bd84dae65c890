#pragma once
// Small text and value helpers shared by the screens.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace r36 {

// A firmware version code as hexadecimal digits with a point before the last two:
// 0x0105 gives "1.05", 0x1A23 gives "1A.23", 0x0009 gives "0.09".
std::u16string VersionText(std::uint16_t code);

// A caption that a menu shows literally: "-" alone becomes "-&" (not a separator),
// otherwise every "&" is doubled.
std::u16string EscapeMenuCaption(std::u16string_view caption);

// Index of the first entry equal to name (case counts), or -1.
int IndexOfName(std::string_view name, std::span<const std::string_view> names);

// The colour value that means "no colour" in skin operations.
inline constexpr std::uint32_t NO_COLOR = 0x80000000;

// With NO_COLOR, reads the three bytes as a colour 0x00BBGGRR (first byte lowest);
// otherwise stores the colour's three low bytes in that order and returns the colour.
std::uint32_t Rgb3(std::span<std::uint8_t, 3> bytes, std::uint32_t color);

}  // namespace r36
