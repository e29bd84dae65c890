/*
 * Decodes bitmap files two ways: into a 24-bit B, G, R Picture, and into one key flag a pixel for
 * window shapes. Both entry points first let ParseBmpLayout read and check the headers. They then
 * walk rows from the top through BmpRow and read samples with BmpSample. StoreBgr turns a sample
 * into B, G, R through the palette, a byte split or the channel masks. ConvertKey rewrites the
 * 0x00BBGGRR key once into the file's own pixel format, so each pixel is compared as one integer.
 * A palette index outside the palette stops decoding with an error that names the pixel.
 */
#include "skin/bmp_reader.h"

#include <cstring>
#include <string>

#include "skin/bmp_layout.h"

namespace r36 {

namespace {

// Computed in size_t, the type the vector sizes below take.
std::size_t PixelCount(const BmpLayout& layout) {
  return static_cast<std::size_t>(layout.Width) * static_cast<std::size_t>(layout.Height);
}

Error PaletteIndexError(std::string_view name, const BmpLayout& layout, int x, int y, std::uint32_t index) {
  return Error{std::string(name) + ": pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") uses colour " +
               std::to_string(index) + " of a palette of " + std::to_string(layout.Palette.size())};
}

// Writes one pixel's B, G, R bytes; false when a palette index lies outside the palette.
bool StoreBgr(const BmpLayout& layout, std::uint32_t sample, std::uint8_t* bgr) {
  // Up to 8 bits the sample is a palette index, and a palette may hold fewer entries than the
  // depth can address: index 12 with a 10-entry palette returns false.
  if (layout.BitsPerPixel <= 8) {
    if (sample >= layout.Palette.size()) return false;
    const BmpPaletteEntry& entry = layout.Palette[sample];
    bgr[0] = entry.Blue;
    bgr[1] = entry.Green;
    bgr[2] = entry.Red;
  } else if (layout.BitsPerPixel == 24) {
    // BmpSample packs a 24-bit sample as B | G << 8 | R << 16, so the low byte is blue.
    bgr[0] = static_cast<std::uint8_t>(sample);
    bgr[1] = static_cast<std::uint8_t>(sample >> 8);
    bgr[2] = static_cast<std::uint8_t>(sample >> 16);
  } else {
    // Channels run red, green, blue, so Channels[2] feeds bgr[0]; ChannelValue scales each channel
    // to 0..255.
    bgr[0] = ChannelValue(layout.Channels[2], sample);
    bgr[1] = ChannelValue(layout.Channels[1], sample);
    bgr[2] = ChannelValue(layout.Channels[0], sample);
  }
  return true;
}

std::uint32_t PackedBgr(std::uint8_t blue, std::uint8_t green, std::uint8_t red) {
  return static_cast<std::uint32_t>(blue) | static_cast<std::uint32_t>(green) << 8 |
         static_cast<std::uint32_t>(red) << 16;
}

// The top bits of an 8-bit colour component placed into a channel of a packed pixel.
std::uint32_t PackComponent(const BmpChannel& channel, std::uint8_t component) {
  // A channel with no bits contributes nothing to the key.
  if (channel.Bits == 0) return 0;
  // A 5-bit channel keeps the top bits (0xFF >> 3 = 0x1F), and a 10-bit one widens (0xFF << 2 =
  // 0x3FC); 64 bits hold the value before Shift moves it.
  const std::uint64_t value = channel.Bits <= 8 ? std::uint64_t{component} >> (8 - channel.Bits)
                                                : std::uint64_t{component} << (channel.Bits - 8);
  return static_cast<std::uint32_t>((value << channel.Shift) & channel.Mask);
}

// The key arrives as 0x00BBGGRR, so red is its low byte. At 8 and 24 bits pixels are compared as B
// | G << 8 | R << 16, so the key is packed that way. Other depths go into the file's channels,
// e.g. red 0x0000FF with 5-6-5 masks gives 0x1F << 11 = 0xF800.
std::uint32_t ConvertKey(const BmpLayout& layout, std::uint32_t keyColour) {
  const auto red = static_cast<std::uint8_t>(keyColour);
  const auto green = static_cast<std::uint8_t>(keyColour >> 8);
  const auto blue = static_cast<std::uint8_t>(keyColour >> 16);
  if (layout.BitsPerPixel == 8 || layout.BitsPerPixel == 24) return PackedBgr(blue, green, red);
  return PackComponent(layout.Channels[0], red) | PackComponent(layout.Channels[1], green) |
         PackComponent(layout.Channels[2], blue);
}

}  // namespace

