#pragma once
// Inputs for the fuzz targets of fixed-size files: the raw bytes as they come, or - when
// the first byte is odd - fitted to the file's size and given a valid checksum, so that
// the fuzzer also reaches the code behind the size and checksum checks.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "base/checksum.h"

namespace r36::fuzz {

inline std::vector<std::uint8_t> FileImage(const std::uint8_t* data, std::size_t size, std::size_t fileSize,
                                           std::uint16_t checksumStart) {
  std::vector<std::uint8_t> bytes(data, data + size);
  if (size > 0 && (data[0] & 1) != 0) {
    bytes.resize(fileSize);
    SealChecksum16(bytes, checksumStart);
  }
  return bytes;
}

}  // namespace r36::fuzz
