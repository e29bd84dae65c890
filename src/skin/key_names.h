#pragma once
// Display names of keys and the mapping between key events (virtual-key code, set-1 scan code,
// hook flags) and the HID usage codes that macros store.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace r36 {

// Key variants as flags values: the hook's flags (bit 0 extended, bit 4 injected) shifted left
// by 8 bits.
inline constexpr std::uint16_t KEY_PLAIN = 0x0000;
inline constexpr std::uint16_t KEY_EXTENDED = 0x0100;
inline constexpr std::uint16_t KEY_EXTENDED_INJECTED = 0x1100;
inline constexpr std::uint16_t CONSUMER_USAGE_FLAG = 0x8000;  // usage with bit 15: Consumer page

// Hook flag bits that make up a variant, and the bit of a key going up.
inline constexpr int HOOK_FLAG_EXTENDED = 0x01;
inline constexpr int HOOK_FLAG_INJECTED = 0x10;
inline constexpr int HOOK_FLAG_RELEASED = 0x80;

// The operating system's own key names; the X11 source comes later with the window work.
class SystemKeyNames {
 public:
  virtual ~SystemKeyNames() = default;
  // Name of the key with this set-1 scan code (extended = E0 prefix); empty if none.
  virtual std::u16string KeyName(int scanCode, bool extended) const = 0;
  // Scan code (set 1, without the E0 prefix) of a virtual-key code, 0 if unknown.
  virtual int ScanCodeOfVirtualKey(int virtualKey) const = 0;
};

struct KeyEventName {
  std::u16string Name;
  std::uint16_t Usage = 0;
};

struct KeyUsageName {
  std::u16string Name;
  int ScanCode = 0;
  std::uint16_t Flags = 0;
};

inline constexpr int USAGE_TABLE_SIZE = 256;
inline constexpr int CONSUMER_TABLE_SIZE = 1024;
// Longest system name kept, as the name buffer of the system call holds 128 units.
inline constexpr std::size_t SYSTEM_KEY_NAME_MAX = 127;

class KeyNames {
 public:
  // system may be null: then no system names exist and the table names are used.
  explicit KeyNames(const SystemKeyNames* system = nullptr);

  // Name and usage code (0 if unknown) of a key event from the keyboard hook.
  KeyEventName KeyNameFromEvent(int virtualKey, int scanCode, int hookFlags) const;
  // Name of a stored usage code and the scan code and variant that replay it (all empty or 0
  // for an unknown usage).
  KeyUsageName KeyNameFromUsage(std::uint16_t usage) const;
  // The system's name with two corrections: right Shift reported as extended is asked again
  // without the extended flag, and the key at scan code 0x73 never reads like the yen key.
  // Scan codes outside 0..0xFF have no name.
  std::u16string SystemKeyName(int scanCode, bool extended) const;
  // For the command line: the usage whose table name (not system name) equals `name` exactly
  // (case-sensitive), searching the keyboard usages 1..255 then the consumer usages 1..1023
  // (returned with CONSUMER_USAGE_FLAG); nullopt if none.
  std::optional<std::uint16_t> UsageFromTableName(std::u16string_view name) const;

 private:
  struct UsageEntry {
    std::u16string_view Name;
    int ScanCode = 0;
    std::uint16_t Flags = 0;
  };

  void BuildUsageTables();
  std::u16string DisplayName(int scanCode, std::uint16_t variant, std::u16string_view tableName) const;

  const SystemKeyNames* system_;
  std::array<UsageEntry, USAGE_TABLE_SIZE> usageTable_{};
  std::array<UsageEntry, CONSUMER_TABLE_SIZE> consumerTable_{};
};

}  // namespace r36
