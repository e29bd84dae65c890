// "lightSyncData.bin".
#include "device/light_sync_settings.h"
#include "fuzz_support.h"

// Builds a light-sync file image from arbitrary bytes and traps if the parser accepts settings
// whose checksum does not check out.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace r36;
  const auto bytes = fuzz::FileImage(data, size, LIGHT_SYNC_FILE_SIZE, LIGHT_SYNC_CHECKSUM_START);
  auto settings = ParseLightSync(bytes, "fuzz");
  if (settings && !settings.Value().ChecksumValid()) __builtin_trap();
  return 0;
}
