/*
 * Reads and writes the fields of a key record's header and copies its function block in and out.
 * The header (bytes 0..45) and the function block after it are kept separate, so a function can be
 * replaced without touching the name, repeat or modifier settings.
 */
#include "device/key_assignment_record.h"

#include <algorithm>
#include <string>

#include "base/fixed_text.h"

namespace r36 {

std::u16string KeyAssignmentRecord::Name() const { return GetFixedText(Bytes, 0, KEY_NAME_MAX_CHARS); }

void KeyAssignmentRecord::SetName(std::u16string_view name) { PutFixedText(Bytes, 0, KEY_NAME_MAX_CHARS, name); }

void KeyAssignmentRecord::SelectRepeatMode(int mode) {
  // Each call sets exactly one of the three bytes to 1 for a mode of 0..2 and clears the other
  // two; any other mode clears all three.
  Bytes[38] = mode == 0 ? 1 : 0;
  Bytes[39] = mode == 1 ? 1 : 0;
  Bytes[40] = mode == 2 ? 1 : 0;
}

FunctionEntry KeyAssignmentRecord::FunctionCopy() const {
  FunctionEntry entry;
  // The function block starts right after the 46-byte header and takes FUNCTION_ENTRY_SIZE bytes,
  // so the copy includes the companion word.
  std::copy_n(Bytes.begin() + KEY_RECORD_HEADER_SIZE, FUNCTION_ENTRY_SIZE, entry.Bytes.begin());
  return entry;
}

void KeyAssignmentRecord::SetFunction(const FunctionEntry& entry) {
  std::copy(entry.Bytes.begin(), entry.Bytes.end(), Bytes.begin() + KEY_RECORD_HEADER_SIZE);
}

void KeyAssignmentRecord::SetHeader(const KeyAssignmentRecord& from) {
  std::copy_n(from.Bytes.begin(), KEY_RECORD_HEADER_SIZE, Bytes.begin());
}

std::string EventCountFault(const KeyAssignmentRecord& record) {
  const int count = record.Function().EventCount();
  // An empty string means the count fits, so callers can test the result with empty().
  if (count <= MAX_EVENTS) return {};
  return "has " + std::to_string(count) + " events, at most " + std::to_string(MAX_EVENTS);
}

}  // namespace r36
