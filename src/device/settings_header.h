#pragma once
// The keyboard's settings header, as it sits at keyboard addresses 0x000..0x012 and in
// every profile: 19 bytes, little-endian.
//   0   16  settings bytes; byte 0 locks the Windows key ("G Mode") when non-zero, bytes
//           1..15 belong to the keyboard and are only stored and restored
//   16  1   settings byte 16
//   17  2   checksum of bytes 0..16, starting from 0x8032

#include <array>
#include <cstdint>
#include <span>

namespace r36 {

inline constexpr std::size_t SETTINGS_HEADER_SIZE = 19;
// The part the keyboard reports by itself: everything but the checksum.
inline constexpr std::size_t SETTINGS_BYTE_COUNT = 17;

using SettingsSpan = std::span<std::uint8_t, SETTINGS_HEADER_SIZE>;
using ConstSettingsSpan = std::span<const std::uint8_t, SETTINGS_HEADER_SIZE>;

// Recomputes the checksum at bytes 17..18 from bytes 0..16.
void SealSettingsHeader(SettingsSpan header);
bool SettingsHeaderChecksumValid(ConstSettingsSpan header);

struct SettingsHeader {
  std::array<std::uint8_t, SETTINGS_HEADER_SIZE> Bytes{};

  bool GMode() const { return Bytes[0] != 0; }
  // Stores 1 or 0 and keeps the checksum in step.
  void SetGMode(bool locked);
  std::uint16_t StoredChecksum() const;
  void Seal() { SealSettingsHeader(Bytes); }
  bool ChecksumValid() const { return SettingsHeaderChecksumValid(Bytes); }

  bool operator==(const SettingsHeader&) const = default;
};

// The header of a new profile, checksum included.
SettingsHeader DefaultSettingsHeader();

}  // namespace r36
