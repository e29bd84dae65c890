#pragma once
// What a programmable key does: a 300-byte little-endian record, the same in a key's
// assignment, a slot of the macro store and a macro file.
//   0   32  `Name`: UTF-16, at most 15 characters, zero-terminated
//   32  1   `RepeatCount` typed in the setup dialog (1..255)
//   33  1   `RecordFlags`: bit 0 record delays, bit 1 fixed delay, bit 2 record after
//   34  4   `FixedDelayMs`, signed
//   38  1   `RepeatTimesSelected`, 39 `RepeatUntilPressSelected`, 40 `RepeatUntilReleaseSelected`
//   41  1   `ModifierNone`
//   42  4   `ComboModifiers`: Ctrl, Shift, Alt, Win
//   46  252 `FunctionBlock`, 298 2 `BlockExtra` (see function_entry.h)

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "device/function_entry.h"

namespace r36 {

inline constexpr std::size_t KEY_RECORD_SIZE = 300;
inline constexpr std::size_t KEY_RECORD_HEADER_SIZE = 46;
inline constexpr std::size_t KEY_RECORD_NAME_SIZE = 32;
inline constexpr std::size_t KEY_NAME_MAX_CHARS = 15;

inline constexpr std::uint8_t RECORD_DELAY_ON = 0x01;
inline constexpr std::uint8_t RECORD_FIXED_DELAY = 0x02;
inline constexpr std::uint8_t RECORD_INSERT_AFTER = 0x04;

enum ComboModifier { COMBO_CTRL = 0, COMBO_SHIFT = 1, COMBO_ALT = 2, COMBO_WIN = 3 };

struct KeyAssignmentRecord {
  std::array<std::uint8_t, KEY_RECORD_SIZE> Bytes{};

  std::u16string Name() const;
  // Stores at most 15 characters; the rest of the 32 bytes become zero.
  void SetName(std::u16string_view name);

  std::uint8_t RepeatCount() const { return Bytes[32]; }
  void SetRepeatCount(std::uint8_t value) { Bytes[32] = value; }
  std::uint8_t RecordFlags() const { return Bytes[33]; }
  void SetRecordFlags(std::uint8_t value) { Bytes[33] = value; }
  std::int32_t FixedDelayMs() const { return GetI32(Bytes, 34); }
  void SetFixedDelayMs(std::int32_t value) { PutI32(Bytes, 34, value); }
  bool RepeatTimesSelected() const { return Bytes[38] != 0; }
  bool RepeatUntilPressSelected() const { return Bytes[39] != 0; }
  bool RepeatUntilReleaseSelected() const { return Bytes[40] != 0; }
  // The three repeat modes are a radio group: 0 times, 1 until pressed again, 2 until released.
  void SelectRepeatMode(int mode);
  bool ModifierNone() const { return Bytes[41] != 0; }
  void SetModifierNone(bool value) { Bytes[41] = value ? 1 : 0; }
  bool ComboModifier(enum ComboModifier which) const { return Bytes[42 + which] != 0; }
  void SetComboModifier(enum ComboModifier which, bool value) { Bytes[42 + which] = value ? 1 : 0; }

  FunctionView Function() {
    return FunctionView(std::span(Bytes).subspan<KEY_RECORD_HEADER_SIZE, FUNCTION_ENTRY_SIZE>());
  }
  ConstFunctionView Function() const {
    return ConstFunctionView(std::span(Bytes).subspan<KEY_RECORD_HEADER_SIZE, FUNCTION_ENTRY_SIZE>());
  }
  FunctionEntry FunctionCopy() const;
  // Copies block and companion word; the header (bytes 0..45) stays as it is.
  void SetFunction(const FunctionEntry& entry);
  // Copies the header (bytes 0..45) of another record.
  void SetHeader(const KeyAssignmentRecord& from);

  bool operator==(const KeyAssignmentRecord&) const = default;
};

// What is wrong with a record's event count ("has 255 events, at most 125"); empty when the
// keyboard can hold it. Records from files are checked with it when they are read.
std::string EventCountFault(const KeyAssignmentRecord& record);

}  // namespace r36
