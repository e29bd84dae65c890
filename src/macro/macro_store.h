#pragma once
// The in-memory macro store: up to 100 macros, each a key assignment record, kept in list
// order. Slots at and beyond the count are not in use but keep whatever they last held, so
// that a store read from a file is written back unchanged.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "device/key_assignment_record.h"

namespace r36 {

inline constexpr int MACRO_STORE_CAPACITY = 100;

// All zero except: the catalogue's macro function (no events, played once), `RepeatCount` 1,
// `RecordFlags` 0x05 (record pauses, record after), `FixedDelayMs` 20, repeat mode "times".
KeyAssignmentRecord DefaultMacroRecord();

class MacroStore {
 public:
  int Count() const { return count_; }
  bool Full() const { return count_ >= MACRO_STORE_CAPACITY; }
  bool IsValidIndex(int index) const { return index >= 0 && index < count_; }
  // Count 0..100; anything else is refused and changes nothing.
  bool SetCount(int count);

  // Slot 0..99, also those not in use (file images carry all of them).
  const KeyAssignmentRecord& Slot(int index) const { return slots_.at(static_cast<std::size_t>(index)); }
  KeyAssignmentRecord& Slot(int index) { return slots_.at(static_cast<std::size_t>(index)); }

  // The names of the macros in list order.
  std::vector<std::u16string> Names() const;
  std::u16string Name(int index) const { return IsValidIndex(index) ? Slot(index).Name() : std::u16string(); }

  // The first macro whose name equals `name` exactly (case counts), or -1. The empty name
  // finds an unnamed macro.
  int FindByName(std::u16string_view name) const;
  bool NameInUse(std::u16string_view name) const { return FindByName(name) >= 0; }
  // The first macro at or after `from` (negative counts as 0) that plays the same events as
  // `function`; header, kind byte and repeat count do not matter. -1 when none does.
  int FindBySequence(ConstFunctionView function, int from) const;

  // Appends a macro; answers its index, or -1 when the store is full.
  int Append(const KeyAssignmentRecord& record);
  // Removes a macro, moving the later ones down by one. False for an invalid index.
  bool Remove(int index);
  // No macros, every slot zero.
  void Clear();

 private:
  int count_ = 0;
  std::array<KeyAssignmentRecord, MACRO_STORE_CAPACITY> slots_{};
};

}  // namespace r36
