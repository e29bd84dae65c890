/*
 * Wraps a SimpleIni document behind IniFile's private Impl and reads and writes settings through
 * it. Text comes from ReadWholeFile, capped at 4 MiB, and saving goes through WriteFileAtomic.
 * Values are read as strings or as integers with a fallback, and sections and keys are listed in
 * the order they were loaded. ParseIniInteger is the integer parser behind ReadInteger.
 */
#include "base/ini_file.h"

#include <SimpleIni.h>

#include <charconv>
#include <limits>

#include "base/binary_file.h"

namespace r36 {

namespace {

// Settings and skin files are small; anything larger is not one of ours.
constexpr std::size_t MAX_INI_SIZE = 4 * 1024 * 1024;

// SimpleIni hands names back unordered, so they are sorted by load order before being copied out
// as strings.
std::vector<std::string> InLoadOrder(CSimpleIniA::TNamesDepend names) {
  names.sort(CSimpleIniA::Entry::LoadOrder());
  std::vector<std::string> out;
  for (const auto& entry : names) out.emplace_back(entry.pItem);
  return out;
}

}  // namespace

struct IniFile::Impl {
  // Multi-key mode keeps repeated keys so that the first one is read, as Windows reads
  // INI files; writes replace every copy of the key.
  CSimpleIniA ini{true /* UTF-8 */, true /* multi-key */, false /* multi-line */};
};

// Without spaces, values are saved as "key=value" with nothing around the '='.
IniFile::IniFile() : impl_(std::make_unique<Impl>()) { impl_->ini.SetSpaces(false); }
IniFile::~IniFile() = default;
IniFile::IniFile(IniFile&&) noexcept = default;
IniFile& IniFile::operator=(IniFile&&) noexcept = default;

IniFile IniFile::FromText(std::string_view text) {
  IniFile file;
  file.impl_->ini.LoadData(text.data(), text.size());
  return file;
}

Result<IniFile> IniFile::Load(const std::filesystem::path& path) {
  std::error_code ec;
  // A missing file gives an empty IniFile, so a first write creates it. If exists() itself failed,
  // ec is set and ReadWholeFile then reports the error.
  if (!std::filesystem::exists(path, ec) && !ec) return IniFile();
  auto bytes = ReadWholeFile(path, MAX_INI_SIZE);
  if (!bytes) return Error{bytes.ErrorText()};
  const auto& data = bytes.Value();
  return FromText(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
}

std::optional<std::string> IniFile::ReadString(std::string_view section, std::string_view key) const {
  // A nullptr default tells an absent key apart from an empty value.
  const char* value = impl_->ini.GetValue(std::string(section).c_str(), std::string(key).c_str(), nullptr);
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

std::string IniFile::ReadString(std::string_view section, std::string_view key, std::string_view fallback) const {
  return ReadString(section, key).value_or(std::string(fallback));
}

int IniFile::ReadInteger(std::string_view section, std::string_view key, int fallback) const {
  const auto text = ReadString(section, key);
  if (!text) return fallback;
  // A value that is present but does not parse also yields the fallback.
  return ParseIniInteger(*text).value_or(fallback);
}

std::vector<std::string> IniFile::Sections() const {
  CSimpleIniA::TNamesDepend names;
  impl_->ini.GetAllSections(names);
  return InLoadOrder(names);
}

std::vector<std::string> IniFile::Keys(std::string_view section) const {
  CSimpleIniA::TNamesDepend names;
  impl_->ini.GetAllKeys(std::string(section).c_str(), names);
  return InLoadOrder(names);
}

bool IniFile::HasSection(std::string_view section) const {
  return impl_->ini.GetSection(std::string(section).c_str()) != nullptr;
}

void IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  impl_->ini.SetValue(std::string(section).c_str(), std::string(key).c_str(), std::string(value).c_str(), nullptr,
                      true /* replace */);
}

void IniFile::WriteInteger(std::string_view section, std::string_view key, int value) {
  WriteString(section, key, std::to_string(value));
}

std::string IniFile::ToText() const {
  std::string text;
  impl_->ini.Save(text);
  return text;
}

Status IniFile::Save(const std::filesystem::path& path) const { return WriteFileAtomic(path, ToText()); }

// Loads the whole file, changes one value and saves the whole file again, creating it when it is
// missing. A load error is passed on as it is.
Status WriteIniValue(const std::filesystem::path& path, std::string_view section, std::string_view key,
                     std::string_view value) {
  auto file = IniFile::Load(path);
  if (!file) return Error{file.ErrorText()};
  file.Value().WriteString(section, key, value);
  return file.Value().Save(path);
}

// Accepts an optional sign followed by an optional "0x", "0X" or "$" hex prefix. For example,
// "$FF" gives 255, "-0x10" gives -16 and "0xFFFFFFFF" gives -1, while "4294967295" in decimal is
// rejected.
std::optional<int> ParseIniInteger(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  int base = 10;
  if (text.starts_with("0x") || text.starts_with("0X")) {
    base = 16;
    text.remove_prefix(2);
  } else if (text.starts_with("$")) {
    base = 16;
    text.remove_prefix(1);
  }
  // A bare sign or prefix, such as "-" or "0x", yields nothing.
  if (text.empty()) return std::nullopt;
  // Unsigned parsing, so that a second sign ("--5", "0x-5") is rejected.
  unsigned long long magnitude = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), magnitude, base);
  // Trailing characters, as in "12abc", are rejected. Limiting the magnitude to 32 bits keeps the
  // negation below free of overflow.
  if (ec != std::errc() || end != text.data() + text.size() || magnitude > 0xFFFFFFFFULL) return std::nullopt;
  const long long value = negative ? -static_cast<long long>(magnitude) : static_cast<long long>(magnitude);
  // Hexadecimal texts up to 0xFFFFFFFF stand for the 32-bit pattern, as colours are written.
  if (base == 16 && !negative && value > std::numeric_limits<int>::max() && value <= 0xFFFFFFFFLL)
    return static_cast<int>(static_cast<unsigned>(value));
  // Decimal values outside int's range and negative hex values below INT_MIN are rejected, while
  // "-2147483648" is kept.
  if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return std::nullopt;
  return static_cast<int>(value);
}

}  // namespace r36
