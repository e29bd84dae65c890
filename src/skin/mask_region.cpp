/*
 * Turns a mask bitmap into window-region rectangles. RegionFromMask reads the file and
 * DecodeKeyedPixels flags the key pixels in the file's own format. RegionRects then scans each row
 * for maximal runs of non-key pixels.
 */
#include "skin/mask_region.h"

#include "skin/picture_file.h"

namespace r36 {

std::vector<RegionRect> RegionRects(const KeyedPixels& pixels) {
  std::vector<RegionRect> rects;
  // Reserves for one run a row; rows with more runs grow the vector.
  rects.reserve(static_cast<std::size_t>(pixels.Height));
  for (int y = 0; y < pixels.Height; ++y) {
    int x = 0;
    while (x < pixels.Width) {
      while (x < pixels.Width && pixels.IsKey(x, y)) ++x;
      // A row that ends in key pixels stops here: width 5 with keys at 3 and 4 gives the run [0,
      // 3) and then breaks.
      if (x == pixels.Width) break;
      const int start = x;
      while (x < pixels.Width && !pixels.IsKey(x, y)) ++x;
      rects.push_back({start, y, x, y + 1});
    }
  }
  return rects;
}

std::optional<std::vector<RegionRect>> RegionFromMask(const std::filesystem::path& path, std::uint32_t keyColour) {
  const auto bytes = ReadPictureBytes(path);
  if (!bytes) return std::nullopt;
  const auto pixels = DecodeKeyedPixels(bytes.Value().Bytes(), path.string(), keyColour);
  // A zero-sized picture yields nullopt, not an empty list, so the caller removes the region.
  if (!pixels || pixels.Value().Width == 0 || pixels.Value().Height == 0) return std::nullopt;
  return RegionRects(pixels.Value());
}

}  // namespace r36
