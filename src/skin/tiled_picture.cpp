/*
 * Holds a picture as TILE×TILE tiles in a TileStore, numbered row by row with tilesAcross_ to a
 * row. The constructor reads every tile through ReadTile and lets Fill share repeats. PixelAt,
 * ColorAt, CopyRectTo and Whole read the copies directly. PasteRect makes each tile it writes that
 * tile's own copy before writing, so a change never appears in other tiles that had the same
 * pixels.
 */
#include "skin/tiled_picture.h"

#include <cstring>
#include <numeric>
#include <vector>

#include "skin/picture_blit.h"

namespace r36 {

namespace {

// Byte offset of a pixel in a whole, untiled picture, three bytes per pixel.
std::size_t PixelOffset(const Picture& picture, int x, int y) {
  return (static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.Width) + static_cast<std::size_t>(x)) * 3;
}

}  // namespace

TiledPicture::TiledPicture(const Picture& whole) {
  // An empty picture leaves zero size and no tiles, so every rectangle operation cuts to nothing.
  if (whole.Empty()) return;
  width_ = whole.Width;
  height_ = whole.Height;
  // Rounds up so that a partial tile covers the edge: a width of 40 gives 3 tiles across.
  tilesAcross_ = (width_ + TILE - 1) / TILE;
  const int tilesDown = (height_ + TILE - 1) / TILE;
  std::vector<std::size_t> tiles(static_cast<std::size_t>(tilesAcross_) * static_cast<std::size_t>(tilesDown));
  std::iota(tiles.begin(), tiles.end(), std::size_t{0});
  store_.Reset(tiles.size());
  store_.Fill(tiles, [&](std::size_t tile, TileBytes& out) {
    // Tile number to top-left pixel: with 3 across, tile 4 is column 1, row 1, at (16, 16).
    ReadTile(whole, static_cast<int>(tile % static_cast<std::size_t>(tilesAcross_)) * TILE,
             static_cast<int>(tile / static_cast<std::size_t>(tilesAcross_)) * TILE, out);
  });
}

std::size_t TiledPicture::TileIndex(int x, int y) const {
  // With 3 tiles across, pixel (20, 40) is in tile row 2, column 1, so tile 7.
  return static_cast<std::size_t>(y / TILE) * static_cast<std::size_t>(tilesAcross_) +
         static_cast<std::size_t>(x / TILE);
}

const std::uint8_t* TiledPicture::PixelAt(int x, int y) const {
  // Inside a tile the pixel is row y % TILE and column x % TILE: (20, 5) is byte 5 × 48 + 4 × 3 of
  // tile 1.
  return store_.Copy(TileIndex(x, y)) + static_cast<std::size_t>(y % TILE) * TILE_ROW_BYTES +
         static_cast<std::size_t>(x % TILE) * 3;
}

std::uint32_t TiledPicture::ColorAt(int x, int y) const {
  const std::uint8_t* bgr = PixelAt(x, y);
  // Stored bytes are B, G, R, so R goes to the low byte to give 0x00BBGGRR.
  return static_cast<std::uint32_t>(bgr[2]) | static_cast<std::uint32_t>(bgr[1]) << 8 |
         static_cast<std::uint32_t>(bgr[0]) << 16;
}

void TiledPicture::CopyRectTo(Picture& dst, const SkinRect& rect) const {
  const SkinRect cut = Intersect(Intersect(rect, Bounds()), PictureBounds(dst));
  for (int y = cut.Top; y < cut.Bottom; ++y) {
    // A tile's row is contiguous only within that tile, so each row is copied in runs ending at
    // tile edges: x from 10 to 40 copies 10..16, 16..32 and 32..40.
    for (int x = cut.Left; x < cut.Right;) {
      const int end = TileRunEnd(x, cut.Right);
      std::memcpy(&dst.Bgr[PixelOffset(dst, x, y)], PixelAt(x, y), static_cast<std::size_t>(end - x) * 3);
      x = end;
    }
  }
}

void TiledPicture::PasteRect(const SkinRect& dstRect, const Picture& src, int srcX, int srcY) {
  if (src.Empty()) return;
  const int dx = srcX - dstRect.Left;
  const int dy = srcY - dstRect.Top;
  // dx and dy map destination pixels to source pixels, and the third rectangle is src's bounds in
  // destination coordinates, so every copied pixel exists in both pictures.
  const SkinRect cut = Intersect(Intersect(dstRect, Bounds()), {-dx, -dy, src.Width - dx, src.Height - dy});
  std::size_t shared = 0;
  // The counting pass steps to the next tile row and the next tile run, so each touched tile is
  // counted once, and only those still sharing or lacking a copy need new room.
  for (int y = cut.Top; y < cut.Bottom; y = (y / TILE + 1) * TILE)
    for (int x = cut.Left; x < cut.Right; x = TileRunEnd(x, cut.Right))
      if (!store_.OwnsCopy(TileIndex(x, y))) ++shared;
  // Reserves exactly the copies that Own will create below, so tiles_ grows only by that much.
  store_.Reserve(shared);
  for (int y = cut.Top; y < cut.Bottom; ++y) {
    for (int x = cut.Left; x < cut.Right;) {
      const int end = TileRunEnd(x, cut.Right);
      // Every tile got a copy in the constructor, so Own only splits shared copies here and never
      // reads the null source.
      std::uint8_t* tile = store_.Own(TileIndex(x, y), nullptr);
      std::memcpy(tile + static_cast<std::size_t>(y % TILE) * TILE_ROW_BYTES + static_cast<std::size_t>(x % TILE) * 3,
                  &src.Bgr[PixelOffset(src, x + dx, y + dy)], static_cast<std::size_t>(end - x) * 3);
      x = end;
    }
  }
}

Picture TiledPicture::Whole() const {
  // A fresh picture of the full size, filled tile run by tile run through CopyRectTo.
  Picture whole{width_, height_, std::vector<std::uint8_t>(static_cast<std::size_t>(width_) * height_ * 3)};
  CopyRectTo(whole, Bounds());
  return whole;
}

}  // namespace r36
