/*
 * Keeps tile pixels so that identical tiles share one copy. Reset sizes the per-tile slot table
 * with no copies. Fill reads each tile once and points tiles with identical pixels at one copy.
 * Own hands a writer a copy that only that tile reads, splitting it off a shared copy first.
 * slots_ maps a tile to a copy index, shares_ counts the readers of each copy, and tiles_ holds
 * the copies back to back, so a copy's index times TILE_BYTES is its offset.
 */
#include "skin/tile_store.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <string_view>
#include <unordered_map>

namespace r36 {

void ReadTile(const Picture& source, int left, int top, TileBytes& out) {
  out.fill(0);
  // Bytes per row are the tile's width cut at the picture's right edge: width 40 and left 32 give
  // 8 pixels, 24 bytes, and the rest of the row stays zero from the fill.
  const auto bytes = static_cast<std::size_t>(std::min(source.Width, left + TILE) - left) * 3;
  // Rows below the picture's bottom are not copied and stay zero.
  for (int row = 0; row < TILE && top + row < source.Height; ++row) {
    const std::size_t at = (static_cast<std::size_t>(top + row) * static_cast<std::size_t>(source.Width) +
                            static_cast<std::size_t>(left)) *
                           3;
    std::memcpy(&out[static_cast<std::size_t>(row) * TILE_ROW_BYTES], &source.Bgr[at], bytes);
  }
}

void TileStore::Reset(std::size_t tileCount) {
  slots_.assign(tileCount, NO_COPY);
  shares_.clear();
  tiles_.clear();
}

void TileStore::Fill(const std::vector<std::size_t>& tiles, const std::function<void(std::size_t, TileBytes&)>& read) {
  // First which tiles repeat an earlier one, then exactly the room for the others' copies.
  std::deque<TileBytes> copies;  // a deque keeps the views into it valid as it grows
  std::unordered_map<std::string_view, std::int32_t> slotOf;
  for (const std::size_t tile : tiles) {
    read(tile, copies.emplace_back());
    // The whole tile's bytes serve as the hash key, so only tiles equal byte for byte share a
    // copy.
    const std::string_view pixels(reinterpret_cast<const char*>(copies.back().data()), TILE_BYTES);
    if (const auto same = slotOf.find(pixels); same != slotOf.end()) {
      // A repeat is dropped from the deque, so only first sightings are appended to tiles_.
      copies.pop_back();
      slots_[tile] = same->second;
      ++shares_[Slot(tile)];
      continue;
    }
    // shares_ holds one count per copy in tiles_, so its size is the index the new copy gets when
    // it is appended below.
    slots_[tile] = static_cast<std::int32_t>(shares_.size());
    shares_.push_back(1);
    slotOf.emplace(pixels, slots_[tile]);
  }
  Reserve(copies.size());
  for (const TileBytes& pixels : copies) tiles_.insert(tiles_.end(), pixels.begin(), pixels.end());
}

std::uint8_t* TileStore::NewCopy(std::size_t tile) {
  // The new copy's index is the current copy count; its bytes are zero until the caller writes
  // them.
  const std::size_t slot = tiles_.size() / TILE_BYTES;
  tiles_.resize(tiles_.size() + TILE_BYTES);
  shares_.push_back(1);
  slots_[tile] = static_cast<std::int32_t>(slot);
  return &tiles_[slot * TILE_BYTES];
}

std::uint8_t* TileStore::Own(std::size_t tile, const std::uint8_t* pixels) {
  if (OwnsCopy(tile)) return &tiles_[Slot(tile) * TILE_BYTES];
  if (!HasCopy(tile)) return static_cast<std::uint8_t*>(std::memcpy(NewCopy(tile), pixels, TILE_BYTES));
  const std::size_t shared = Slot(tile);
  // The tile leaves the shared copy, which keeps at least one other reader because the tile did
  // not own it.
  --shares_[shared];
  std::uint8_t* copy = NewCopy(tile);
  // The source is addressed after NewCopy's resize, so it is read from the current buffer even if
  // the resize moved it.
  std::memcpy(copy, &tiles_[shared * TILE_BYTES], TILE_BYTES);
  return copy;
}

}  // namespace r36
