// ".macro" files: parsing, then the setup dialog's readings of the record.
#include "fuzz_support.h"
#include "macro/key_labels.h"
#include "macro/macro_files.h"
#include "skin/key_names.h"

// Builds a macro file image from arbitrary bytes, parses it, and asks for an accepted record's
// assignment text in five setup modes; nothing is checked beyond these calls returning.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace r36;
  // Static, so the key names are built once rather than for every input.
  static const KeyNames keyNames;
  const auto bytes = fuzz::FileImage(data, size, MACRO_FILE_SIZE, MACRO_FILE_CHECKSUM_START);
  auto record = MacroFromFileImage(bytes, "fuzz");
  if (!record) return 0;
  for (SetupMode mode : {SetupMode::COMBINATION, SetupMode::MOUSE_FIRE, SetupMode::KEY_FIRE, SetupMode::MACRO_MANAGER,
                         SetupMode::MACRO_CHOICE})
    (void)AssignmentText(mode, record.Value(), keyNames);
  return 0;
}
