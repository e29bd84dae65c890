#pragma once
// Layout of a Windows bitmap file (BITMAPINFOHEADER, V2 to V5 headers): where its rows lie,
// how pixels are packed and its palette. Every size, offset and mask is checked against the
// file, so the row and sample accessors below stay inside the bytes for any layout that
// ParseBmpLayout accepted.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "base/result.h"

namespace r36 {

// Pictures larger than this on either side or in all, and files larger than this, are
// refused. The pixel bound keeps the decoded picture (3 bytes a pixel) under 48 MiB
// whatever a small file claims: a 1-bit bitmap or a JPEG of a few hundred bytes can name
// the largest sides.
inline constexpr int MAX_PICTURE_SIDE = 16384;
inline constexpr std::int64_t MAX_PICTURE_PIXELS = 4096 * 4096;
inline constexpr std::size_t MAX_PICTURE_FILE_BYTES = 64 * 1024 * 1024;

// Refuses, naming the file, a picture of a negative width or one beyond the bounds above;
// checked before anything the size decides is allocated.
Status CheckPictureSize(std::string_view name, std::int64_t width, std::int64_t height);

inline constexpr std::uint32_t BMP_COMPRESSION_RGB = 0;
inline constexpr std::uint32_t BMP_COMPRESSION_BITFIELDS = 3;

// One colour channel of a packed 16- or 32-bit pixel: a contiguous run of bits.
struct BmpChannel {
  std::uint32_t Mask = 0;
  int Shift = 0;
  int Bits = 0;
};

struct BmpPaletteEntry {
  std::uint8_t Blue = 0;
  std::uint8_t Green = 0;
  std::uint8_t Red = 0;
};

struct BmpLayout {
  int Width = 0;
  int Height = 0;  // never negative; TopDown tells the row order
  bool TopDown = false;
  int BitsPerPixel = 0;
  std::uint32_t Compression = BMP_COMPRESSION_RGB;
  std::array<BmpChannel, 3> Channels{};  // red, green, blue; used at 16 and 32 bits per pixel
  std::vector<BmpPaletteEntry> Palette;  // used up to 8 bits per pixel
  std::size_t PixelOffset = 0;
  std::size_t RowBytes = 0;  // one stored row including its padding to 4 bytes

  bool Empty() const { return Width == 0 || Height == 0; }
};

// Reads and checks the headers of a bitmap file held in `bytes`; `name` names the file in
// error messages. A width or height of 0 is accepted and gives an empty layout.
Result<BmpLayout> ParseBmpLayout(std::span<const std::uint8_t> bytes, std::string_view name);

// The stored bytes of row y, counted from the top of the picture.
std::span<const std::uint8_t> BmpRow(std::span<const std::uint8_t> bytes, const BmpLayout& layout, int y);

// Sample x of a row as stored: the palette index up to 8 bits per pixel, the packed value at
// 16 and 32, and the three bytes B, G, R as B | G << 8 | R << 16 at 24.
std::uint32_t BmpSample(std::span<const std::uint8_t> row, int bitsPerPixel, int x);

// A channel's value of a packed sample, scaled to 0..255.
std::uint8_t ChannelValue(const BmpChannel& channel, std::uint32_t sample);

}  // namespace r36
