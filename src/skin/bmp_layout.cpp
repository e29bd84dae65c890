/*
 * Reads and checks the headers of a Windows bitmap held in memory and describes its pixel data as
 * a BmpLayout, then reads single rows, samples and colour channels through that layout.
 * ParseBmpLayout checks, in order, the signature, the header size, the picture size, the bit depth
 * and compression, the colour masks, the palette, and whether the rows fit in the file. Each
 * failure returns an error that names the file and the cause. BmpRow, BmpSample and ChannelValue
 * do no bounds checks of their own, so they rely on a layout that ParseBmpLayout made from the
 * same bytes.
 */
#include "skin/bmp_layout.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <string>

#include "base/le_image.h"

namespace r36 {

namespace {

// The info header starts right after this, so the fields read below use offsets from the start of
// the file: 10 pixel offset, 18 width, 22 height, 28 bits per pixel, 30 compression, 46 colours
// used.
constexpr std::size_t FILE_HEADER_BYTES = 14;
constexpr std::size_t INFO_HEADER_BYTES = 40;
// Where the red, green and blue masks lie: inside V2 and later headers, or right after a
// BITMAPINFOHEADER; the offset is the same in both cases.
constexpr std::size_t MASKS_OFFSET = FILE_HEADER_BYTES + INFO_HEADER_BYTES;
// Three 32-bit masks: red, green, blue.
constexpr std::size_t MASKS_BYTES = 12;

Error LayoutError(std::string_view name, const std::string& what) { return Error{std::string(name) + ": " + what}; }

std::string Hex32(std::uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(value));
  return text;
}

bool IsKnownHeaderSize(std::uint32_t size) {
  // BITMAPINFOHEADER, the V2 and V3 headers (with masks) and BITMAPV4HEADER, BITMAPV5HEADER.
  return size == 40 || size == 52 || size == 56 || size == 108 || size == 124;
}

bool IsKnownBitDepth(int bits) { return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32; }

// Shift is the position of the lowest set bit and Bits the number of set bits, so 0x03E0 gives
// Shift 5 and Bits 5; a zero mask leaves both at their defaults.
BmpChannel MakeChannel(std::uint32_t mask) {
  BmpChannel channel;
  channel.Mask = mask;
  if (mask != 0) {
    channel.Shift = std::countr_zero(mask);
    channel.Bits = std::popcount(mask);
  }
  return channel;
}

std::array<BmpChannel, 3> DefaultChannels(int bitsPerPixel) {
  // Without masks, 16 bits means five bits each of red, green and blue; the other depths use the
  // byte layout 0x00RRGGBB that BmpSample builds for 24 and 32 bits.
  if (bitsPerPixel == 16) return {MakeChannel(0x7C00), MakeChannel(0x03E0), MakeChannel(0x001F)};
  return {MakeChannel(0x00FF0000), MakeChannel(0x0000FF00), MakeChannel(0x000000FF)};
}

// Masks must be contiguous runs of bits inside the pixel and must not overlap.
Result<std::array<BmpChannel, 3>> ReadMasks(std::span<const std::uint8_t> bytes, std::string_view name,
                                            int bitsPerPixel) {
  if (bytes.size() < MASKS_OFFSET + MASKS_BYTES) return LayoutError(name, "the colour masks are cut off");
  // Computed in 64 bits because shifting a 32-bit one by 32 places would not be defined at 32 bits
  // per pixel.
  const std::uint64_t pixelBits = (std::uint64_t{1} << bitsPerPixel) - 1;
  std::array<BmpChannel, 3> channels{};
  std::uint32_t seen = 0;
  for (std::size_t i = 0; i < channels.size(); ++i) {
    const std::uint32_t mask = GetU32(bytes, MASKS_OFFSET + 4 * i);
    // Shifted down, a contiguous mask becomes 2^n - 1, so run & (run + 1) is zero: 0x03E0 gives
    // 0x1F, and 0x1F & 0x20 is 0; 0x0500 gives 0x5, and 0x5 & 0x6 is 4, so it is rejected. A zero
    // mask passes and gives a channel with no bits.
    const std::uint32_t run = mask == 0 ? 0 : mask >> std::countr_zero(mask);
    if ((run & (run + 1)) != 0 || (mask & ~pixelBits) != 0 || (mask & seen) != 0)
      return LayoutError(name, "colour mask " + Hex32(mask) + " is not a run of bits of its own");
    // Collects the bits already taken, so a later mask that overlaps an earlier one fails the test
    // above.
    seen |= mask;
    channels[i] = MakeChannel(mask);
  }
  return channels;
}

// Reads the palette that follows the headers; `end` is where the palette may reach at most.
Result<std::vector<BmpPaletteEntry>> ReadPalette(std::span<const std::uint8_t> bytes, std::string_view name,
                                                 std::size_t start, std::uint32_t used, int bitsPerPixel,
                                                 std::size_t end) {
  // Zero colours used means all 2^bits colours: 2 at 1 bit, 16 at 4 bits, 256 at 8 bits.
  const std::uint32_t count = used != 0 ? used : std::uint32_t{1} << bitsPerPixel;
  if (count > 256) return LayoutError(name, "palette of " + std::to_string(count) + " colours, more than 256");
  if (start + 4 * std::size_t{count} > end)
    return LayoutError(name, "palette of " + std::to_string(count) + " colours does not fit before the pixels");
  std::vector<BmpPaletteEntry> palette(count);
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t at = start + 4 * i;
    // Takes the first three bytes of each four-byte entry; the fourth byte is skipped.
    palette[i] = {bytes[at], bytes[at + 1], bytes[at + 2]};
  }
  return palette;
}

