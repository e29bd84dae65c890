/*
 * Decodes Intel HEX text into the flash image. SplitHexText cuts the text into lines, and
 * ParseHexLines fills the image and hands each line to DecodeHexRecord, which checks the colon,
 * the digits, the length and the checksum before building a record. Only data records put bytes
 * into the image, at their 16-bit address; other types yield just their type and address. The
 * first failing line stops parsing and is recorded through FlashImageState::Fail with its 1-based
 * number.
 */
#include "firmware/intel_hex.h"

#include <cstdio>

namespace r36 {

namespace {

// Header (count, address high, address low, type) plus the checksum byte.
constexpr std::size_t RECORD_OVERHEAD = 5;

// Upper and lower case both count; -1 marks a character that is not a hexadecimal digit.
int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::string Hex2(unsigned value) {
  char text[8];
  // Only the low 8 bits are printed, so the text fits the buffer.
  std::snprintf(text, sizeof text, "%02X", value & 0xFFu);
  return text;
}

std::string Hex4(unsigned value) {
  char text[8];
  std::snprintf(text, sizeof text, "%04X", value & 0xFFFFu);
  return text;
}

// The bytes after the colon; nullopt with `what` set when a character is not a digit or the
// digits do not pair up.
std::optional<std::vector<std::uint8_t>> DecodeDigits(std::string_view digits, std::string& what) {
  // Every character is checked before the length, so a bad character is reported even on an
  // odd-length line; the column is i + 2 because the colon is column 1.
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (HexDigitValue(digits[i]) < 0) {
      const auto code = static_cast<unsigned char>(digits[i]);
      const std::string shown =
          code >= 0x20 && code < 0x7F ? "'" + std::string(1, digits[i]) + "'" : "byte 0x" + Hex2(code);
      what = "character " + shown + " at column " + std::to_string(i + 2) + " is not a hexadecimal digit";
      return std::nullopt;
    }
  }
  if (digits.size() % 2 != 0) {
    what = "odd number of hexadecimal digits (" + std::to_string(digits.size()) + ")";
    return std::nullopt;
  }
  std::vector<std::uint8_t> bytes(digits.size() / 2);
  for (std::size_t i = 0; i < bytes.size(); ++i)
    bytes[i] = static_cast<std::uint8_t>(HexDigitValue(digits[2 * i]) * 16 + HexDigitValue(digits[2 * i + 1]));
  return bytes;
}

}  // namespace

std::optional<HexRecord> DecodeHexRecord(std::string_view line, std::string& what) {
  if (line.empty()) {
    what = "empty line";
    return std::nullopt;
  }
  if (line.size() > HEX_MAX_LINE_LENGTH) {
    what = "line of " + std::to_string(line.size()) + " characters, longer than " + std::to_string(HEX_MAX_LINE_LENGTH);
    return std::nullopt;
  }
  if (line.front() != ':') {
    what = "line does not start with ':'";
    return std::nullopt;
  }
  const auto bytes = DecodeDigits(line.substr(1), what);
  if (!bytes) return std::nullopt;
  // The four header bytes and the checksum byte are required for every record type, not only data.
  if (bytes->size() < RECORD_OVERHEAD) {
    what = "record of " + std::to_string(bytes->size()) + " bytes is too short (at least 5)";
    return std::nullopt;
  }
  unsigned sum = 0;
  for (const std::uint8_t b : *bytes) sum += b;
  // All bytes, checksum included, must add up to a multiple of 256; e.g. :0100000041BE sums 0x01 +
  // 0x41 + 0xBE = 0x100.
  if (sum % 256 != 0) {
    what = "checksum mismatch (bytes sum to 0x" + Hex2(sum) + ", expected 0x00)";
    return std::nullopt;
  }
  const std::size_t count = (*bytes)[0];
  HexRecord record;
  record.Address = static_cast<std::uint16_t>((*bytes)[1] * 256 + (*bytes)[2]);
  record.Type = (*bytes)[3];
  // Other types return with no data and without their length checked, so they add nothing to the
  // image and parsing continues after them.
  if (record.Type != HEX_RECORD_DATA) return record;
  // A data record must hold exactly the bytes it announces and must fit below 0x10000.
  if (bytes->size() != count + RECORD_OVERHEAD) {
    what = "byte count says " + std::to_string(count) + " data bytes, the line holds " +
           std::to_string(bytes->size() - RECORD_OVERHEAD);
    return std::nullopt;
  }
  // E.g. 16 bytes at 0xFFF8 would end at 0x10008 and are refused; 8 bytes there end exactly at
  // 0x10000 and fit.
  if (record.Address + count > FLASH_IMAGE_SIZE) {
    what = "data record at 0x" + Hex4(record.Address) + " with " + std::to_string(count) + " bytes runs past 0xFFFF";
    return std::nullopt;
  }
  // The data sits after the four header bytes and before the checksum.
  record.Data.assign(bytes->begin() + 4, bytes->begin() + 4 + static_cast<std::ptrdiff_t>(count));
  return record;
}

bool ParseHexLines(FlashImageState& state, std::span<const std::string> lines, std::uint8_t fill) {
  // Filled first so every address no record names holds the fill byte.
  state.Fill(fill);
  std::string what;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const auto record = DecodeHexRecord(lines[i], what);
    if (!record) return state.Fail(static_cast<int>(i + 1), what);
    // A later record overwrites an earlier one at the same addresses.
    for (std::size_t k = 0; k < record->Data.size(); ++k) state.FlashImage[record->Address + k] = record->Data[k];
  }
  state.ComputeSum();
  state.ImageValid = true;
  // A success also clears the error of an earlier failed load.
  state.LastError = {};
  return true;
}

std::vector<std::string> SplitHexText(std::string_view text) {
  std::vector<std::string> lines;
  std::string current;
  bool open = false;  // characters since the last line feed
  for (const char c : text) {
    if (c == '\n') {
      lines.push_back(std::move(current));
      current.clear();
      open = false;
    } else {
      open = true;
      if (c != '\r') current.push_back(c);
    }
  }
  // Text ending in a line feed adds no empty line, and empty text gives none; "\n" gives one empty
  // line, which the decoder then refuses.
  if (open) lines.push_back(std::move(current));
  return lines;
}

}  // namespace r36
