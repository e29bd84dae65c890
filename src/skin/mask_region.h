#pragma once
// The window shape cut from a mask picture: every pixel that does not show the key colour
// belongs to the window.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "skin/bmp_reader.h"

namespace r36 {

// One rectangle of a region, in picture coordinates; Right and Bottom are exclusive.
struct RegionRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;

  friend bool operator==(const RegionRect&, const RegionRect&) = default;
};

// One rectangle, one pixel high, for every maximal run of non-key pixels of every row,
// rows from the top down and runs from left to right. A run that reaches the right edge
// ends after the last column.
std::vector<RegionRect> RegionRects(const KeyedPixels& pixels);

// The region of the mask bitmap file at `path` for keyColour (0x00BBGGRR). The file is read
// as a bitmap in its own pixel format whatever its name; nullopt when it is missing,
// unreadable, empty or of a depth other than 8, 16, 24 or 32 bits per pixel; the caller
// then removes the window's region. An all-key mask gives an empty list (an empty region).
std::optional<std::vector<RegionRect>> RegionFromMask(const std::filesystem::path& path, std::uint32_t keyColour);

}  // namespace r36
