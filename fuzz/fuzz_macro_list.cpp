// Filling the macro list from any record, and building the record back from the list.
#include <algorithm>

#include "macro/macro_edit_session.h"
#include "skin/key_names.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace r36;
  static const KeyNames keyNames;
  KeyAssignmentRecord record;
  std::copy_n(data, std::min(size, record.Bytes.size()), record.Bytes.begin());
  MacroEditSession session;
  session.Store().Append(record);
  session.EditRecord() = record;
  session.LoadForEdit(0);
  session.FillListFromBlock(keyNames);
  if (session.Events().Count() > MAX_EVENTS) __builtin_trap();
  session.SetRepeatCount(static_cast<int>(size % 300));
  if (!session.BuildMacroBlock()) __builtin_trap();
  // What the list showed is what the record now holds.
  if (session.EditRecord().Function().EventCount() != session.Events().Count()) __builtin_trap();
  return 0;
}
