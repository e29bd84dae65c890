#pragma once
// A decoded skin picture: 24-bit pixels in B,G,R order, rows top-down without padding.

#include <cstdint>
#include <vector>

namespace r36 {

struct Picture {
  int Width = 0;
  int Height = 0;
  std::vector<std::uint8_t> Bgr;  // Width * Height * 3 bytes

  bool Empty() const { return Width <= 0 || Height <= 0; }
  // COLORREF of the pixel (0x00BBGGRR); the caller keeps x and y inside the picture.
  std::uint32_t ColorAt(int x, int y) const {
    const std::size_t at =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(Width) + static_cast<std::size_t>(x)) * 3;
    return static_cast<std::uint32_t>(Bgr[at + 2]) | static_cast<std::uint32_t>(Bgr[at + 1]) << 8 |
           static_cast<std::uint32_t>(Bgr[at]) << 16;
  }
};

}  // namespace r36
