#pragma once
// The 64 KiB memory image of the keyboard's flash that every firmware update works on, with
// its 16-bit sum and the reason of the last failed load.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace r36 {

inline constexpr std::size_t FLASH_IMAGE_SIZE = 0x10000;
inline constexpr std::uint8_t FLASH_FILL_BYTE = 0xFF;

// Why a load failed: the 1-based line of the HEX text (0 when the failure concerns no
// line, e.g. the file name or reading the file) and what is wrong, in English.
struct HexError {
  int Line = 0;
  std::string What;
};

struct FlashImageState {
  std::array<std::uint8_t, FLASH_IMAGE_SIZE> FlashImage{};
  // Unsigned 16-bit sum of all bytes of FlashImage, carries dropped; set by a successful load.
  std::uint16_t FlashImageSum = 0;
  // False after a failed load: FlashImage may then hold part of a file and must not be used.
  bool ImageValid = false;
  HexError LastError;

  void Fill(std::uint8_t fill) { FlashImage.fill(fill); }
  void ComputeSum();
  // Records a failure and answers false.
  bool Fail(int line, std::string what);
};

}  // namespace r36
