#include "skin/state_picture.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>
#include <unordered_map>

#include "skin/picture_blit.h"

namespace r36 {

namespace {

constexpr int TILE = 16;
constexpr std::size_t TILE_ROW_BYTES = TILE * 3;
constexpr std::size_t TILE_BYTES = TILE * TILE_ROW_BYTES;
constexpr std::int32_t NORMAL_TILE = -1;

std::size_t PixelOffset(const Picture& picture, int x, int y) {
  return (static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.Width) + static_cast<std::size_t>(x)) * 3;
}

// The end of the run of row pixels from x that lies in one tile, at most `right`.
int TileRunEnd(int x, int right) { return std::min(right, (x / TILE + 1) * TILE); }

using TileBytes = std::array<std::uint8_t, TILE_BYTES>;

// The tile's pixels laid out as a kept copy is: rows of TILE pixels, zeros past the picture.
void ReadTile(const Picture& source, int left, int top, TileBytes& out) {
  out.fill(0);
  const auto bytes = static_cast<std::size_t>(std::min(source.Width, left + TILE) - left) * 3;
  for (int row = 0; row < TILE && top + row < source.Height; ++row)
    std::memcpy(&out[static_cast<std::size_t>(row) * TILE_ROW_BYTES], &source.Bgr[PixelOffset(source, left, top + row)],
                bytes);
}

std::size_t HashOf(const TileBytes& tile) {
  return std::hash<std::string_view>{}(std::string_view(reinterpret_cast<const char*>(tile.data()), tile.size()));
}

bool TileDiffers(const Picture& a, const Picture& b, int left, int top) {
  const int right = std::min(a.Width, left + TILE);
  const int bottom = std::min(a.Height, top + TILE);
  const auto bytes = static_cast<std::size_t>(right - left) * 3;
  for (int y = top; y < bottom; ++y)
    if (std::memcmp(&a.Bgr[PixelOffset(a, left, y)], &b.Bgr[PixelOffset(b, left, y)], bytes) != 0) return true;
  return false;
}

}  // namespace

StatePicture StatePicture::SameAs(const Picture& normal) {
  StatePicture look;
  if (normal.Empty()) return look;
  look.width_ = normal.Width;
  look.height_ = normal.Height;
  look.tilesAcross_ = (normal.Width + TILE - 1) / TILE;
  const int tilesDown = (normal.Height + TILE - 1) / TILE;
  look.slots_.assign(static_cast<std::size_t>(look.tilesAcross_) * static_cast<std::size_t>(tilesDown), NORMAL_TILE);
  return look;
}

void StatePicture::Compact(const Picture& normal) {
  if (whole_.Empty() || whole_.Width != normal.Width || whole_.Height != normal.Height) return;
  StatePicture compact = SameAs(normal);
  // First which tiles need a copy and which repeat an earlier one, then exactly the room
  // for the copies: growing by doubling would hold up to twice the tiles.
  std::unordered_multimap<std::size_t, std::size_t> firstWithHash;  // hash of the pixels -> the tile with the copy
  std::vector<std::size_t> copied;
  TileBytes pixels{};
  TileBytes earlier{};
  for (std::size_t tile = 0; tile < compact.slots_.size(); ++tile) {
    const auto [left, top] = compact.TileCorner(tile);
    if (!TileDiffers(whole_, normal, left, top)) continue;
    ReadTile(whole_, left, top, pixels);
    const std::size_t hash = HashOf(pixels);
    const auto [first, last] = firstWithHash.equal_range(hash);
    const auto same = std::find_if(first, last, [&](const auto& entry) {
      const auto [earlierLeft, earlierTop] = compact.TileCorner(entry.second);
      ReadTile(whole_, earlierLeft, earlierTop, earlier);
      return earlier == pixels;
    });
    if (same != last) {
      compact.slots_[tile] = compact.slots_[same->second];
      ++compact.shares_[static_cast<std::size_t>(compact.slots_[tile])];
      continue;
    }
    compact.slots_[tile] = static_cast<std::int32_t>(copied.size());
    compact.shares_.push_back(1);
    copied.push_back(tile);
    firstWithHash.emplace(hash, tile);
  }
  compact.tiles_.resize(copied.size() * TILE_BYTES);
  for (std::size_t slot = 0; slot < copied.size(); ++slot) {
    const auto [left, top] = compact.TileCorner(copied[slot]);
    ReadTile(whole_, left, top, pixels);
    std::memcpy(&compact.tiles_[slot * TILE_BYTES], pixels.data(), TILE_BYTES);
  }
  *this = std::move(compact);
}

std::pair<int, int> StatePicture::TileCorner(std::size_t tile) const {
  return {static_cast<int>(tile % static_cast<std::size_t>(tilesAcross_)) * TILE,
          static_cast<int>(tile / static_cast<std::size_t>(tilesAcross_)) * TILE};
}

