#pragma once
// The macro files, little-endian images read and written in one piece:
//   "macro.kiv" (the store, 30004 bytes): u16 count (0..100), 100 records of 300 bytes
//     (slot i at 2 + 300 * i; slots at and beyond the count are kept but not in use),
//     u16 checksum: 0xDBDB plus every byte of offsets 0..30001
//   ".macro" (one exported macro, 302 bytes): the 300-byte record, u16 checksum: 0x9999
//     plus every byte of offsets 0..299

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "device/key_assignment_record.h"
#include "macro/macro_store.h"

namespace r36 {

inline constexpr const char* MACRO_STORE_FILE = "macro.kiv";
inline constexpr const char* MACRO_FILE_EXTENSION = ".macro";
inline constexpr std::size_t MACRO_STORE_FILE_SIZE = 2 + KEY_RECORD_SIZE * MACRO_STORE_CAPACITY + 2;
inline constexpr std::size_t MACRO_FILE_SIZE = KEY_RECORD_SIZE + 2;
inline constexpr std::uint16_t MACRO_STORE_CHECKSUM_START = 0xDBDB;
inline constexpr std::uint16_t MACRO_FILE_CHECKSUM_START = 0x9999;

// The store's file image, checksum included.
std::vector<std::uint8_t> MacroStoreImage(const MacroStore& store);
// The store held by an image; `source` names it in error messages. Errors: wrong size,
// wrong checksum, count above 100.
Result<MacroStore> MacroStoreFromImage(std::span<const std::uint8_t> image, std::string_view source);

std::filesystem::path MacroStorePath(const std::filesystem::path& configFolder);

// Reads "macro.kiv" of the config folder into `store`. A missing file, or one that cannot be
// read or is damaged, leaves an empty store that is saved at once, so that the folder holds a
// valid file again. Answers an error naming the file and the fault when the file could not
// be used (a missing file is no fault) or the empty store could not be saved.
Status LoadStore(const std::filesystem::path& configFolder, MacroStore& store);
// Writes "macro.kiv" into the config folder, creating the folder when needed.
Status SaveStore(const std::filesystem::path& configFolder, const MacroStore& store);
// SaveStore for a store read as `base`: when another program changed the file since, its
// changes are first merged into `store` (see MergeChangesFrom).
Status SaveStoreOver(const std::filesystem::path& configFolder, const MacroStore& base, MacroStore& store);

std::array<std::uint8_t, MACRO_FILE_SIZE> MacroFileImage(const KeyAssignmentRecord& record);
Result<KeyAssignmentRecord> MacroFromFileImage(std::span<const std::uint8_t> image, std::string_view source);

// Writes one macro file.
Status ExportMacro(const KeyAssignmentRecord& record, const std::filesystem::path& path);
// Reads one macro file; errors name the file and its fault (size, checksum, unreadable).
Result<KeyAssignmentRecord> ReadMacroFile(const std::filesystem::path& path);

}  // namespace r36
