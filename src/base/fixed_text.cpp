/*
 * Stores UTF-16 text in fixed zero-terminated buffers of little-endian units and reads it back.
 * Each function checks the full buffer range before touching it.
 */
#include "base/fixed_text.h"

#include "base/le_image.h"

namespace r36 {

std::u16string_view CutToFixedText(std::u16string_view text, std::size_t maxChars) {
  if (text.size() <= maxChars) return text;
  // For example, with maxChars 3 a text whose third unit is a high surrogate is cut to 2 units.
  std::size_t length = maxChars;
  // A high surrogate whose partner falls beyond the cut would be a broken character.
  if (length > 0 && text[length - 1] >= 0xD800 && text[length - 1] <= 0xDBFF) --length;
  return text.substr(0, length);
}

void PutFixedText(std::span<std::uint8_t> image, std::size_t offset, std::size_t maxChars, std::u16string_view text) {
  CheckImageRange(image.size(), offset, 2 * (maxChars + 1));
  const std::u16string_view stored = CutToFixedText(text, maxChars);
  // The loop runs through maxChars inclusive, so the terminator and every unit after the text are
  // written as zero. With maxChars 3 and text "ab", the units are 'a', 'b', 0, 0.
  for (std::size_t i = 0; i <= maxChars; ++i)
    PutU16(image, offset + 2 * i, i < stored.size() ? static_cast<std::uint16_t>(stored[i]) : 0);
}

std::u16string GetFixedText(std::span<const std::uint8_t> image, std::size_t offset, std::size_t maxChars) {
  CheckImageRange(image.size(), offset, 2 * (maxChars + 1));
  std::u16string text;
  // The last unit of the buffer is never read.
  for (std::size_t i = 0; i < maxChars; ++i) {
    const std::uint16_t unit = GetU16(image, offset + 2 * i);
    if (unit == 0) break;
    text += static_cast<char16_t>(unit);
  }
  return text;
}

}  // namespace r36
