#pragma once
// The header a bootloader-flashable image carries inside the flash image: its 32-bit sum, a
// kind marker, the device's firmware identity and the version as text. Checking it decides
// whether an image may be flashed at all; writing it is how test images and the built-in
// placeholder are made. Plain C++ with no other project code, so that the build-time
// generator can compile it on its own.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace r36 {

inline constexpr std::size_t IMAGE_MARKER_SIZE = 5;
inline constexpr std::size_t IMAGE_VERSION_TEXT_SIZE = 5;

struct ImageLayout {
  std::uint32_t Base = 0;      // the 32-bit image sum sits here
  std::uint32_t SumFrom = 0;   // first byte the sum covers
  std::uint32_t MarkerAt = 0;  // kind marker, then (for variant 1) the identity
  std::array<std::uint8_t, IMAGE_MARKER_SIZE> Marker{};
  std::uint32_t IdentityAt = 0;
  // Variant 1 flashes a fixed region and ends its header with a zero byte; variants 3 and 4
  // name their last byte in a 16-bit field at Base + 4, which must lie in (Base, EndLimit).
  bool FixedEnd = false;
  std::uint32_t End = 0;  // last byte, with FixedEnd
  std::uint32_t EndLimit = 0;
};

// The layouts of variants 1, 3 and 4; nullopt for others (variant 2 has no header).
std::optional<ImageLayout> LayoutOfVariant(int variant);

// Version v as five characters: '0'|(v>>12), '0'|(v>>8 & 15), '.', '0'|(v>>4 & 15), '0'|(v & 15).
std::array<std::uint8_t, IMAGE_VERSION_TEXT_SIZE> VersionTextBytes(int version);

// Last byte the image occupies, nullopt when the end field is out of its range.
std::optional<std::uint32_t> ImageEnd(const ImageLayout& layout, std::span<const std::uint8_t> image);

// Unsigned 32-bit sum of image[from..end].
std::uint32_t ImageSum32(std::span<const std::uint8_t> image, std::uint32_t from, std::uint32_t end);

// The header checks of `variant`: marker, identity text with its zero, 0x02, the version
// text of `version` (and the closing zero for variant 1), the end field, the image sum.
// Variant 2 accepts every image; unknown variants none. `image` is the 64 KiB flash image.
bool CheckImage(int variant, const std::string& identity, int version, std::span<const std::uint8_t> image);

// Writes a header that CheckImage accepts (for variants 3 and 4 `end` is stored in the end
// field; variant 1 ignores it) and seals the image sum last. False for variants without one.
bool WriteImageHeader(int variant, const std::string& identity, int version, std::uint32_t end,
                      std::span<std::uint8_t> image);

// The version a header states, nullopt when the marker or version text is not there.
std::optional<int> ImageHeaderVersion(int variant, std::span<const std::uint8_t> image);

}  // namespace r36
