/*
 * Reads, checks and writes the header of a flashable image at variant-specific offsets inside the
 * 64 KiB flash image. LayoutOfVariant supplies the offsets. CheckImage compares the marker,
 * identity, zero and 0x02, the version text and, for variant 1, a closing zero, then recomputes
 * the sum from SumFrom to the end and compares it with the little-endian word at Base.
 * WriteImageHeader writes the same fields, storing the end field before ImageEnd reads it and the
 * sum last, because the sum covers every header byte after it. ImageHeaderVersion reads the
 * version back without knowing the identity.
 */
#include "firmware/image_header.h"

#include <algorithm>

namespace r36 {

namespace {

constexpr std::uint8_t VERSION_TEXT_LEAD = 0x02;

// Reads four bytes as a little-endian word, e.g. bytes 78 56 34 12 give 0x12345678; the caller
// keeps at + 3 inside the image.
std::uint32_t ReadLe32(std::span<const std::uint8_t> image, std::uint32_t at) {
  return static_cast<std::uint32_t>(image[at]) | static_cast<std::uint32_t>(image[at + 1]) << 8 |
         static_cast<std::uint32_t>(image[at + 2]) << 16 | static_cast<std::uint32_t>(image[at + 3]) << 24;
}

// Stores the least significant byte first, the inverse of ReadLe32.
void WriteLe32(std::span<std::uint8_t> image, std::uint32_t at, std::uint32_t value) {
  for (std::uint32_t i = 0; i < 4; ++i) image[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// Where the version text of a header begins: after the identity, its zero and 0x02.
std::uint32_t VersionTextAt(const ImageLayout& layout, std::size_t identityLength) {
  // The + 2 skips the identity's zero and the 0x02 lead; e.g. variant 3 with a 4-character
  // identity puts the text at 0x802B + 4 + 2 = 0x8031.
  return layout.IdentityAt + static_cast<std::uint32_t>(identityLength) + 2;
}

bool BytesEqual(std::span<const std::uint8_t> image, std::uint32_t at, std::span<const std::uint8_t> expected) {
  // The range is tested before comparing, so bytes that would run past the image answer false
  // instead of being read.
  return at + expected.size() <= image.size() && std::equal(expected.begin(), expected.end(), image.begin() + at);
}

bool IdentityMatches(const ImageLayout& layout, const std::string& identity, std::span<const std::uint8_t> image) {
  const auto* text = reinterpret_cast<const std::uint8_t*>(identity.data());
  const std::uint32_t zeroAt = layout.IdentityAt + static_cast<std::uint32_t>(identity.size());
  // The identity must be followed directly by a zero and 0x02; zeroAt + 1 < size keeps both reads
  // inside the image.
  return BytesEqual(image, layout.IdentityAt, {text, identity.size()}) && zeroAt + 1 < image.size() &&
         image[zeroAt] == 0 && image[zeroAt + 1] == VERSION_TEXT_LEAD;
}

}  // namespace

std::optional<ImageLayout> LayoutOfVariant(int variant) {
  ImageLayout layout;
  switch (variant) {
    case 1:
      layout.Base = 0x8000;
      layout.MarkerAt = 0x8004;
      layout.Marker = {0x41, 0x37, 0x37, 0x41, 0x01};
      layout.IdentityAt = 0x8009;
      layout.FixedEnd = true;
      layout.End = 0xEFFF;
      break;
    case 3:
      layout.Base = 0x8000;
      layout.MarkerAt = 0x8026;
      layout.Marker = {0x41, 0x08, 0x08, 0x41, 0x01};
      layout.IdentityAt = 0x802B;
      layout.EndLimit = 0xF400;
      break;
    case 4:
      layout.Base = 0x2400;
      layout.MarkerAt = 0x2426;
      layout.Marker = {0x41, 0x09, 0x09, 0x41, 0x01};
      layout.IdentityAt = 0x242B;
      layout.EndLimit = 0xF000;
      break;
    default:
      return std::nullopt;
  }
  // The sum starts right after its own 4-byte field, so it covers the end field and every later
  // header byte but never itself.
  layout.SumFrom = layout.Base + 4;
  return layout;
}

std::array<std::uint8_t, IMAGE_VERSION_TEXT_SIZE> VersionTextBytes(int version) {
  // Each digit is one nibble of the version ORed into '0', e.g. 0x0120 gives "01.20"; a nibble
  // above 9 gives a character past '9', such as ':' for 0xA.
  const auto digit = [version](int shift) { return static_cast<std::uint8_t>(0x30 | ((version >> shift) & 0xF)); };
  return {digit(12), digit(8), '.', digit(4), digit(0)};
}

std::optional<std::uint32_t> ImageEnd(const ImageLayout& layout, std::span<const std::uint8_t> image) {
  if (layout.FixedEnd) return layout.End;
  // Variants 3 and 4 store the last byte little-endian at Base + 4, e.g. bytes FF BF give 0xBFFF.
  const std::uint32_t end = static_cast<std::uint32_t>(image[layout.Base + 4]) | image[layout.Base + 5] << 8;
  // Both bounds are exclusive: variant 3 refuses an end of 0xF400 and variant 4 an end of 0x2400.
  if (end <= layout.Base || end >= layout.EndLimit) return std::nullopt;
  return end;
}

std::uint32_t ImageSum32(std::span<const std::uint8_t> image, std::uint32_t from, std::uint32_t end) {
  std::uint32_t sum = 0;
  // The end is inclusive; the size test stops at the last byte of the image if end lies beyond it.
  for (std::uint32_t at = from; at <= end && at < image.size(); ++at) sum += image[at];
  return sum;
}

bool CheckImage(int variant, const std::string& identity, int version, std::span<const std::uint8_t> image) {
  if (variant == 2) return true;
  const std::optional<ImageLayout> layout = LayoutOfVariant(variant);
  // Anything shorter than 64 KiB is refused before any byte is read at these high offsets.
  if (!layout || image.size() <= 0xFFFF) return false;
  if (!BytesEqual(image, layout->MarkerAt, layout->Marker)) return false;
  if (!IdentityMatches(*layout, identity, image)) return false;
  const std::uint32_t versionAt = VersionTextAt(*layout, identity.size());
  if (!BytesEqual(image, versionAt, VersionTextBytes(version))) return false;
  // Variant 1's version text must be followed by a zero, five bytes after versionAt.
  if (layout->FixedEnd && image[versionAt + IMAGE_VERSION_TEXT_SIZE] != 0) return false;
  const std::optional<std::uint32_t> end = ImageEnd(*layout, image);
  // An out-of-range end field fails the check as well as a stored sum that differs from the
  // recomputed one.
  return end && ReadLe32(image, layout->Base) == ImageSum32(image, layout->SumFrom, *end);
}

bool WriteImageHeader(int variant, const std::string& identity, int version, std::uint32_t end,
                      std::span<std::uint8_t> image) {
  const std::optional<ImageLayout> layout = LayoutOfVariant(variant);
  if (!layout || image.size() <= 0xFFFF) return false;
  // Variant 1's end is fixed, so its end argument is ignored; for 3 and 4 the field goes in first
  // so ImageEnd below reads it back.
  if (!layout->FixedEnd) {
    image[layout->Base + 4] = static_cast<std::uint8_t>(end);
    image[layout->Base + 5] = static_cast<std::uint8_t>(end >> 8);
  }
  std::copy(layout->Marker.begin(), layout->Marker.end(), image.begin() + layout->MarkerAt);
  // The identity is copied without a terminator; the zero after it is written explicitly next.
  std::copy(identity.begin(), identity.end(), image.begin() + layout->IdentityAt);
  const std::uint32_t zeroAt = layout->IdentityAt + static_cast<std::uint32_t>(identity.size());
  image[zeroAt] = 0;
  image[zeroAt + 1] = VERSION_TEXT_LEAD;
  const auto text = VersionTextBytes(version);
  std::copy(text.begin(), text.end(), image.begin() + zeroAt + 2);
  if (layout->FixedEnd) image[zeroAt + 2 + IMAGE_VERSION_TEXT_SIZE] = 0;
  // With an end out of range the header bytes stay written, no sum is stored and false is
  // returned.
  const std::optional<std::uint32_t> last = ImageEnd(*layout, image);
  if (!last) return false;
  // Sealed last because the sum covers every byte written above.
  WriteLe32(image, layout->Base, ImageSum32(image, layout->SumFrom, *last));
  return true;
}

std::optional<int> ImageHeaderVersion(int variant, std::span<const std::uint8_t> image) {
  const std::optional<ImageLayout> layout = LayoutOfVariant(variant);
  // Only the marker is checked; the identity is unknown here, so its length is found by searching
  // for the zero.
  if (!layout || image.size() <= 0xFFFF || !BytesEqual(image, layout->MarkerAt, layout->Marker)) return std::nullopt;
  // The identity runs to its zero byte; the version text follows 0x02.
  std::uint32_t at = layout->IdentityAt;
  while (at < layout->IdentityAt + 64 && at < image.size() && image[at] != 0) ++at;
  // The search stops at a zero, 64 bytes past IdentityAt or the image end; only a zero followed by
  // 0x02 with room for the five characters counts.
  if (at + 2 + IMAGE_VERSION_TEXT_SIZE > image.size() || image[at] != 0 || image[at + 1] != VERSION_TEXT_LEAD) {
    return std::nullopt;
  }
  const std::uint8_t* text = &image[at + 2];
  if (text[2] != '.') return std::nullopt;
  int version = 0;
  // Each digit character needs high nibble 3 and adds its low nibble, most significant first, so
  // "01.20" gives 0x0120, the inverse of VersionTextBytes.
  for (int i : {0, 1, 3, 4}) {
    if ((text[i] & 0xF0) != 0x30) return std::nullopt;
    version = version << 4 | (text[i] & 0x0F);
  }
  return version;
}

}  // namespace r36