Result<Picture> DecodeBmp(std::span<const std::uint8_t> bytes, std::string_view name) {
  auto parsed = ParseBmpLayout(bytes, name);
  if (!parsed) return Error{parsed.ErrorText()};
  const BmpLayout& layout = parsed.Value();
  Picture picture;
  // A zero width or height returns a picture of 0 by 0 before anything is allocated.
  if (layout.Empty()) return picture;
  picture.Width = layout.Width;
  picture.Height = layout.Height;
  picture.Bgr.resize(PixelCount(layout) * 3);
  // Output rows carry no padding, unlike RowBytes: width 3 gives 9 output bytes against 12 stored.
  const std::size_t outRowBytes = static_cast<std::size_t>(layout.Width) * 3;
  for (int y = 0; y < layout.Height; ++y) {
    // BmpRow counts from the top, so bottom-up files come out top-down here.
    const auto row = BmpRow(bytes, layout, y);
    std::uint8_t* out = picture.Bgr.data() + static_cast<std::size_t>(y) * outRowBytes;
    // 24-bit rows are stored as B, G, R already: the common skin picture is a row copy.
    if (layout.BitsPerPixel == 24) {
      std::memcpy(out, row.data(), outRowBytes);
      continue;
    }
    for (int x = 0; x < layout.Width; ++x, out += 3) {
      const std::uint32_t sample = BmpSample(row, layout.BitsPerPixel, x);
      if (!StoreBgr(layout, sample, out)) return PaletteIndexError(name, layout, x, y, sample);
    }
  }
  return picture;
}

Result<KeyedPixels> DecodeKeyedPixels(std::span<const std::uint8_t> bytes, std::string_view name,
                                      std::uint32_t keyColour) {
  auto parsed = ParseBmpLayout(bytes, name);
  if (!parsed) return Error{parsed.ErrorText()};
  const BmpLayout& layout = parsed.Value();
  // ConvertKey has no form for depths below 8 bits, so they are refused before any allocation.
  if (layout.BitsPerPixel < 8)
    return Error{std::string(name) + ": " + std::to_string(layout.BitsPerPixel) +
                 " bits per pixel cannot give a window shape"};
  KeyedPixels pixels;
  // No early return for an empty layout: the loops then run zero times and Keyed stays empty.
  pixels.Width = layout.Width;
  pixels.Height = layout.Height;
  const std::uint32_t key = ConvertKey(layout, keyColour);
  pixels.Keyed.resize(PixelCount(layout));
  std::uint8_t* out = pixels.Keyed.data();
  for (int y = 0; y < layout.Height; ++y) {
    const auto row = BmpRow(bytes, layout, y);
    if (layout.BitsPerPixel == 24) {
      const std::uint8_t* in = row.data();
      // Packs the stored bytes in the same order as the converted key, without going through
      // BmpSample.
      for (int x = 0; x < layout.Width; ++x, in += 3) *out++ = PackedBgr(in[0], in[1], in[2]) == key ? 1 : 0;
      continue;
    }
    for (int x = 0; x < layout.Width; ++x) {
      std::uint32_t value = BmpSample(row, layout.BitsPerPixel, x);
      // At 8 bits pixels are compared by palette colour, not by index. At 16 and 32 bits the raw
      // sample is compared as it is.
      if (layout.BitsPerPixel == 8) {
        if (value >= layout.Palette.size()) return PaletteIndexError(name, layout, x, y, value);
        const BmpPaletteEntry& entry = layout.Palette[value];
        value = PackedBgr(entry.Blue, entry.Green, entry.Red);
      }
      *out++ = value == key ? 1 : 0;
    }
  }
  return pixels;
}

}  // namespace r36
