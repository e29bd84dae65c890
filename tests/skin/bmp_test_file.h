#pragma once
// Writes small Windows bitmap files for the tests: any depth, row order, header version,
// colour masks and palette, from samples given as the decoder reads them back.

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

#include "base/le_image.h"

namespace r36::test {

struct BmpFileLayout {
  int Width = 0;
  int Height = 0;  // negative for rows stored top-down
  int BitsPerPixel = 24;
  std::uint32_t Compression = 0;         // 0 plain, 3 colour masks
  std::uint32_t HeaderSize = 40;         // 40, 108 (V4) or 124 (V5)
  std::array<std::uint32_t, 3> Masks{};  // red, green, blue; written with compression 3
  std::vector<std::uint32_t> Palette{};  // 0x00RRGGBB, stored as B, G, R, 0
  int ColoursUsed = -1;                  // the header's colour count; -1 writes the palette size
  // One sample per pixel, rows from the top down: a palette index up to 8 bits per pixel,
  // the packed value at 16 and 32, B | G << 8 | R << 16 at 24.
  std::vector<std::uint32_t> Samples{};
};

inline void PutSample(std::vector<std::uint8_t>& row, int bitsPerPixel, int x, std::uint32_t sample) {
  const auto at = static_cast<std::size_t>(x);
  switch (bitsPerPixel) {
    case 1:
      row[at / 8] = static_cast<std::uint8_t>(row[at / 8] | (sample & 1) << (7 - at % 8));
      break;
    case 4:
      row[at / 2] = static_cast<std::uint8_t>(row[at / 2] | (sample & 0x0F) << (at % 2 == 0 ? 4 : 0));
      break;
    default:
      for (int i = 0; i < bitsPerPixel / 8; ++i)
        row[at * static_cast<std::size_t>(bitsPerPixel / 8) + static_cast<std::size_t>(i)] =
            static_cast<std::uint8_t>(sample >> (8 * i));
  }
}

inline std::vector<std::uint8_t> WriteBmpFile(const BmpFileLayout& layout) {
  const bool maskAfterHeader = layout.Compression == 3 && layout.HeaderSize == 40;
  const std::size_t pixelOffset = 14 + layout.HeaderSize + (maskAfterHeader ? 12 : 0) + 4 * layout.Palette.size();
  const int rows = layout.Height < 0 ? -layout.Height : layout.Height;
  const std::size_t rowBytes =
      (static_cast<std::size_t>(layout.Width) * static_cast<std::size_t>(layout.BitsPerPixel) + 31) / 32 * 4;
  std::vector<std::uint8_t> file(pixelOffset + rowBytes * static_cast<std::size_t>(rows));

  file[0] = 'B';
  file[1] = 'M';
  PutU32(file, 2, static_cast<std::uint32_t>(file.size()));
  PutU32(file, 10, static_cast<std::uint32_t>(pixelOffset));
  PutU32(file, 14, layout.HeaderSize);
  PutI32(file, 18, layout.Width);
  PutI32(file, 22, layout.Height);
  PutU16(file, 26, 1);
  PutU16(file, 28, static_cast<std::uint16_t>(layout.BitsPerPixel));
  PutU32(file, 30, layout.Compression);
  PutU32(file, 46, static_cast<std::uint32_t>(layout.ColoursUsed < 0 ? layout.Palette.size() : layout.ColoursUsed));
  if (layout.Compression == 3)
    for (std::size_t i = 0; i < 3; ++i) PutU32(file, 54 + 4 * i, layout.Masks[i]);
  const std::size_t paletteStart = pixelOffset - 4 * layout.Palette.size();
  for (std::size_t i = 0; i < layout.Palette.size(); ++i) PutU32(file, paletteStart + 4 * i, layout.Palette[i]);

  for (int y = 0; y < rows; ++y) {
    std::vector<std::uint8_t> row(rowBytes);
    for (int x = 0; x < layout.Width; ++x)
      PutSample(row, layout.BitsPerPixel, x, layout.Samples[static_cast<std::size_t>(y * layout.Width + x)]);
    const int stored = layout.Height < 0 ? y : rows - 1 - y;
    std::copy(row.begin(), row.end(),
              file.begin() + static_cast<std::ptrdiff_t>(pixelOffset + rowBytes * static_cast<std::size_t>(stored)));
  }
  return file;
}

inline void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace r36::test
