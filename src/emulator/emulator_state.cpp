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

// Written as the first four bytes by SaveState and compared by HasMagic; the string_view's size,
// not a terminator, sets the length.
constexpr std::string_view MAGIC = "R36V";
constexpr std::size_t VERSION_OFFSET = 4;
constexpr std::size_t MEMORY_OFFSET = 6;
// 6 header bytes, then the memory, then the 2-byte checksum; with a 0x700-byte memory that gives
// 1800.
constexpr std::size_t STATE_SIZE = MEMORY_OFFSET + R36_MEMORY_SIZE + 2;
constexpr std::uint16_t CHECKSUM_START = 0x8032;

// Compares only the first four bytes. LoadState calls it on the buffer that was read at
// STATE_SIZE.
bool HasMagic(std::span<const std::uint8_t> bytes) {
  return std::equal(MAGIC.begin(), MAGIC.end(), bytes.begin(),
                    [](char expected, std::uint8_t actual) { return static_cast<std::uint8_t>(expected) == actual; });
}

}  // namespace

Status VirtualR36::SaveState(const std::filesystem::path& path) const {
  // Value-initialised, so any byte not written below is zero.
  std::array<std::uint8_t, STATE_SIZE> bytes{};
  std::transform(MAGIC.begin(), MAGIC.end(), bytes.begin(), [](char c) { return static_cast<std::uint8_t>(c); });
  PutU16(bytes, VERSION_OFFSET, FirmwareVersion);
  std::copy(memory_.begin(), memory_.end(), bytes.begin() + MEMORY_OFFSET);
  // Must come last, because the checksum covers the magic, version and memory bytes already
  // written in front of it.
  SealChecksum16(bytes, CHECKSUM_START);
  return WriteFileAtomic(path, bytes);
}

Result<VirtualR36> VirtualR36::LoadState(const std::filesystem::path& path) {
  auto read = ReadFixedFile(path, STATE_SIZE);
  if (!read) return Error{read.ErrorText()};
  const std::vector<std::uint8_t>& bytes = read.Value();
  // The magic is checked before the checksum, so a foreign file is reported as not a state file
  // rather than as damaged.
  if (!HasMagic(bytes)) return Error{path.string() + " is not a virtual keyboard state file"};
  if (!HasValidChecksum16(bytes, CHECKSUM_START)) return Error{path.string() + " is damaged: wrong checksum"};
  VirtualR36 keyboard;
  // Reads back the same offset that PutU16 wrote in SaveState.
  keyboard.FirmwareVersion = GetU16(bytes, VERSION_OFFSET);
  std::copy_n(bytes.begin() + MEMORY_OFFSET, R36_MEMORY_SIZE, keyboard.memory_.begin());
  return keyboard;
}

}  // namespace r36
