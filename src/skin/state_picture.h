#pragma once
// A state picture of a screen (Over, Down, Disable, Hide): the look its controls copy from
// in that state. A skin's state pictures differ from its Normal picture only around the
// controls, so a compacted one keeps just the tiles in which it differs and reads the
// rest from Normal, and tiles of the same pixels (a button's face, its edges) share one
// copy until one of them is written; every operation gives the same pixels as the whole
// picture would.

#include <cstddef>
#include <cstdint>
#include <utility>

#include "skin/picture.h"
#include "skin/skin_button.h"
#include "skin/tile_store.h"
#include "skin/tiled_picture.h"

namespace r36 {

class StatePicture {
 public:
  StatePicture() = default;
  // Kept whole until Compact; implicit, so that a screen's pictures can be given as they
  // were decoded.
  StatePicture(Picture whole) : whole_(std::move(whole)) {}  // NOLINT(google-explicit-constructor)
  // A look equal to `normal` everywhere, holding no pixels of its own.
  static StatePicture SameAs(const TiledPicture& normal);

  bool Empty() const { return whole_.Empty() && store_.TileCount() == 0; }
  // Drops the tiles equal to normal's and keeps one copy of tiles equal to each other. A
  // picture of another size than normal stays whole.
  void Compact(const TiledPicture& normal);
  // Bytes of pixels held by this picture itself.
  std::size_t OwnBytes() const { return whole_.Bgr.size() + store_.Bytes(); }

  // Copies rect, cut to this picture and dst, to the same place of dst.
  void CopyRectTo(Picture& dst, const SkinRect& rect, const TiledPicture& normal) const;
  // Writes src's part at (srcX, srcY) over dstRect, cut to both pictures.
  void PasteRect(const SkinRect& dstRect, const Picture& src, int srcX, int srcY, const TiledPicture& normal);
  // Gives the tiles under rect copies of their own, not shared with normal or with other
  // tiles; called before normal changes there, and before pixels are written there.
  void Detach(const SkinRect& rect, const TiledPicture& normal);
  // COLORREF of a pixel inside the picture.
  std::uint32_t ColorAt(int x, int y, const TiledPicture& normal) const;

 private:
  bool Tiled() const { return store_.TileCount() != 0; }
  std::size_t TileIndex(int x, int y) const;
  std::pair<int, int> TileCorner(std::size_t tile) const;  // its left and top pixel
  const std::uint8_t* PixelAt(int x, int y, const TiledPicture& normal) const;
  SkinRect Bounds() const { return {0, 0, width_, height_}; }

  Picture whole_;
  int width_ = 0;
  int height_ = 0;
  int tilesAcross_ = 0;
  TileStore store_;  // the tiles that differ from normal's; the others have no copy
};

}  // namespace r36
