/*
 * Holds the flash image, its 16-bit sum and load state; Fail marks the image invalid and records
 * why.
 */
#include "firmware/flash_image.h"

#include <utility>

#include "base/checksum.h"

namespace r36 {

void FlashImageState::ComputeSum() { FlashImageSum = Checksum16(FlashImage, 0); }

bool FlashImageState::Fail(int line, std::string what) {
  ImageValid = false;
  LastError = HexError{line, std::move(what)};
  return false;
}

}  // namespace r36
