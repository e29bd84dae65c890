// The state file of the virtual keyboard, 1800 bytes, little-endian:
//   0     4      "R36V"
//   4     2      firmware version
//   6     0x700  memory
//   1798  2      checksum of bytes 0..1797, starting from 0x8032

#include <algorithm>
#include <array>
#include <string_view>

#include "base/binary_file.h"
#include "base/checksum.h"
#include "base/le_image.h"
#include "emulator/virtual_r36.h"

namespace r36 {

namespace {

constexpr std::string_view kMagic = "R36V";
constexpr std::size_t kVersionOffset = 4;
constexpr std::size_t kMemoryOffset = 6;
constexpr std::size_t kStateSize = kMemoryOffset + R36_MEMORY_SIZE + 2;
constexpr std::uint16_t kChecksumStart = 0x8032;

bool HasMagic(std::span<const std::uint8_t> bytes) {
  return std::equal(kMagic.begin(), kMagic.end(), bytes.begin(),
                    [](char expected, std::uint8_t actual) { return static_cast<std::uint8_t>(expected) == actual; });
}

}  // namespace

Status VirtualR36::SaveState(const std::filesystem::path& path) const {
  std::array<std::uint8_t, kStateSize> bytes{};
  std::transform(kMagic.begin(), kMagic.end(), bytes.begin(), [](char c) { return static_cast<std::uint8_t>(c); });
  PutU16(bytes, kVersionOffset, FirmwareVersion);
  std::copy(memory_.begin(), memory_.end(), bytes.begin() + kMemoryOffset);
  SealChecksum16(bytes, kChecksumStart);
  return WriteFileAtomic(path, bytes);
}

Result<VirtualR36> VirtualR36::LoadState(const std::filesystem::path& path) {
  auto read = ReadFixedFile(path, kStateSize);
  if (!read) return Error{read.ErrorText()};
  const std::vector<std::uint8_t>& bytes = read.Value();
  if (!HasMagic(bytes)) return Error{path.string() + " is not a virtual keyboard state file"};
  if (!HasValidChecksum16(bytes, kChecksumStart)) return Error{path.string() + " is damaged: wrong checksum"};
  VirtualR36 keyboard;
  keyboard.FirmwareVersion = GetU16(bytes, kVersionOffset);
  std::copy_n(bytes.begin() + kMemoryOffset, R36_MEMORY_SIZE, keyboard.memory_.begin());
  return keyboard;
}

}  // namespace r36
