#pragma once
// Conversions between UTF-8 (files, terminal, paths) and UTF-16 (texts of the program and
// of stored images). Invalid input is replaced by U+FFFD, never rejected.

#include <cstddef>
#include <string>
#include <string_view>

namespace r36 {

std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);

// The length in bytes of the well-formed UTF-8 sequence that starts at `at`, or 0 when the
// bytes there are not one (a stray continuation byte, a cut or overlong sequence, a
// surrogate).
std::size_t Utf8SequenceLength(std::string_view utf8, std::size_t at);

}  // namespace r36
