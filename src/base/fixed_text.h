#pragma once
// Fixed UTF-16 text buffers inside images: a buffer of maxChars + 1 units holds at most
// maxChars characters and always a terminating zero; the units after the text are zero.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace r36 {

// Writes `text` cut to maxChars units (a surrogate pair is never split) into the buffer
// of maxChars + 1 units at `offset`.
void PutFixedText(std::span<std::uint8_t> image, std::size_t offset, std::size_t maxChars, std::u16string_view text);

// Reads the buffer of maxChars + 1 units at `offset` up to its first zero unit. A buffer
// without any zero (damaged data) yields its first maxChars units.
std::u16string GetFixedText(std::span<const std::uint8_t> image, std::size_t offset, std::size_t maxChars);

// The text as it would be stored in a buffer of maxChars characters.
std::u16string_view CutToFixedText(std::u16string_view text, std::size_t maxChars);

}  // namespace r36
