#include "drivers/r36/r36_firmware_file_name.h"

#include <cctype>
#include <optional>
#include <string_view>

namespace r36 {

namespace {

constexpr std::string_view PREFIX = "Q-Lumen-QLR36Plus-KV207QX-";

// Reads up to four hexadecimal digits at the start of text.
std::optional<int> Hex4(std::string_view& text) {
  int value = 0;
  std::size_t digits = 0;
  while (digits < 4 && digits < text.size() && std::isxdigit(static_cast<unsigned char>(text[digits]))) {
    const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(text[digits])));
    value = value * 16 + (c <= '9' ? c - '0' : c - 'a' + 10);
    ++digits;
  }
  if (digits == 0) return std::nullopt;
  text.remove_prefix(digits);
  return value;
}

// Skips at least one character up to (not including) `stop`; false when none was there.
bool SkipTo(std::string_view& text, char stop) {
  const std::size_t at = text.find(stop);
  if (at == 0 || at == std::string_view::npos) return false;
  text.remove_prefix(at);
  return true;
}

bool Expect(std::string_view& text, char c) {
  if (text.empty() || text.front() != c) return false;
  text.remove_prefix(1);
  return true;
}

}  // namespace

bool ParseR36FirmwareFileName(const std::string& fileName, int& version, int& checksum) {
  version = checksum = -1;
  if (fileName.size() < 4) return false;
  std::string extension = fileName.substr(fileName.size() - 4);
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (extension != ".hex") return false;
  // The name without its last three characters keeps the point before "hex".
  std::string_view text = std::string_view(fileName).substr(0, fileName.size() - 3);
  if (!text.starts_with(PREFIX)) return false;
  text.remove_prefix(PREFIX.size());
  if (!SkipTo(text, '-') || !Expect(text, '-') || !SkipTo(text, '.') || !Expect(text, '.') || !SkipTo(text, '-') ||
      !Expect(text, '-'))
    return false;
  const auto parsedVersion = Hex4(text);
  if (!parsedVersion) return false;
  version = *parsedVersion;
  if (Expect(text, '-')) {
    if (const auto parsedSum = Hex4(text)) checksum = *parsedSum;
  }
  return true;
}

}  // namespace r36
