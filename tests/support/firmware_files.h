#pragma once
// Firmware files for tests: the flash image of the built-in firmware and a HEX file of an
// image, as a release file holds it.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <span>
#include <vector>

#include "firmware/builtin_firmware.h"
#include "firmware/flash_image.h"

namespace r36::test {

// A HEX file of the first 61440 bytes of `image`, 32 bytes per record.
inline void WriteHexFile(const std::filesystem::path& path, std::span<const std::uint8_t> image) {
  std::ofstream out(path);
  char line[80];
  for (std::size_t at = 0; at < R36_BUILTIN_FIRMWARE_SIZE; at += 32) {
    unsigned sum = 32 + static_cast<unsigned>((at >> 8) + (at & 0xFF));
    std::snprintf(line, sizeof line, ":20%04X00", static_cast<unsigned>(at));
    out << line;
    for (std::size_t i = 0; i < 32; ++i) {
      std::snprintf(line, sizeof line, "%02X", image[at + i]);
      out << line;
      sum += image[at + i];
    }
    std::snprintf(line, sizeof line, "%02X\n", (0x100 - (sum & 0xFF)) & 0xFF);
    out << line;
  }
  out << ":00000001FF\n";
}

// The flash image the built-in firmware fills.
inline std::vector<std::uint8_t> BuiltInFlash() {
  std::vector<std::uint8_t> flash(FLASH_IMAGE_SIZE, 0xFF);
  const auto image = BuiltInR36Firmware().Image;
  std::copy(image.begin(), image.end(), flash.begin());
  return flash;
}

}  // namespace r36::test
