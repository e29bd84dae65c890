/*
 * Formats firmware version codes, escapes menu captions, looks names up in a list, and packs or
 * unpacks three-byte colours.
 */
#include "base/text_helpers.h"

namespace r36 {

std::u16string VersionText(std::uint16_t code) {
  static constexpr char16_t DIGITS[] = u"0123456789ABCDEF";
  const auto digit = [&](int shift) { return DIGITS[(code >> shift) & 0xF]; };
  std::u16string text;
  // The highest digit appears only when it is not 0, while the next one always appears: 0x0FFF
  // gives "F.FF".
  if (code >= 0x1000) text += digit(12);
  text += digit(8);
  text += u'.';
  text += digit(4);
  text += digit(0);
  return text;
}

std::u16string EscapeMenuCaption(std::u16string_view caption) {
  if (caption == u"-") return u"-&";
  std::u16string text;
  for (char16_t c : caption) {
    text += c;
    if (c == u'&') text += u'&';
  }
  return text;
}

int IndexOfName(std::string_view name, std::span<const std::string_view> names) {
  for (std::size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) return static_cast<int>(i);
  return -1;
}

std::uint32_t Rgb3(std::span<std::uint8_t, 3> bytes, std::uint32_t color) {
  // The bytes 10 20 30 give 0x302010.
  if (color == NO_COLOR) return bytes[0] | (bytes[1] << 8) | (bytes[2] << 16);
  // Bits above the third byte are not stored, but they stay in the returned colour.
  for (int i = 0; i < 3; ++i) bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(color >> (8 * i));
  return color;
}

}  // namespace r36
