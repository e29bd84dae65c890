/*
 * Reads and writes unsigned and signed integers of one, two or four bytes, least significant byte
 * first, at offsets of a byte span. Every accessor goes through GetLe or PutLe, which call
 * CheckImageRange before touching a byte.
 */
#include "base/le_image.h"

#include <cstdio>
#include <cstdlib>

namespace r36 {

void CheckImageRange(std::size_t size, std::size_t offset, std::size_t length) {
  // The test is length > size - offset rather than offset + length > size, and offset > size comes
  // first so the difference cannot go negative; a huge offset plus length therefore cannot wrap
  // round and pass. Size 10, offset 8, length 4 aborts because 4 > 2.
  if (offset > size || length > size - offset) {
    std::fprintf(stderr, "image access out of range: offset %zu, length %zu, image size %zu\n", offset, length, size);
    std::abort();
  }
}

namespace {

std::uint32_t GetLe(std::span<const std::uint8_t> image, std::size_t offset, std::size_t length) {
  CheckImageRange(image.size(), offset, length);
  std::uint32_t value = 0;
  // Walks from the last byte back to the first, shifting the value up each time, so the bytes 34
  // 12 give 0x1234.
  for (std::size_t i = length; i-- > 0;) value = (value << 8) | image[offset + i];
  return value;
}

void PutLe(std::span<std::uint8_t> image, std::size_t offset, std::size_t length, std::uint32_t value) {
  CheckImageRange(image.size(), offset, length);
  // Byte i takes bits 8i to 8i+7 of the value; bits above the given length are dropped, so PutU16
  // of 0x1234 stores 34 12.
  for (std::size_t i = 0; i < length; ++i) image[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

}  // namespace

std::uint8_t GetU8(std::span<const std::uint8_t> image, std::size_t offset) {
  return static_cast<std::uint8_t>(GetLe(image, offset, 1));
}
std::uint16_t GetU16(std::span<const std::uint8_t> image, std::size_t offset) {
  return static_cast<std::uint16_t>(GetLe(image, offset, 2));
}
std::uint32_t GetU32(std::span<const std::uint8_t> image, std::size_t offset) { return GetLe(image, offset, 4); }
std::int32_t GetI32(std::span<const std::uint8_t> image, std::size_t offset) {
  // The four bytes are taken as two's complement, so FF FF FF FF gives -1.
  return static_cast<std::int32_t>(GetLe(image, offset, 4));
}

void PutU8(std::span<std::uint8_t> image, std::size_t offset, std::uint8_t value) { PutLe(image, offset, 1, value); }
void PutU16(std::span<std::uint8_t> image, std::size_t offset, std::uint16_t value) { PutLe(image, offset, 2, value); }
void PutU32(std::span<std::uint8_t> image, std::size_t offset, std::uint32_t value) { PutLe(image, offset, 4, value); }
void PutI32(std::span<std::uint8_t> image, std::size_t offset, std::int32_t value) {
  PutLe(image, offset, 4, static_cast<std::uint32_t>(value));
}

}  // namespace r36
