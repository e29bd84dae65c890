#pragma once
// Windows bitmap files: decoding into a 24-bit picture, and the pixels in the file's own
// format for cutting a window shape with a colour key.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "skin/picture.h"

namespace r36 {

// Decodes a bitmap file held in memory (1, 4, 8, 16, 24 or 32 bits per pixel, uncompressed
// or with colour masks, rows bottom-up or top-down); `name` names the file in error
// messages. A width or height of 0 gives an empty picture.
Result<Picture> DecodeBmp(std::span<const std::uint8_t> bytes, std::string_view name);

// Which pixels of a bitmap show a colour key, one byte a pixel rather than the pixel
// itself, so that a window-sized mask costs a quarter of its 32-bit pixels. A pixel shows
// the key when its value in the file's own pixel format equals the key converted to it:
//  - 8 bits per pixel: the pixel's palette entry, so two entries of one colour both match;
//  - 16 bits: the 16-bit pixel against the key packed into the file's channel layout
//    (5-6-5 for 5-6-5 masks, 5-5-5 for plain 16-bit files);
//  - 24 bits: the three pixel bytes;
//  - 32 bits: the whole 32-bit pixel, including the byte that carries no colour.
struct KeyedPixels {
  int Width = 0;
  int Height = 0;
  std::vector<std::uint8_t> Keyed;  // rows from the top down, Width a row; 1 where the key shows

  bool IsKey(int x, int y) const {
    return Keyed[static_cast<std::size_t>(y) * static_cast<std::size_t>(Width) + static_cast<std::size_t>(x)] != 0;
  }
};

// Reads a bitmap held in memory as KeyedPixels for the colour key keyColour (0x00BBGGRR).
// Only 8, 16, 24 and 32 bits per pixel are accepted; other depths are an error.
Result<KeyedPixels> DecodeKeyedPixels(std::span<const std::uint8_t> bytes, std::string_view name,
                                      std::uint32_t keyColour);

}  // namespace r36
