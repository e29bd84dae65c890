#include "device/key_image.h"

#include <algorithm>

#include "base/checksum.h"

namespace r36 {

KeyImage BuildKeyImage(const FunctionEntry& function) {
  KeyImage image{};
  std::copy(function.Bytes.begin(), function.Bytes.end(), image.begin());
  // The keyboard plays as many events as the count says, past the end of the block.
  image[3] = std::min<std::uint8_t>(image[3], MAX_EVENTS);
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
