#pragma once
// Little-endian integers at fixed offsets of stored and transmitted images. Offsets come
// from fixed layouts, so an offset outside the image is a programming error and aborts.

#include <cstddef>
#include <cstdint>
#include <span>

namespace r36 {

std::uint8_t GetU8(std::span<const std::uint8_t> image, std::size_t offset);
std::uint16_t GetU16(std::span<const std::uint8_t> image, std::size_t offset);
std::uint32_t GetU32(std::span<const std::uint8_t> image, std::size_t offset);
std::int32_t GetI32(std::span<const std::uint8_t> image, std::size_t offset);

void PutU8(std::span<std::uint8_t> image, std::size_t offset, std::uint8_t value);
void PutU16(std::span<std::uint8_t> image, std::size_t offset, std::uint16_t value);
void PutU32(std::span<std::uint8_t> image, std::size_t offset, std::uint32_t value);
void PutI32(std::span<std::uint8_t> image, std::size_t offset, std::int32_t value);

// Aborts with a message when [offset, offset + length) is not inside an image of `size`.
void CheckImageRange(std::size_t size, std::size_t offset, std::size_t length);

}  // namespace r36