Status CheckFormat(std::string_view name, int bitsPerPixel, std::uint32_t compression) {
  if (!IsKnownBitDepth(bitsPerPixel))
    return LayoutError(name, std::to_string(bitsPerPixel) + " bits per pixel are not supported");
  if (compression == BMP_COMPRESSION_BITFIELDS && bitsPerPixel != 16 && bitsPerPixel != 32)
    return LayoutError(name, "colour masks with " + std::to_string(bitsPerPixel) + " bits per pixel");
  if (compression != BMP_COMPRESSION_RGB && compression != BMP_COMPRESSION_BITFIELDS)
    return LayoutError(name, "compression " + std::to_string(compression) + " is not supported");
  return {};
}

// Checks that the rows lie inside the file, computing sizes in 64 bits so that nothing wraps.
Status CheckPixelData(std::span<const std::uint8_t> bytes, std::string_view name, BmpLayout& layout,
                      std::size_t headersEnd) {
  // The pixels may start no earlier than the end of the headers, masks and palette, and no later
  // than the end of the file.
  if (layout.PixelOffset < headersEnd || layout.PixelOffset > bytes.size())
    return LayoutError(name, "pixel offset " + std::to_string(layout.PixelOffset) + " lies outside " +
                                 std::to_string(headersEnd) + ".." + std::to_string(bytes.size()));
  // Rows are padded to whole 32-bit words: width 3 at 24 bits is 72 bits, (72 + 31) / 32 = 3
  // words, so 12 bytes.
  const std::uint64_t rowBytes =
      (std::uint64_t{static_cast<std::uint32_t>(layout.Width)} * static_cast<std::uint32_t>(layout.BitsPerPixel) + 31) /
      32 * 4;
  const std::uint64_t needed = rowBytes * static_cast<std::uint32_t>(layout.Height);
  // Compared with the bytes left after the offset, not with offset + needed, so the sum cannot
  // wrap; the subtraction is valid because the offset was checked against the file size above.
  if (needed > bytes.size() - layout.PixelOffset)
    return LayoutError(name, "the pixels need " + std::to_string(needed) + " bytes from offset " +
                                 std::to_string(layout.PixelOffset) + ", the file holds " +
                                 std::to_string(bytes.size() - layout.PixelOffset));
  layout.RowBytes = static_cast<std::size_t>(rowBytes);
  return {};
}

}  // namespace

// Only the width is checked for sign; ParseBmpLayout passes the height as an absolute value.
Status CheckPictureSize(std::string_view name, std::int64_t width, std::int64_t height) {
  const std::string size = std::to_string(width) + " x " + std::to_string(height) + " pixels";
  if (width < 0) return LayoutError(name, "negative width " + std::to_string(width));
  if (width > MAX_PICTURE_SIDE || height > MAX_PICTURE_SIDE)
    return LayoutError(name, size + ", more than " + std::to_string(MAX_PICTURE_SIDE) + " on a side");
  if (width * height > MAX_PICTURE_PIXELS)
    return LayoutError(name, size + ", more than " + std::to_string(MAX_PICTURE_PIXELS) + " in all");
  return {};
}

