// "macro.kiv": parsing, then showing and storing again every macro it holds.
#include "fuzz_support.h"
#include "macro/macro_edit_session.h"
#include "macro/macro_files.h"
#include "skin/key_names.h"

// Parses a macro store image built from arbitrary bytes, then takes every stored macro through the
// edit session: loading it, filling the event list, rebuilding the record, and finally producing
// the store's image again.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace r36;
  static const KeyNames keyNames;
  const auto bytes = fuzz::FileImage(data, size, MACRO_STORE_FILE_SIZE, MACRO_STORE_CHECKSUM_START);
  auto store = MacroStoreFromImage(bytes, "fuzz");
  if (!store) return 0;
  MacroEditSession session;
  session.Store() = store.Value();
  // Each rebuild must succeed and leave at most MAX_EVENTS events in the record.
  for (int i = 0; i < session.Store().Count(); ++i) {
    session.LoadForEdit(i);
    session.FillListFromBlock(keyNames);
    session.SetRepeatCount(1);
    if (!session.BuildMacroBlock()) __builtin_trap();
    if (session.EditRecord().Function().EventCount() > MAX_EVENTS) __builtin_trap();
  }
  // The image is made after this naming step, so it covers the store as the session left it.
  session.NameUnnamed(true);
  (void)MacroStoreImage(session.Store());
  return 0;
}
