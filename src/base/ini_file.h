#pragma once
// INI files as the program's settings and skins use them: section and key names match
// without regard to case, values are taken as they stand (only surrounding blanks are
// dropped), and keys keep their file order. A key or section that appears twice is read
// from its first appearance.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"

namespace r36 {

class IniFile {
 public:
  IniFile();
  ~IniFile();
  IniFile(IniFile&&) noexcept;
  IniFile& operator=(IniFile&&) noexcept;

  // A file that does not exist reads as an empty INI file; a file that cannot be read
  // is an error.
  static Result<IniFile> Load(const std::filesystem::path& path);
  static IniFile FromText(std::string_view text);

  std::optional<std::string> ReadString(std::string_view section, std::string_view key) const;
  std::string ReadString(std::string_view section, std::string_view key, std::string_view fallback) const;
  // The value as a decimal or hexadecimal ("0x", "$") integer; the fallback when the key
  // is missing or its value is not a number that fits.
  int ReadInteger(std::string_view section, std::string_view key, int fallback) const;
  std::vector<std::string> Sections() const;
  std::vector<std::string> Keys(std::string_view section) const;
  bool HasSection(std::string_view section) const;

  void WriteString(std::string_view section, std::string_view key, std::string_view value);
  void WriteInteger(std::string_view section, std::string_view key, int value);

  std::string ToText() const;
  // Replaces the file atomically.
  Status Save(const std::filesystem::path& path) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Sets one key of an INI file and rewrites it, keeping its other sections, keys and
// comments; creates the file when missing.
Status WriteIniValue(const std::filesystem::path& path, std::string_view section, std::string_view key,
                     std::string_view value);

// The integer rule of ReadInteger, for texts from other sources.
std::optional<int> ParseIniInteger(std::string_view text);

}  // namespace r36
