// The memory a new virtual keyboard holds, written out byte by byte rather than built by the
// program's encoders, so that the emulator stays a second opinion on those encoders.
//
// Checksums are 16-bit sums of the bytes before them, starting from 0x8032, little-endian.

#include <algorithm>
#include <array>
#include <cstdint>

#include "drivers/r36/r36_protocol.h"
#include "emulator/virtual_r36.h"

namespace r36 {

namespace {

// Settings bytes 0..16 (byte 0 = 0: the Windows key is not locked), then their checksum,
// 0x8032 + 0x308.
constexpr std::array<std::uint8_t, VIRTUAL_R36_HEADER_SIZE> FACTORY_HEADER = {
    0x00, 0x00, 0x04, 0x02, 0x02, 0xFF, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0xFF, 0x01, 0x00, 0x02, 0x3A, 0x83};

constexpr std::size_t IMAGE_SIZE = 256;
constexpr std::size_t IMAGE_COUNT = 4;
static_assert(R36_KEY_IMAGES_ADDRESS + IMAGE_COUNT * IMAGE_SIZE == R36_MEMORY_SIZE);

// A factory key image holds one consumer-control press. Every byte not listed here is zero:
// the rest of the 252-byte function block and the companion word at bytes 252..253.
struct FactoryImage {
  // Kind, text id of the function's name, repeat count, event count, first event word
  // (press, consumer class 0x1000 | usage).
  std::array<std::uint8_t, 6> BlockStart;
  // Bytes 254..255: the checksum of bytes 0..253.
  std::array<std::uint8_t, 2> Checksum;
};

constexpr std::array<FactoryImage, IMAGE_COUNT> FACTORY_IMAGES = {{
    // Key 0, "www Home": kind 7 (system), text 47, usage 0x223. 0x8032 + 0x6C.
    {{0x07, 0x2F, 0x00, 0x01, 0x23, 0x12}, {0x9E, 0x80}},
    // Key 1, "E-Mail": kind 7 (system), text 64, usage 0x18A. 0x8032 + 0xE3.
    {{0x07, 0x40, 0x00, 0x01, 0x8A, 0x11}, {0x15, 0x81}},
    // Key 2, "Open player": kind 5 (multimedia), text 22, usage 0x183. 0x8032 + 0xB0.
    {{0x05, 0x16, 0x00, 0x01, 0x83, 0x11}, {0xE2, 0x80}},
    // Key 3, "Calculator": kind 7 (system), text 63, usage 0x192. 0x8032 + 0xEA.
    {{0x07, 0x3F, 0x00, 0x01, 0x92, 0x11}, {0x1C, 0x81}},
}};

}  // namespace

std::array<std::uint8_t, R36_MEMORY_SIZE> VirtualR36::FactoryMemory() {
  std::array<std::uint8_t, R36_MEMORY_SIZE> memory{};
  std::ranges::copy(FACTORY_HEADER, memory.begin());
  for (std::size_t key = 0; key < IMAGE_COUNT; ++key) {
    const auto image = memory.begin() + static_cast<std::ptrdiff_t>(R36_KEY_IMAGES_ADDRESS + key * IMAGE_SIZE);
    std::ranges::copy(FACTORY_IMAGES[key].BlockStart, image);
    std::ranges::copy(FACTORY_IMAGES[key].Checksum, image + IMAGE_SIZE - 2);
  }
  return memory;
}

}  // namespace r36
