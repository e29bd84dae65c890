#pragma once
// Pixels kept as tiles of 16 × 16: a skin's pictures repeat a few looks (flat background,
// a button's face and edges), so tiles of the same pixels share one copy until one of them
// is written. A tile may also have no copy, for its owner to read from elsewhere.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "skin/picture.h"

namespace r36 {

constexpr int TILE = 16;
constexpr std::size_t TILE_ROW_BYTES = TILE * 3;
constexpr std::size_t TILE_BYTES = TILE * TILE_ROW_BYTES;
using TileBytes = std::array<std::uint8_t, TILE_BYTES>;

// The end of the run of row pixels from x that lies in one tile, at most `right`.
inline int TileRunEnd(int x, int right) { return right < (x / TILE + 1) * TILE ? right : (x / TILE + 1) * TILE; }

// A picture's tile with its top-left pixel at (left, top) laid out as a kept copy is: rows
// of TILE pixels, B, G, R, zeros past the picture's edges.
void ReadTile(const Picture& source, int left, int top, TileBytes& out);

class TileStore {
 public:
  // tileCount tiles, none with a copy.
  void Reset(std::size_t tileCount);
  // Gives each tile of `tiles` the pixels read(tile) writes; tiles of the same pixels share
  // one copy. The tiles must have no copy yet.
  void Fill(const std::vector<std::size_t>& tiles, const std::function<void(std::size_t, TileBytes&)>& read);

  std::size_t TileCount() const { return slots_.size(); }
  bool HasCopy(std::size_t tile) const { return slots_[tile] != NO_COPY; }
  // A copy that only this tile reads.
  bool OwnsCopy(std::size_t tile) const { return HasCopy(tile) && shares_[Slot(tile)] == 1; }
  const std::uint8_t* Copy(std::size_t tile) const { return &tiles_[Slot(tile) * TILE_BYTES]; }
  // Makes the tile's copy its own (taken from `pixels` when it has none) and gives it to
  // be written.
  std::uint8_t* Own(std::size_t tile, const std::uint8_t* pixels);
  // Room for `tiles` more copies, exactly: growing by doubling would hold up to twice the tiles.
  void Reserve(std::size_t tiles) { tiles_.reserve(tiles_.size() + tiles * TILE_BYTES); }
  std::size_t Bytes() const { return tiles_.size(); }

 private:
  static constexpr std::int32_t NO_COPY = -1;
  std::size_t Slot(std::size_t tile) const { return static_cast<std::size_t>(slots_[tile]); }
  std::uint8_t* NewCopy(std::size_t tile);

  std::vector<std::int32_t> slots_;    // per tile: its copy's index, or NO_COPY
  std::vector<std::uint32_t> shares_;  // per copy: how many tiles read it
  std::vector<std::uint8_t> tiles_;    // TILE_BYTES a copy
};

}  // namespace r36