Result<BmpLayout> ParseBmpLayout(std::span<const std::uint8_t> bytes, std::string_view name) {
  // At least 18 bytes are needed: the 14-byte file header and the 4-byte header size that follows
  // it.
  if (bytes.size() < FILE_HEADER_BYTES + 4 || bytes[0] != 'B' || bytes[1] != 'M')
    return LayoutError(name, "not a Windows bitmap file");
  const std::uint32_t headerSize = GetU32(bytes, FILE_HEADER_BYTES);
  if (!IsKnownHeaderSize(headerSize))
    return LayoutError(name, "bitmap header of " + std::to_string(headerSize) + " bytes is not supported");
  if (bytes.size() < FILE_HEADER_BYTES + headerSize) return LayoutError(name, "the bitmap header is cut off");

  const std::int32_t width = GetI32(bytes, 18);
  const std::int32_t height = GetI32(bytes, 22);
  // Negated in 64 bits, so the smallest int32 height gives a positive value without overflowing.
  const std::int64_t absHeight = height < 0 ? -std::int64_t{height} : std::int64_t{height};
  if (Status size = CheckPictureSize(name, width, absHeight); !size) return Error{size.ErrorText()};
  BmpLayout layout;
  layout.Width = width;
  layout.Height = height < 0 ? -height : height;
  // A negative height means the rows are stored top row first.
  layout.TopDown = height < 0;
  layout.BitsPerPixel = GetU16(bytes, 28);
  layout.Compression = GetU32(bytes, 30);
  if (Status format = CheckFormat(name, layout.BitsPerPixel, layout.Compression); !format)
    return Error{format.ErrorText()};
  layout.PixelOffset = GetU32(bytes, 10);

  std::size_t headersEnd = FILE_HEADER_BYTES + headerSize;
  if (layout.Compression == BMP_COMPRESSION_BITFIELDS) {
    auto masks = ReadMasks(bytes, name, layout.BitsPerPixel);
    if (!masks) return Error{masks.ErrorText()};
    layout.Channels = masks.Value();
    // A 40-byte header is followed by the 12 mask bytes, whereas the larger headers contain them,
    // so the end of the headers moves only in the first case.
    if (headerSize == INFO_HEADER_BYTES) headersEnd += MASKS_BYTES;
  } else {
    layout.Channels = DefaultChannels(layout.BitsPerPixel);
  }
  if (layout.BitsPerPixel <= 8) {
    // The palette may not reach past the pixel offset or the end of the file, whichever comes
    // first.
    const std::size_t paletteEnd = std::min<std::size_t>(layout.PixelOffset, bytes.size());
    auto palette = ReadPalette(bytes, name, headersEnd, GetU32(bytes, 46), layout.BitsPerPixel, paletteEnd);
    if (!palette) return Error{palette.ErrorText()};
    headersEnd += 4 * palette.Value().size();
    layout.Palette = std::move(palette).Value();
  }
  if (Status data = CheckPixelData(bytes, name, layout, headersEnd); !data) return Error{data.ErrorText()};
  // A layout that reports Empty gets both sides set to zero.
  if (layout.Empty()) layout.Width = layout.Height = 0;
  return layout;
}

std::span<const std::uint8_t> BmpRow(std::span<const std::uint8_t> bytes, const BmpLayout& layout, int y) {
  // Bottom-up files store the last row first: with height 10, y = 0 reads stored row 9.
  const int stored = layout.TopDown ? y : layout.Height - 1 - y;
  return bytes.subspan(layout.PixelOffset + static_cast<std::size_t>(stored) * layout.RowBytes, layout.RowBytes);
}

// x must be less than the layout's width, and row must come from BmpRow.
std::uint32_t BmpSample(std::span<const std::uint8_t> row, int bitsPerPixel, int x) {
  const std::size_t at = static_cast<std::size_t>(x);
  switch (bitsPerPixel) {
    case 1:
      // The most significant bit comes first: x = 3 reads byte 0 shifted right by 4.
      return (row[at / 8] >> (7 - at % 8)) & 0x01u;
    case 4:
      // The high nibble holds the even pixel.
      return (row[at / 2] >> (at % 2 == 0 ? 4 : 0)) & 0x0Fu;
    case 8:
      return row[at];
    case 16:
      return GetU16(row, 2 * at);
    case 24:
      // Stored as blue, green, red, this becomes 0x00RRGGBB.
      return static_cast<std::uint32_t>(row[3 * at]) | static_cast<std::uint32_t>(row[3 * at + 1]) << 8 |
             static_cast<std::uint32_t>(row[3 * at + 2]) << 16;
    default:
      return GetU32(row, 4 * at);
  }
}

std::uint8_t ChannelValue(const BmpChannel& channel, std::uint32_t sample) {
  if (channel.Bits == 0) return 0;
  const std::uint64_t value = (sample & channel.Mask) >> channel.Shift;
  const std::uint64_t maximum = (std::uint64_t{1} << channel.Bits) - 1;
  // Scales to 0..255 with rounding: the 5-bit value 16 gives (16 * 255 + 15) / 31 = 132, and 31
  // gives 255.
  return static_cast<std::uint8_t>((value * 255 + maximum / 2) / maximum);
}

}  // namespace r36
