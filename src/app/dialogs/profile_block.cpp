/*
 * Reads and writes the fixed-layout profile block in place in its byte array. Every access finds
 * its field through NameOffset or PathOffset, which both stop the program on a bad profile index.
 * The text accessors go through the fixed-text helpers. TakeFrom, GiveTo and CopyProfile copy raw
 * field bytes between this block, a profile record or another block, with no decoding.
 */
#include "app/dialogs/profile_block.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "base/fixed_text.h"
#include "base/le_image.h"

namespace r36 {

namespace {

// An index outside the profiles is treated as a programming error and ends the process, so no
// caller ever gets an offset past the array.
std::size_t NameOffset(int profile) {
  if (profile < 0 || profile >= PROFILE_COUNT) {
    std::fprintf(stderr, "r36: profile %d does not exist\n", profile);
    std::abort();
  }
  // Profile 2's name starts at 4 + 42 × 2 = 88.
  return PROFILE_BLOCK_NAMES_OFFSET + PROFILE_NAME_FIELD_SIZE * static_cast<std::size_t>(profile);
}

std::size_t PathOffset(int profile) {
  // Called only for its range check. Profile 2's path then starts at 214 + 1042 × 2 = 2298.
  NameOffset(profile);
  return PROFILE_BLOCK_PATHS_OFFSET + PROFILE_PATH_FIELD_SIZE * static_cast<std::size_t>(profile);
}

}  // namespace

// The selected profile occupies the first four bytes, and SetSelected stores any value without
// checking its range.
std::int32_t ProfileBlock::Selected() const { return GetI32(Bytes, 0); }
void ProfileBlock::SetSelected(std::int32_t profile) { PutI32(Bytes, 0, profile); }

std::u16string ProfileBlock::Name(int profile) const {
  return GetFixedText(Bytes, NameOffset(profile), PROFILE_NAME_MAX_CHARS);
}
void ProfileBlock::SetName(int profile, std::u16string_view name) {
  PutFixedText(Bytes, NameOffset(profile), PROFILE_NAME_MAX_CHARS, name);
}
std::u16string ProfileBlock::Path(int profile) const {
  return GetFixedText(Bytes, PathOffset(profile), PROFILE_PATH_MAX_CHARS);
}
void ProfileBlock::SetPath(int profile, std::u16string_view path) {
  PutFixedText(Bytes, PathOffset(profile), PROFILE_PATH_MAX_CHARS, path);
}

std::span<std::uint8_t, PROFILE_NAME_FIELD_SIZE> ProfileBlock::NameBytes(int profile) {
  // These are writable views into Bytes, one whole field long, so writes through them change the
  // block itself.
  return std::span(Bytes).subspan(NameOffset(profile)).first<PROFILE_NAME_FIELD_SIZE>();
}
std::span<std::uint8_t, PROFILE_PATH_FIELD_SIZE> ProfileBlock::PathBytes(int profile) {
  return std::span(Bytes).subspan(PathOffset(profile)).first<PROFILE_PATH_FIELD_SIZE>();
}

void ProfileBlock::TakeFrom(int profile, const ProfileData& record) {
  const auto bytes = std::span(record.Bytes);
  // Each field is copied byte for byte from the record's own offsets, including whatever follows
  // the text's terminator.
  std::ranges::copy(bytes.subspan(PROFILE_NAME_OFFSET, PROFILE_NAME_FIELD_SIZE), NameBytes(profile).begin());
  std::ranges::copy(bytes.subspan(PROFILE_PATH_OFFSET, PROFILE_PATH_FIELD_SIZE), PathBytes(profile).begin());
}

void ProfileBlock::GiveTo(int profile, ProfileData& record) const {
  const auto bytes = std::span(Bytes);
  std::ranges::copy(bytes.subspan(NameOffset(profile), PROFILE_NAME_FIELD_SIZE),
                    record.Bytes.begin() + PROFILE_NAME_OFFSET);
  std::ranges::copy(bytes.subspan(PathOffset(profile), PROFILE_PATH_FIELD_SIZE),
                    record.Bytes.begin() + PROFILE_PATH_OFFSET);
}

void ProfileBlock::CopyProfile(int profile, const ProfileBlock& other) {
  const auto from = std::span(other.Bytes);
  // Both sides use this block's offsets for the same profile, since the two blocks share one
  // layout.
  std::ranges::copy(from.subspan(NameOffset(profile), PROFILE_NAME_FIELD_SIZE), NameBytes(profile).begin());
  std::ranges::copy(from.subspan(PathOffset(profile), PROFILE_PATH_FIELD_SIZE), PathBytes(profile).begin());
}

}  // namespace r36
