#pragma once
// The 16-bit additive checksum of stored files and keyboard blocks: a start value plus
// every byte as an unsigned value, carries beyond 16 bits dropped.

#include <cstdint>
#include <span>

namespace r36 {

std::uint16_t Checksum16(std::span<const std::uint8_t> bytes, std::uint16_t start);

// For images whose last two bytes hold the checksum (little-endian) of all bytes before.
void SealChecksum16(std::span<std::uint8_t> image, std::uint16_t start);
bool HasValidChecksum16(std::span<const std::uint8_t> image, std::uint16_t start);

}  // namespace r36
