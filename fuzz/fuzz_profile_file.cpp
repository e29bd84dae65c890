// Profile files: parsing, then everything the program reads from a profile it accepted.
#include "device/default_assignments.h"
#include "device/profile_data.h"
#include "fuzz_support.h"
#include "macro/key_labels.h"
#include "skin/key_names.h"

// Parses a profile image built from arbitrary bytes and, for an accepted profile, reads its name,
// program path, each macro button's label and the host action lines, then rebuilds its images and
// checksums.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace r36;
  static const KeyNames keyNames;
  const auto bytes = fuzz::FileImage(data, size, PROFILE_SIZE, PROFILE_CHECKSUM_START);
  auto profile = ParseProfileData(bytes);
  if (!profile) return 0;
  ProfileData& p = profile.Value();
  (void)p.Name();
  (void)p.ProgramPath();
  for (int b = 0; b < MACRO_BUTTON_COUNT; ++b) (void)ButtonLabel(p, b, keyNames);
  (void)HostActionLines(p);
  p.RebuildImagesAndChecksums();
  return 0;
}
