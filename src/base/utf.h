#pragma once
// Conversions between UTF-8 (files, terminal, paths) and UTF-16 (texts of the program and
// of stored images). Invalid input is replaced by U+FFFD, never rejected.

#include <string>
#include <string_view>

namespace r36 {

std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);

}  // namespace r36
