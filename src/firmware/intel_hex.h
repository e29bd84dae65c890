#pragma once
// Intel HEX text: decoding of one record line and parsing of a whole text into the flash
// image. Only the 16-bit address of a record counts; address extension records are accepted
// and ignored, so all data lands in the first 64 KiB.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "firmware/flash_image.h"

namespace r36 {

// Lines are read into a 256-byte buffer elsewhere, so a longer line is refused everywhere.
inline constexpr std::size_t HEX_MAX_LINE_LENGTH = 255;

inline constexpr std::uint8_t HEX_RECORD_DATA = 0x00;

struct HexRecord {
  std::uint8_t Type = 0;
  std::uint16_t Address = 0;
  std::vector<std::uint8_t> Data;  // for data records exactly the stated byte count
};

// Decodes one line ":" followed by pairs of hexadecimal digits: byte count, address high,
// address low, type, data, checksum. On failure answers nullopt and says why in `what`.
std::optional<HexRecord> DecodeHexRecord(std::string_view line, std::string& what);

// Fills the image with `fill`, then stores the data records of `lines` in order. The first bad
// line ends parsing: answers false, with the line number and reason in state.LastError (bytes
// stored before it stay, and the image is marked invalid). On success computes FlashImageSum.
bool ParseHexLines(FlashImageState& state, std::span<const std::string> lines, std::uint8_t fill);

// Splits a text into lines at line feeds, dropping carriage returns; a last line without a
// line feed counts, nothing after a final line feed does.
std::vector<std::string> SplitHexText(std::string_view text);

}  // namespace r36
