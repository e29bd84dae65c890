#include "device/key_image.h"

#include <algorithm>

#include "base/checksum.h"

namespace r36 {

KeyImage BuildKeyImage(const FunctionEntry& function) {
  KeyImage image{};
  std::copy(function.Bytes.begin(), function.Bytes.end(), image.begin());
  SealChecksum16(image, KEYBOARD_CHECKSUM_START);
  return image;
}

bool KeyImageChecksumValid(const KeyImage& image) { return HasValidChecksum16(image, KEYBOARD_CHECKSUM_START); }

FunctionEntry FunctionFromKeyImage(const KeyImage& image) {
  FunctionEntry function;
  std::copy_n(image.begin(), FUNCTION_ENTRY_SIZE, function.Bytes.begin());
  return function;
}

}  // namespace r36
