/*
 * Parses and checks ids-file lines and keeps each device class's keyboard and bootloader ids. A
 * file flows from AddFile, which checks presence, type and size, to AddText, which splits and
 * numbers the lines. ParseIdsLine then checks only a line's form, and Add checks it against
 * everything known so far through Holder before changing any class. The set of classes is fixed at
 * construction and files only add ids to them. keyboards_ records where each keyboard's ids came
 * from, so a duplicate can name its first source.
 */
#include "drivers/ids_files.h"

#include <algorithm>
#include <charconv>

#include "base/binary_file.h"

namespace r36 {

namespace {

constexpr std::string_view LINE_FORM = "expected CLASS VID:PID [VARIANT=VID:PID ...]";

// Splits on spaces, tabs and carriage returns, so CRLF files read like LF ones. A run of
// separators yields no empty word: "  R36   1:2 " gives two words.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t at = 0;
  while (at < line.size()) {
    const std::size_t start = line.find_first_not_of(" \t\r", at);
    if (start == std::string_view::npos) break;
    // For the last word find_first_of answers npos, and min turns that into the line's end.
    const std::size_t end = std::min(line.find_first_of(" \t\r", start), line.size());
    words.push_back(line.substr(start, end - start));
    at = end;
  }
  return words;
}

bool IsClassName(std::string_view word) {
  return std::ranges::all_of(word, [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
  });
}

// Vendor 0 is refused here, so the rule holds for keyboard and bootloader ids alike.
Result<UsbId> IdsWord(std::string_view word) {
  const std::optional<UsbId> id = ParseUsbId(word);
  if (!id) return Error{"'" + std::string(word) + "' is not VID:PID in hexadecimal (e.g. 3151:4011)"};
  if (id->Vendor == 0) return Error{"'" + std::string(word) + "': vendor id 0 is no device's"};
  return *id;
}

// Reads VARIANT=VID:PID; "3=3151:4013" gives {3, 3151:4013}. The variant must be whole decimal
// text: "3x" fails the end check, and an empty variant is refused too. It must also pass
// IsBootloaderVariantWithIds.
Result<std::pair<int, UsbId>> BootloaderWord(std::string_view word) {
  const std::size_t equals = word.find('=');
  if (equals == std::string_view::npos) return Error{"'" + std::string(word) + "': " + std::string(LINE_FORM)};
  const std::string_view variantText = word.substr(0, equals);
  int variant = 0;
  const auto [end, ec] = std::from_chars(variantText.data(), variantText.data() + variantText.size(), variant);
  if (variantText.empty() || ec != std::errc() || end != variantText.data() + variantText.size() ||
      !IsBootloaderVariantWithIds(variant))
    return Error{"'" + std::string(variantText) + "' is no bootloader variant with ids of its own (2, 3 or 4)"};
  auto id = IdsWord(word.substr(equals + 1));
  // The error is rewrapped because the result type differs from IdsWord's.
  if (!id) return Error{id.ErrorText()};
  return std::pair{variant, id.Value()};
}

}  // namespace

Result<std::optional<IdsLine>> ParseIdsLine(std::string_view line) {
  // Everything from the first '#' on is dropped, so a comment may follow the ids or fill the line.
  // When there is no '#', npos makes substr keep the whole line.
  line = line.substr(0, line.find('#'));
  const std::vector<std::string_view> words = Words(line);
  // A blank or comment-only line is a success holding no line, not an error.
  if (words.empty()) return std::optional<IdsLine>();
  // A lone class name such as "R36" is refused here.
  if (words.size() < 2) return Error{std::string(LINE_FORM)};
  if (!IsClassName(words[0])) return Error{"'" + std::string(words[0]) + "' is not a device class name"};
  IdsLine parsed;
  parsed.ClassName = std::string(words[0]);
  auto keyboard = IdsWord(words[1]);
  if (!keyboard) return Error{keyboard.ErrorText()};
  parsed.Keyboard = keyboard.Value();
  for (std::size_t i = 2; i < words.size(); ++i) {
    auto bootloader = BootloaderWord(words[i]);
    if (!bootloader) return Error{bootloader.ErrorText()};
    const int variant = bootloader.Value().first;
    // This catches a variant repeated within one line, even with different ids; clashes with other
    // lines are left to Holder in Add.
    if (std::ranges::any_of(parsed.Bootloaders, [&](const auto& known) { return known.first == variant; }))
      return Error{"bootloader variant " + std::to_string(variant) + " is given twice"};
    parsed.Bootloaders.push_back(bootloader.Value());
  }
  return std::optional<IdsLine>(std::move(parsed));
}

// Produces the form ParseIdsLine reads back, with variants in their stored order.
std::string FormatIdsLine(const IdsLine& line) {
  std::string text = line.ClassName + " " + UsbIdText(line.Keyboard);
  for (const auto& [variant, id] : line.Bootloaders) text += " " + std::to_string(variant) + "=" + UsbIdText(id);
  return text;
}

// Every built-in keyboard is recorded with source "built in", so a file line duplicating it names
// that source.
DeviceIdsRegistry::DeviceIdsRegistry(std::vector<std::pair<std::string, DeviceIds>> builtIn)
    : classes_(std::move(builtIn)) {
  for (const auto& [name, ids] : classes_)
    for (const UsbId id : ids.Keyboards) keyboards_.push_back({name, id, "built in"});
}

