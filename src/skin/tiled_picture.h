#pragma once
// A screen's Normal picture held as tiles, of which the skin's many repeats (background,
// frames, button faces) share one copy; every operation gives the same pixels as the whole
// picture would.

#include <cstddef>
#include <cstdint>

#include "skin/picture.h"
#include "skin/skin_button.h"
#include "skin/tile_store.h"

namespace r36 {

class TiledPicture {
 public:
  TiledPicture() = default;
  // Implicit, so that a picture can be given where a screen's Normal is wanted.
  TiledPicture(const Picture& whole);  // NOLINT(google-explicit-constructor)

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Empty() const { return width_ <= 0 || height_ <= 0; }
  SkinRect Bounds() const { return {0, 0, width_, height_}; }
  // Bytes of pixels held.
  std::size_t OwnBytes() const { return store_.Bytes(); }

  // The pixel's B, G, R and those after it up to the end of its tile's row; inside only.
  const std::uint8_t* PixelAt(int x, int y) const;
  // The tile's pixels laid out as ReadTile gives them; its tiles lie as a StatePicture's of
  // the same size.
  const std::uint8_t* Tile(std::size_t tile) const { return store_.Copy(tile); }
  // COLORREF of a pixel inside the picture.
  std::uint32_t ColorAt(int x, int y) const;

  // Copies rect, cut to this picture and dst, to the same place of dst.
  void CopyRectTo(Picture& dst, const SkinRect& rect) const;
  // Writes src's part at (srcX, srcY) over dstRect, cut to both pictures.
  void PasteRect(const SkinRect& dstRect, const Picture& src, int srcX, int srcY);
  Picture Whole() const;

 private:
  std::size_t TileIndex(int x, int y) const;

  int width_ = 0;
  int height_ = 0;
  int tilesAcross_ = 0;
  TileStore store_;
};

}  // namespace r36
