#pragma once
// The 5424 bytes the main window and the profile manager dialog exchange: the selected
// profile and, for each of the five profiles, the name and linked program fields exactly as
// the profile records hold them.
//   0    selected profile (signed 32-bit)
//   4    5 x 42    names: UTF-16, at most 20 characters, zero-terminated
//   214  5 x 1042  program paths: UTF-16, at most 520 characters, zero-terminated

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "device/profile_data.h"

namespace r36 {

inline constexpr std::size_t PROFILE_NAME_FIELD_SIZE = 2 * (PROFILE_NAME_MAX_CHARS + 1);
inline constexpr std::size_t PROFILE_PATH_FIELD_SIZE = 2 * (PROFILE_PATH_MAX_CHARS + 1);
inline constexpr std::size_t PROFILE_BLOCK_NAMES_OFFSET = 4;
inline constexpr std::size_t PROFILE_BLOCK_PATHS_OFFSET =
    PROFILE_BLOCK_NAMES_OFFSET + PROFILE_COUNT * PROFILE_NAME_FIELD_SIZE;
inline constexpr std::size_t PROFILE_BLOCK_SIZE = PROFILE_BLOCK_PATHS_OFFSET + PROFILE_COUNT * PROFILE_PATH_FIELD_SIZE;
static_assert(PROFILE_BLOCK_SIZE == 5424);

// Profile indices are 0..4; any other index is a programming error and aborts.
struct ProfileBlock {
  std::array<std::uint8_t, PROFILE_BLOCK_SIZE> Bytes{};

  std::int32_t Selected() const;
  void SetSelected(std::int32_t profile);
  std::u16string Name(int profile) const;
  // Keeps at most 20 characters, never half of a surrogate pair.
  void SetName(int profile, std::u16string_view name);
  std::u16string Path(int profile) const;
  // Keeps at most 520 characters.
  void SetPath(int profile, std::u16string_view path);

  std::span<std::uint8_t, PROFILE_NAME_FIELD_SIZE> NameBytes(int profile);
  std::span<std::uint8_t, PROFILE_PATH_FIELD_SIZE> PathBytes(int profile);

  // The name and path fields from a profile record, byte for byte, and back.
  void TakeFrom(int profile, const ProfileData& record);
  void GiveTo(int profile, ProfileData& record) const;
  // Profile `profile`'s name and path from another block.
  void CopyProfile(int profile, const ProfileBlock& other);

  bool operator==(const ProfileBlock&) const = default;
};

}  // namespace r36
