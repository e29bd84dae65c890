/*
 * Computes, seals and checks the 16-bit additive checksum kept little-endian in an image's last
 * two bytes.
 */
#include "base/checksum.h"

#include "base/le_image.h"

namespace r36 {

std::uint16_t Checksum16(std::span<const std::uint8_t> bytes, std::uint16_t start) {
  // The sum is kept in 32 bits and then cut to 16, so a start of 0xFFFF plus one byte 2 gives
  // 0x10001 and returns 0x0001.
  std::uint32_t sum = start;
  for (std::uint8_t b : bytes) sum += b;
  return static_cast<std::uint16_t>(sum);
}

void SealChecksum16(std::span<std::uint8_t> image, std::uint16_t start) {
  CheckImageRange(image.size(), 0, 2);
  const std::size_t body = image.size() - 2;
  PutU16(image, body, Checksum16(image.first(body), start));
}

bool HasValidChecksum16(std::span<const std::uint8_t> image, std::uint16_t start) {
  // An image too short to hold a checksum fails the check instead of reaching GetU16.
  if (image.size() < 2) return false;
  const std::size_t body = image.size() - 2;
  return GetU16(image, body) == Checksum16(image.first(body), start);
}

}  // namespace r36
