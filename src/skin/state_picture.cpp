/*
 * Implements StatePicture over Normal's TiledPicture and a TileStore of its own tiles. Until
 * Compact succeeds the picture is whole, and every operation works on whole_. Once the store has
 * tiles, a pixel is read from this picture's copy of its tile when it has one, and otherwise from
 * Normal's tile. Writes first Detach the tiles they cover, so that no pixel is written into
 * Normal. Pixels are 3 bytes in blue, green, red order.
 */
#include "skin/state_picture.h"

#include <cstring>
#include <vector>

#include "skin/picture_blit.h"

namespace r36 {

namespace {

std::size_t PixelOffset(const Picture& picture, int x, int y) {
  // Rows are packed with 3 bytes a pixel and no padding.
  return (static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.Width) + static_cast<std::size_t>(x)) * 3;
}

std::size_t InTile(int x, int y) {
  return static_cast<std::size_t>(y % TILE) * TILE_ROW_BYTES + static_cast<std::size_t>(x % TILE) * 3;
}

}  // namespace

StatePicture StatePicture::SameAs(const TiledPicture& normal) {
  StatePicture look;
  if (normal.Empty()) return look;
  look.width_ = normal.Width();
  look.height_ = normal.Height();
  // Counts round up, so partial edge tiles get an index too.
  look.tilesAcross_ = (look.width_ + TILE - 1) / TILE;
  const int tilesDown = (look.height_ + TILE - 1) / TILE;
  look.store_.Reset(static_cast<std::size_t>(look.tilesAcross_) * static_cast<std::size_t>(tilesDown));
  return look;
}

void StatePicture::Compact(const TiledPicture& normal) {
  // A picture compacted before has an empty whole_, so it is left as it is.
  if (whole_.Empty() || whole_.Width != normal.Width() || whole_.Height != normal.Height()) return;
  StatePicture compact = SameAs(normal);
  std::vector<std::size_t> differing;
  TileBytes pixels{};
  for (std::size_t tile = 0; tile < compact.store_.TileCount(); ++tile) {
    const auto [left, top] = compact.TileCorner(tile);
    ReadTile(whole_, left, top, pixels);
    if (std::memcmp(pixels.data(), normal.Tile(tile), TILE_BYTES) != 0) differing.push_back(tile);
  }
  // The first pass only lists the differing tiles, so Fill receives all of them at once before any
  // copy is stored.
  compact.store_.Fill(differing, [&](std::size_t tile, TileBytes& out) {
    const auto [left, top] = compact.TileCorner(tile);
    ReadTile(whole_, left, top, out);
  });
  *this = std::move(compact);
}

std::size_t StatePicture::TileIndex(int x, int y) const {
  return static_cast<std::size_t>(y / TILE) * static_cast<std::size_t>(tilesAcross_) +
         static_cast<std::size_t>(x / TILE);
}

std::pair<int, int> StatePicture::TileCorner(std::size_t tile) const {
  return {static_cast<int>(tile % static_cast<std::size_t>(tilesAcross_)) * TILE,
          static_cast<int>(tile / static_cast<std::size_t>(tilesAcross_)) * TILE};
}

const std::uint8_t* StatePicture::PixelAt(int x, int y, const TiledPicture& normal) const {
  const std::size_t tile = TileIndex(x, y);
  if (!store_.HasCopy(tile)) return normal.PixelAt(x, y);
  return store_.Copy(tile) + InTile(x, y);
}

void StatePicture::CopyRectTo(Picture& dst, const SkinRect& rect, const TiledPicture& normal) const {
  // A picture that was never compacted, or that stays whole, copies directly.
  if (!Tiled()) {
    CopyRect(dst, whole_, rect);
    return;
  }
  const SkinRect cut = Intersect(Intersect(rect, Bounds()), PictureBounds(dst));
  for (int y = cut.Top; y < cut.Bottom; ++y) {
    for (int x = cut.Left; x < cut.Right;) {
      // Each memcpy covers one run that TileRunEnd ends, so it reads contiguous bytes from a
      // single tile row.
      const int end = TileRunEnd(x, cut.Right);
      std::memcpy(&dst.Bgr[PixelOffset(dst, x, y)], PixelAt(x, y, normal), static_cast<std::size_t>(end - x) * 3);
      x = end;
    }
  }
}

void StatePicture::PasteRect(const SkinRect& dstRect, const Picture& src, int srcX, int srcY,
                             const TiledPicture& normal) {
  if (!Tiled()) {
    CopyRectFrom(whole_, dstRect, src, srcX, srcY);
    return;
  }
  if (src.Empty()) return;
  const int dx = srcX - dstRect.Left;
  const int dy = srcY - dstRect.Top;
  // dx and dy map a dst pixel to its src pixel, and the last rectangle is src's bounds in dst
  // coordinates.
  const SkinRect cut = Intersect(Intersect(dstRect, Bounds()), {-dx, -dy, src.Width - dx, src.Height - dy});
  // After Detach every tile in cut owns a copy that holds Normal's pixels, so the later Own calls
  // need no source.
  Detach(cut, normal);
  for (int y = cut.Top; y < cut.Bottom; ++y) {
    for (int x = cut.Left; x < cut.Right;) {
      const int end = TileRunEnd(x, cut.Right);
      std::uint8_t* tile = store_.Own(TileIndex(x, y), nullptr);
      std::memcpy(tile + InTile(x, y), &src.Bgr[PixelOffset(src, x + dx, y + dy)],
                  static_cast<std::size_t>(end - x) * 3);
      x = end;
    }
  }
}

void StatePicture::Detach(const SkinRect& rect, const TiledPicture& normal) {
  if (!Tiled()) return;
  const SkinRect cut = Intersect(rect, Bounds());
  std::vector<std::size_t> readingOthers;
  // y jumps to the start of the next tile row and x to the end of each run, so each tile under
  // rect is checked once.
  for (int y = cut.Top; y < cut.Bottom; y = (y / TILE + 1) * TILE)
    for (int x = cut.Left; x < cut.Right; x = TileRunEnd(x, cut.Right))
      if (!store_.OwnsCopy(TileIndex(x, y))) readingOthers.push_back(TileIndex(x, y));
  // The tiles are collected first so that the store can reserve room for all of them once.
  store_.Reserve(readingOthers.size());
  for (const std::size_t tile : readingOthers) store_.Own(tile, normal.Tile(tile));
}

std::uint32_t StatePicture::ColorAt(int x, int y, const TiledPicture& normal) const {
  if (!Tiled()) return whole_.ColorAt(x, y);
  const std::uint8_t* bgr = PixelAt(x, y, normal);
  // Red goes to the low byte and blue to the third, which is the reverse of the stored order.
  return static_cast<std::uint32_t>(bgr[2]) | static_cast<std::uint32_t>(bgr[1]) << 8 |
         static_cast<std::uint32_t>(bgr[0]) << 16;
}

}  // namespace r36
