// Windows bitmap files: skin pictures and window masks.
#include <span>

#include "skin/bmp_reader.h"
#include "skin/mask_region.h"

// Runs arbitrary bytes through the full-colour bitmap decoder and the keyed-pixel decoder, and
// traps when a picture either one accepts has an inconsistent shape.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace r36;
  const std::span<const std::uint8_t> bytes(data, size);
  const auto picture = DecodeBmp(bytes, "fuzz.bmp");
  // Three BGR bytes per pixel, so a 4 by 2 picture must hold exactly 24 bytes.
  if (picture && picture.Value().Bgr.size() != static_cast<std::size_t>(picture.Value().Width) *
                                                   static_cast<std::size_t>(picture.Value().Height) * 3)
    __builtin_trap();
  const auto pixels = DecodeKeyedPixels(bytes, "fuzz.bmp", 0xFFFFFF);
  if (pixels) {
    // Every mask rectangle must start at column 0 or later, end after it starts and not end past
    // the picture's width.
    for (const RegionRect& rect : RegionRects(pixels.Value()))
      if (rect.Left < 0 || rect.Left >= rect.Right || rect.Right > pixels.Value().Width) __builtin_trap();
  }
  return 0;
}
