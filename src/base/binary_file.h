#pragma once
// Whole-file reads and crash-safe writes for the program's fixed-size data files.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

#include "base/result.h"

namespace r36 {

// Reads a file that must be exactly `size` bytes long; any other length is an error.
Result<std::vector<std::uint8_t>> ReadFixedFile(const std::filesystem::path& path, std::size_t size);

// Reads a whole file of at most maxSize bytes.
Result<std::vector<std::uint8_t>> ReadWholeFile(const std::filesystem::path& path, std::size_t maxSize);

// Writes a temporary file in the same folder, flushes it to disk and renames it over
// `path`, so that a crash leaves either the old or the new file, never a partial one.
Status WriteFileAtomic(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
Status WriteFileAtomic(const std::filesystem::path& path, std::string_view text);

}  // namespace r36
