/*
 * Fills key-assignment records without any window: plain catalogue copies, text functions that
 * also store their text in a fixed buffer, and the working record the setup dialog starts from.
 */
#include "assign/assign_function.h"

#include "assign/function_catalogue.h"
#include "base/fixed_text.h"

namespace r36 {

void AssignCatalogueFunction(KeyAssignmentRecord& record, int entry) { record.SetFunction(CatalogueEntry(entry)); }

bool AssignTextFunction(KeyAssignmentRecord& record, std::span<std::uint8_t, KEY_TEXT_BUFFER_SIZE> textBuffer,
                        int button, int entry, std::u16string_view text) {
  if (text.empty()) return false;
  PutFixedText(textBuffer, 0, KEY_TEXT_MAX_CHARS, text);
  record.SetFunction(CatalogueEntry(entry));
  const FunctionView function = record.Function();
  // The OR keeps the entry's other bits of event 0. For example, event 0x1200 with button 3
  // becomes 0x1203.
  function.SetEvent(0, static_cast<std::uint16_t>(function.Event(0) | static_cast<std::uint8_t>(button)));
  return true;
}

KeyAssignmentRecord SetupWorkRecord(const KeyAssignmentRecord* keyRecord, SetupMode mode, int entry) {
  KeyAssignmentRecord work;
  if (keyRecord != nullptr) {
    if (mode == SetupMode::MOUSE_FIRE || mode == SetupMode::KEY_FIRE)
      work.SetFunction(keyRecord->FunctionCopy());
    else
      work = *keyRecord;
  }
  const FunctionEntry& chosen = CatalogueEntry(entry);
  // Comparing ids keeps the key's own events when the chosen entry is the same function.
  if (chosen.View().FunctionId() != work.Function().FunctionId()) work.SetFunction(chosen);
  return work;
}

}  // namespace r36
