/*
 * Keeps up to 100 macro records in a fixed array with a count. Lookups and removal look only at
 * slots below the count, and removal shifts the later slots down.
 */
#include "macro/macro_store.h"

#include <algorithm>

#include "assign/function_catalogue.h"

namespace r36 {

namespace {

constexpr std::uint8_t DEFAULT_RECORD_FLAGS = RECORD_DELAY_ON | RECORD_INSERT_AFTER;
constexpr std::int32_t DEFAULT_FIXED_DELAY_MS = 20;
constexpr int REPEAT_MODE_TIMES = 0;

}  // namespace

KeyAssignmentRecord DefaultMacroRecord() {
  KeyAssignmentRecord record;
  record.SetFunction(CatalogueEntry(CATALOGUE_MACRO));
  record.SelectRepeatMode(REPEAT_MODE_TIMES);
  record.SetRecordFlags(DEFAULT_RECORD_FLAGS);
  record.SetFixedDelayMs(DEFAULT_FIXED_DELAY_MS);
  record.SetRepeatCount(1);
  return record;
}

bool MacroStore::SetCount(int count) {
  if (count < 0 || count > MACRO_STORE_CAPACITY) return false;
  count_ = count;
  return true;
}

std::vector<std::u16string> MacroStore::Names() const {
  std::vector<std::u16string> names;
  names.reserve(static_cast<std::size_t>(count_));
  for (int i = 0; i < count_; ++i) names.push_back(Slot(i).Name());
  return names;
}

int MacroStore::FindByName(std::u16string_view name) const {
  for (int i = 0; i < count_; ++i)
    if (Slot(i).Name() == name) return i;
  return -1;
}

int MacroStore::FindBySequence(ConstFunctionView function, int from) const {
  for (int i = std::max(from, 0); i < count_; ++i)
    if (SameEvents(Slot(i).Function(), function)) return i;
  return -1;
}

int MacroStore::Append(const KeyAssignmentRecord& record) {
  if (Full()) return -1;
  Slot(count_) = record;
  // Answers the index before the count grows: with 4 macros, the new one is at 3 and the count
  // becomes 5.
  return count_++;
}

bool MacroStore::Remove(int index) {
  if (!IsValidIndex(index)) return false;
  const auto begin = slots_.begin();
  // The old last slot in use keeps its bytes after the shift but now lies beyond the count.
  // Removing index 1 of 4 copies slots 2 and 3 to 1 and 2, and slot 3 stays as it was.
  std::copy(begin + index + 1, begin + count_, begin + index);
  --count_;
  return true;
}

void MacroStore::Clear() {
  count_ = 0;
  // Unlike Remove, every slot is zeroed, so no old bytes survive in unused slots.
  slots_.fill(KeyAssignmentRecord{});
}

}  // namespace r36