// Walks the classes in table order and answers the first holder found. A keyboard id counts as
// taken by any class, its own included, where it is a duplicate. A bootloader id is excused only
// for the same class and the same variant. Add passes variant 0 for keyboard ids.
std::string DeviceIdsRegistry::Holder(UsbId id, std::string_view className, int variant) const {
  for (const auto& [name, ids] : classes_) {
    if (ids.HasKeyboard(id)) {
      if (name != className) return "the ids of a keyboard of device class " + name;
      const auto known = std::ranges::find_if(keyboards_, [&](const KnownKeyboard& k) { return k.Keyboard == id; });
      // The source is looked up by id alone. If keyboards_ has no entry for it, the parentheses
      // stay empty.
      return "a duplicate: " + name + " already has them (" + (known != keyboards_.end() ? known->Source : "") + ")";
    }
    for (const auto& [knownVariant, knownId] : ids.Bootloaders) {
      if (knownId != id) continue;
      // Keyboards may share one bootloader; anything else is another device.
      if (name == className && knownVariant == variant) continue;
      return "the ids of bootloader variant " + std::to_string(knownVariant) + " of device class " + name;
    }
  }
  return {};
}

// All checks run before anything changes, so a refused line leaves the registry as it was.
Status DeviceIdsRegistry::Add(const IdsLine& line, std::string source) {
  const auto row = std::ranges::find_if(classes_, [&](const auto& c) { return c.first == line.ClassName; });
  if (row == classes_.end()) return Error{"'" + line.ClassName + "' is no device class of this program"};
  if (const std::string holder = Holder(line.Keyboard, line.ClassName, 0); !holder.empty())
    return Error{UsbIdText(line.Keyboard) + " is " + holder};
  for (const auto& [variant, id] : line.Bootloaders) {
    // "R36 1:2 3=1:2" is refused here, before Holder is asked.
    if (id == line.Keyboard) return Error{UsbIdText(id) + " cannot be the keyboard and its bootloader"};
    if (const std::string holder = Holder(id, line.ClassName, variant); !holder.empty())
      return Error{UsbIdText(id) + " is " + holder};
  }
  row->second.AddKeyboard(line.Keyboard);
  for (const auto& [variant, id] : line.Bootloaders) row->second.AddBootloader(variant, id);
  // source is the "FILE:LINE" that AddText built.
  keyboards_.push_back({line.ClassName, line.Keyboard, std::move(source)});
  return {};
}

std::vector<std::string> DeviceIdsRegistry::AddText(const std::string& fileName, std::string_view text) {
  std::vector<std::string> refused;
  int number = 0;
  while (!text.empty()) {
    ++number;
    const std::size_t end = std::min(text.find('\n'), text.size());
    const std::string_view lineText = text.substr(0, end);
    text.remove_prefix(std::min(end + 1, text.size()));
    const std::string where = fileName + ":" + std::to_string(number);
    const auto line = ParseIdsLine(lineText);
    if (!line) {
      refused.push_back(where + ": " + line.ErrorText());
    } else if (line.Value()) {
      if (const Status added = Add(*line.Value(), where); !added) refused.push_back(where + ": " + added.ErrorText());
    }
  }
  return refused;
}

// If exists fails with an error code, the file counts as absent and adds nothing. A directory at
// the path is one refusal.
std::vector<std::string> DeviceIdsRegistry::AddFile(const std::filesystem::path& path) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return {};
  if (!std::filesystem::is_regular_file(path, ec)) return {path.string() + ": not a file"};
  // Any failure ReadWholeFile reports, with MAX_IDS_FILE_SIZE as its limit, refuses the whole file
  // as a single entry.
  const auto bytes = ReadWholeFile(path, MAX_IDS_FILE_SIZE);
  if (!bytes) return {path.string() + ": " + bytes.ErrorText()};
  const std::vector<std::uint8_t>& data = bytes.Value();
  // The bytes are viewed as text in place, with no check of their encoding.
  return AddText(path.string(), std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
}

// Matches the class name exactly, by linear search.
const DeviceIds* DeviceIdsRegistry::Find(std::string_view className) const {
  const auto row = std::ranges::find_if(classes_, [&](const auto& c) { return c.first == className; });
  return row == classes_.end() ? nullptr : &row->second;
}

// Answers the first class in table order whose keyboards include id.
std::optional<std::string> DeviceIdsRegistry::ClassOfKeyboard(UsbId id) const {
  for (const auto& [name, ids] : classes_)
    if (ids.HasKeyboard(id)) return name;
  return std::nullopt;
}

// Empty folder paths are skipped. Because Add refuses duplicates, a line in an earlier file wins
// over the same ids in a later one.
std::vector<std::filesystem::path> IdsFiles(const std::filesystem::path& dataFolder,
                                            const std::filesystem::path& systemFolder,
                                            const std::filesystem::path& configFolder) {
  std::vector<std::filesystem::path> files;
  for (const std::filesystem::path& folder : {dataFolder, systemFolder, configFolder})
    if (!folder.empty()) files.push_back(folder / IDS_FILE_NAME);
  return files;
}

}  // namespace r36
