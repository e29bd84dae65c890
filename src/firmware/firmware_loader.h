#pragma once
// Filling the flash image for an update: from a HEX file, from HEX lines held in memory, or
// from the firmware image compiled into the program.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "base/result.h"
#include "firmware/flash_image.h"

namespace r36 {

// HEX files larger than this are refused before they are read.
inline constexpr std::size_t HEX_FILE_MAX_SIZE = 8u << 20;

// Reads a HEX file whole and splits it into lines (see SplitHexText).
Result<std::vector<std::string>> ReadHexFileLines(const std::filesystem::path& path);

// Answers true when loading FAILED, false when the image is ready. `name` must end in "hex"
// or "HEX" (other casings are refused before the file is opened).
// - lines null: the file `name` is read and parsed;
// - lines and image given: the image is filled with 0xFF and the first `size` bytes of
//   `image` (0 < size < 65536) are copied to address 0; the lines are not read;
// - only lines given: the lines are parsed.
// On failure state.LastError says which line and what is wrong.
[[nodiscard]] bool LoadFirmware(FlashImageState& state, const std::string& name,
                                const std::vector<std::string>* lines = nullptr, const std::uint8_t* image = nullptr,
                                std::uint32_t size = 0);

}  // namespace r36