std::size_t StatePicture::TileIndex(int x, int y) const {
  return static_cast<std::size_t>(y / TILE) * static_cast<std::size_t>(tilesAcross_) +
         static_cast<std::size_t>(x / TILE);
}

// A new copy, not yet filled, that only this tile reads.
std::uint8_t* StatePicture::NewSlot(std::size_t tile) {
  const std::size_t slot = tiles_.size() / TILE_BYTES;
  tiles_.resize(tiles_.size() + TILE_BYTES);
  shares_.push_back(1);
  slots_[tile] = static_cast<std::int32_t>(slot);
  return &tiles_[slot * TILE_BYTES];
}

void StatePicture::OwnTile(std::size_t tile, const Picture& source) {
  if (slots_[tile] != NORMAL_TILE) return;
  const auto [left, top] = TileCorner(tile);
  TileBytes pixels{};
  ReadTile(source, left, top, pixels);
  std::memcpy(NewSlot(tile), pixels.data(), TILE_BYTES);
}

void StatePicture::UnshareTile(std::size_t tile) {
  if (slots_[tile] == NORMAL_TILE) return;
  const auto shared = static_cast<std::size_t>(slots_[tile]);
  if (shares_[shared] < 2) return;
  --shares_[shared];
  std::uint8_t* copy = NewSlot(tile);
  std::memcpy(copy, &tiles_[shared * TILE_BYTES], TILE_BYTES);
}

const std::uint8_t* StatePicture::PixelAt(int x, int y, const Picture& normal) const {
  const std::int32_t slot = slots_[TileIndex(x, y)];
  if (slot == NORMAL_TILE) return &normal.Bgr[PixelOffset(normal, x, y)];
  return &tiles_[static_cast<std::size_t>(slot) * TILE_BYTES + static_cast<std::size_t>(y % TILE) * TILE_ROW_BYTES +
                 static_cast<std::size_t>(x % TILE) * 3];
}

void StatePicture::CopyRectTo(Picture& dst, const SkinRect& rect, const Picture& normal) const {
  if (!Tiled()) {
    CopyRect(dst, whole_, rect);
    return;
  }
  const SkinRect cut = Intersect(Intersect(rect, Bounds()), PictureBounds(dst));
  for (int y = cut.Top; y < cut.Bottom; ++y) {
    for (int x = cut.Left; x < cut.Right;) {
      const int end = TileRunEnd(x, cut.Right);
      std::memcpy(&dst.Bgr[PixelOffset(dst, x, y)], PixelAt(x, y, normal), static_cast<std::size_t>(end - x) * 3);
      x = end;
    }
  }
}

void StatePicture::PasteRect(const SkinRect& dstRect, const Picture& src, int srcX, int srcY, const Picture& normal) {
  if (!Tiled()) {
    CopyRectFrom(whole_, dstRect, src, srcX, srcY);
    return;
  }
  if (src.Empty()) return;
  const int dx = srcX - dstRect.Left;
  const int dy = srcY - dstRect.Top;
  const SkinRect cut = Intersect(Intersect(dstRect, Bounds()), {-dx, -dy, src.Width - dx, src.Height - dy});
  Detach(cut, normal);
  for (int y = cut.Top; y < cut.Bottom; ++y) {
    for (int x = cut.Left; x < cut.Right;) {
      const int end = TileRunEnd(x, cut.Right);
      std::memcpy(const_cast<std::uint8_t*>(PixelAt(x, y, normal)), &src.Bgr[PixelOffset(src, x + dx, y + dy)],
                  static_cast<std::size_t>(end - x) * 3);
      x = end;
    }
  }
}

void StatePicture::Detach(const SkinRect& rect, const Picture& normal) {
  if (!Tiled()) return;
  const SkinRect cut = Intersect(rect, Bounds());
  std::vector<std::size_t> readingOthers;
  for (int y = cut.Top; y < cut.Bottom; y = (y / TILE + 1) * TILE) {
    for (int x = cut.Left; x < cut.Right; x = TileRunEnd(x, cut.Right)) {
      const std::int32_t slot = slots_[TileIndex(x, y)];
      if (slot == NORMAL_TILE || shares_[static_cast<std::size_t>(slot)] > 1) readingOthers.push_back(TileIndex(x, y));
    }
  }
  // Exactly the room needed: growing by doubling would hold up to twice the tiles.
  tiles_.reserve(tiles_.size() + readingOthers.size() * TILE_BYTES);
  for (const std::size_t tile : readingOthers) {
    if (slots_[tile] == NORMAL_TILE)
      OwnTile(tile, normal);
    else
      UnshareTile(tile);
  }
}

std::uint32_t StatePicture::ColorAt(int x, int y, const Picture& normal) const {
  if (!Tiled()) return whole_.ColorAt(x, y);
  const std::uint8_t* bgr = PixelAt(x, y, normal);
  return static_cast<std::uint32_t>(bgr[2]) | static_cast<std::uint32_t>(bgr[1]) << 8 |
         static_cast<std::uint32_t>(bgr[0]) << 16;
}

}  // namespace r36
