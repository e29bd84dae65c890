#include "skin/key_names.h"

#include "skin/scan_code_table.h"

namespace r36 {

namespace {

// Usages whose table entries are corrected after the derivation.
constexpr std::uint16_t USAGE_BACKSLASH = 0x31;
constexpr std::uint16_t USAGE_NON_US_HASH = 0x32;
constexpr std::uint16_t USAGE_LANG1 = 0x90;
constexpr std::uint16_t USAGE_LANG2 = 0x91;
constexpr int SCAN_RIGHT_SHIFT = 0x36;
constexpr int SCAN_INTERNATIONAL_1 = 0x73;
// The Hangul and Hanja keys arrive as 0xF2 and 0xF1 with the extended flag; their table rows
// sit 0x80 lower.
constexpr int SCAN_HANJA = 0xF1;
constexpr int SCAN_HANGUL = 0xF2;
constexpr int SCAN_HIGH_KEY_OFFSET = 0x80;
constexpr int SCAN_CODE_MAX = 0xFF;
constexpr std::uint16_t CONSUMER_CODE_MASK = 0x7FFF;

std::uint16_t VariantOfHookFlags(int hookFlags) {
  return static_cast<std::uint16_t>((hookFlags & (HOOK_FLAG_EXTENDED | HOOK_FLAG_INJECTED)) << 8);
}

// The entry of a scan code in a variant; empty for scan codes outside the table and for any
// flags value other than the three variants.
ScanCodeEntry TableEntry(int scanCode, std::uint16_t variant) {
  if (scanCode < 0 || scanCode >= SCAN_CODE_COUNT) return {};
  const ScanCodeRow& row = ScanCodeTable()[static_cast<std::size_t>(scanCode)];
  switch (variant) {
    case KEY_PLAIN:
      return row.Plain;
    case KEY_EXTENDED:
      return row.Extended;
    case KEY_EXTENDED_INJECTED:
      return row.ExtendedInjected;
    default:
      return {};
  }
}

// Keeps a system name within the length of the system's name buffer, never splitting a
// surrogate pair.
std::u16string Bounded(std::u16string name) {
  if (name.size() <= SYSTEM_KEY_NAME_MAX) return name;
  std::size_t length = SYSTEM_KEY_NAME_MAX;
  if (name[length - 1] >= 0xD800 && name[length - 1] <= 0xDBFF) --length;
  name.resize(length);
  return name;
}

}  // namespace

KeyNames::KeyNames(const SystemKeyNames* system) : system_(system) { BuildUsageTables(); }

void KeyNames::BuildUsageTables() {
  for (int scanCode = 0; scanCode < SCAN_CODE_COUNT; ++scanCode) {
    for (const std::uint16_t variant : {KEY_PLAIN, KEY_EXTENDED, KEY_EXTENDED_INJECTED}) {
      const ScanCodeEntry entry = TableEntry(scanCode, variant);
      const UsageEntry stored{entry.Name, scanCode, variant};
      if ((entry.Usage & CONSUMER_USAGE_FLAG) != 0) {
        const int code = entry.Usage & CONSUMER_CODE_MASK;
        if (code < CONSUMER_TABLE_SIZE) consumerTable_[static_cast<std::size_t>(code)] = stored;
      } else if (entry.Usage != 0 && entry.Usage < USAGE_TABLE_SIZE) {
        usageTable_[entry.Usage] = stored;
      }
    }
  }
  // Keyboards with an ISO layout report the key beside Enter as usage 0x32; it is the same
  // key as 0x31 for naming and replay.
  if (usageTable_[USAGE_NON_US_HASH].ScanCode == 0) usageTable_[USAGE_NON_US_HASH] = usageTable_[USAGE_BACKSLASH];
  if (usageTable_[USAGE_LANG2].ScanCode == SCAN_HANJA - SCAN_HIGH_KEY_OFFSET)
    usageTable_[USAGE_LANG2] = {usageTable_[USAGE_LANG2].Name, SCAN_HANJA, KEY_EXTENDED};
  if (usageTable_[USAGE_LANG1].ScanCode == SCAN_HANGUL - SCAN_HIGH_KEY_OFFSET)
    usageTable_[USAGE_LANG1] = {usageTable_[USAGE_LANG1].Name, SCAN_HANGUL, KEY_EXTENDED};
}

std::u16string KeyNames::SystemKeyName(int scanCode, bool extended) const {
  if (system_ == nullptr || scanCode < 0 || scanCode > SCAN_CODE_MAX) return {};
  std::u16string name = Bounded(system_->KeyName(scanCode, extended));
  // Some layouts name right Shift only without the extended flag that the hook reports.
  if (name.empty() && scanCode == SCAN_RIGHT_SHIFT && extended) name = Bounded(system_->KeyName(scanCode, false));
  // The key beside right Shift on Japanese keyboards must not read like the yen key.
  if (scanCode == SCAN_INTERNATIONAL_1 && !extended && (name == u"\\" || name == u"\uFFE5")) name = u"\uFF3C";
  return name;
}

std::u16string KeyNames::DisplayName(int scanCode, std::uint16_t variant, std::u16string_view tableName) const {
  std::u16string name;
  if (variant == KEY_PLAIN || variant == KEY_EXTENDED) name = SystemKeyName(scanCode, variant == KEY_EXTENDED);
  if (name.empty()) name = tableName;
  return name;
}

KeyEventName KeyNames::KeyNameFromEvent(int virtualKey, int scanCode, int hookFlags) const {
  const std::uint16_t variant = VariantOfHookFlags(hookFlags);
  // Multimedia keys may come without a scan code; the system knows it from the virtual key.
  if (scanCode == 0 && variant == KEY_EXTENDED_INJECTED && system_ != nullptr)
    scanCode = system_->ScanCodeOfVirtualKey(virtualKey);

  ScanCodeEntry entry;
  if (scanCode >= 1 && scanCode < SCAN_CODE_COUNT) {
    entry = TableEntry(scanCode, variant);
  } else if ((scanCode == SCAN_HANJA || scanCode == SCAN_HANGUL) && (variant & KEY_EXTENDED) != 0) {
    entry = TableEntry(scanCode - SCAN_HIGH_KEY_OFFSET, static_cast<std::uint16_t>(variant & ~KEY_EXTENDED));
  } else {
    return {};
  }
  return {DisplayName(scanCode, variant, entry.Name), entry.Usage};
}

KeyUsageName KeyNames::KeyNameFromUsage(std::uint16_t usage) const {
  if ((usage & CONSUMER_USAGE_FLAG) != 0) {
    const int code = usage & CONSUMER_CODE_MASK;
    if (code < 1 || code >= CONSUMER_TABLE_SIZE) return {};
    const UsageEntry& entry = consumerTable_[static_cast<std::size_t>(code)];
    if (entry.ScanCode == 0) return {};
    return {std::u16string(entry.Name), entry.ScanCode, entry.Flags};
  }
  if (usage < 1 || usage >= USAGE_TABLE_SIZE) return {};
  const UsageEntry& entry = usageTable_[usage];
  if (entry.ScanCode == 0) return {};
  return {DisplayName(entry.ScanCode, entry.Flags, entry.Name), entry.ScanCode, entry.Flags};
}

std::optional<std::uint16_t> KeyNames::UsageFromTableName(std::u16string_view name) const {
  if (name.empty()) return std::nullopt;
  for (std::size_t usage = 1; usage < usageTable_.size(); ++usage)
    if (usageTable_[usage].ScanCode != 0 && usageTable_[usage].Name == name) return static_cast<std::uint16_t>(usage);
  for (std::size_t code = 1; code < consumerTable_.size(); ++code)
    if (consumerTable_[code].ScanCode != 0 && consumerTable_[code].Name == name)
      return static_cast<std::uint16_t>(code | CONSUMER_USAGE_FLAG);
  return std::nullopt;
}

}  // namespace r36
