/*
 * Converts the macro store and single exported macros to and from their fixed file images, and
 * moves those images between memory and disk. Writing builds the image, seals the trailing
 * checksum and hands the bytes to WriteFileAtomic. Reading goes through ReadFixedFile, then
 * CheckSealedImage for size and checksum, then an EventCountFault check of each record in use.
 * LoadStore turns any unusable file into an empty store that is saved at once, keeping a copy of a
 * damaged file. SaveStoreOver first folds in whatever another writer put into the file since
 * `base` was read.
 */
#include "macro/macro_files.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <system_error>

#include "base/binary_file.h"
#include "base/checksum.h"
#include "base/damaged_copy.h"
#include "base/le_image.h"
#include "base/private_folder.h"
#include "macro/macro_store_merge.h"

namespace r36 {

namespace {

// The u16 count takes the first two bytes, so the slots start at offset 2. With 300-byte records,
// slot 3 starts at 2 + 300 * 3 = 902.
constexpr std::size_t STORE_SLOTS_OFFSET = 2;

// Formats a checksum for messages as "0x" and four upper-case hex digits. The 8-byte buffer holds
// those 6 characters and the terminator.
std::string Hex16(std::uint16_t value) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%04X", value);
  return text;
}

std::size_t SlotOffset(int index) { return STORE_SLOTS_OFFSET + KEY_RECORD_SIZE * static_cast<std::size_t>(index); }

// Checks the size and the trailing checksum of a fixed image.
Status CheckSealedImage(std::span<const std::uint8_t> image, std::size_t size, std::uint16_t start,
                        std::string_view source) {
  // The size is checked first because the checksum's place, size - 2, depends on it.
  if (image.size() != size)
    return Error{std::string(source) + " is " + std::to_string(image.size()) + " bytes, expected " +
                 std::to_string(size)};
  if (!HasValidChecksum16(image, start)) {
    // On a mismatch both the stored and the recomputed sums are reported. The sum runs from
    // `start` over every byte except the last two.
    const std::uint16_t stored = GetU16(image, size - 2);
    const std::uint16_t computed = Checksum16(image.first(size - 2), start);
    return Error{std::string(source) + ": checksum " + Hex16(stored) + " does not match " + Hex16(computed)};
  }
  return {};
}

// The follow-up step's error is appended only when that step failed too. The result is an error
// either way.
Error Annotated(const std::string& message, const Status& followUp) {
  if (followUp) return Error{message};
  return Error{message + "; " + followUp.ErrorText()};
}

}  // namespace

// Every slot, in use or not, is copied, so unused slots come back unchanged. The checksum is
// sealed last, over the finished bytes.
std::vector<std::uint8_t> MacroStoreImage(const MacroStore& store) {
  std::vector<std::uint8_t> image(MACRO_STORE_FILE_SIZE);
  PutU16(image, 0, static_cast<std::uint16_t>(store.Count()));
  for (int i = 0; i < MACRO_STORE_CAPACITY; ++i)
    std::copy(store.Slot(i).Bytes.begin(), store.Slot(i).Bytes.end(), image.begin() + SlotOffset(i));
  SealChecksum16(image, MACRO_STORE_CHECKSUM_START);
  return image;
}

Result<MacroStore> MacroStoreFromImage(std::span<const std::uint8_t> image, std::string_view source) {
  if (Status sealed = CheckSealedImage(image, MACRO_STORE_FILE_SIZE, MACRO_STORE_CHECKSUM_START, source); !sealed)
    return Error{sealed.ErrorText()};
  MacroStore store;
  const int count = GetU16(image, 0);
  // SetCount refuses counts above the capacity, so a damaged count is reported rather than
  // clamped. A u16 can never be negative.
  if (!store.SetCount(count))
    return Error{std::string(source) + ": count " + std::to_string(count) + " is above " +
                 std::to_string(MACRO_STORE_CAPACITY)};
  // All slots are copied, not only those in use, so saving this store again writes the same bytes.
  for (int i = 0; i < MACRO_STORE_CAPACITY; ++i)
    std::copy_n(image.begin() + SlotOffset(i), KEY_RECORD_SIZE, store.Slot(i).Bytes.begin());
  // Only slots in use are checked. The first faulty one ends the load, and the message numbers it
  // from 1.
  for (int i = 0; i < count; ++i)
    if (const std::string fault = EventCountFault(store.Slot(i)); !fault.empty())
      return Error{std::string(source) + ": macro " + std::to_string(i + 1) + " " + fault};
  return store;
}

std::filesystem::path MacroStorePath(const std::filesystem::path& configFolder) {
  return configFolder / MACRO_STORE_FILE;
}

Status LoadStore(const std::filesystem::path& configFolder, MacroStore& store) {
  const std::filesystem::path path = MacroStorePath(configFolder);
  std::error_code error;
  // The file counts as missing only when exists answers false without an error. When exists
  // reports an error, the file is read anyway, and a failed read becomes the fault.
  const bool missing = !std::filesystem::exists(path, error) && !error;
  std::string fault;
  if (!missing) {
    const auto bytes = ReadFixedFile(path, MACRO_STORE_FILE_SIZE);
    // A read failure and a bad image both leave `loaded` holding an error, so one path handles
    // both.
    auto loaded =
        bytes ? MacroStoreFromImage(bytes.Value(), path.string()) : Result<MacroStore>(Error{bytes.ErrorText()});
    if (loaded) {
      store = std::move(loaded).Value();
      return {};
    }
    fault = loaded.ErrorText();
  }
  // Whether the file is missing or faulty, the store is cleared and saved so that the folder holds
  // a valid file. A missing file answers only the save's status.
  store.Clear();
  if (missing) return SaveStore(configFolder, store);
  // The damaged file may still hold macros someone can rescue: it is kept beside the new one.
  const auto kept = KeepDamagedCopy(path);
  // The answer is an error even when the save succeeds, because the file's macros were not loaded.
  // A failed save adds its own text.
  return Annotated(RepairMessage(fault, kept, "an empty macro store"), SaveStore(configFolder, store));
}

Status SaveStore(const std::filesystem::path& configFolder, const MacroStore& store) {
  // The folder is created first, so that the write has a folder to go into.
  if (Status folder = CreatePrivateFolder(configFolder); !folder) return folder;
  return WriteFileAtomic(MacroStorePath(configFolder), MacroStoreImage(store));
}

Status SaveStoreOver(const std::filesystem::path& configFolder, const MacroStore& base, MacroStore& store) {
  const std::filesystem::path path = MacroStorePath(configFolder);
  // A file that cannot be read or is damaged is ignored. Nothing is merged, and `store` is written
  // over it as it is.
  if (const auto bytes = ReadFixedFile(path, MACRO_STORE_FILE_SIZE)) {
    if (const auto file = MacroStoreFromImage(bytes.Value(), path.string()); file)
      MergeChangesFrom(base, file.Value(), store);
  }
  return SaveStore(configFolder, store);
}

std::array<std::uint8_t, MACRO_FILE_SIZE> MacroFileImage(const KeyAssignmentRecord& record) {
  // The array starts zeroed, so the two checksum bytes are zero until SealChecksum16 fills them.
  std::array<std::uint8_t, MACRO_FILE_SIZE> image{};
  std::copy(record.Bytes.begin(), record.Bytes.end(), image.begin());
  SealChecksum16(image, MACRO_FILE_CHECKSUM_START);
  return image;
}

Result<KeyAssignmentRecord> MacroFromFileImage(std::span<const std::uint8_t> image, std::string_view source) {
  if (Status sealed = CheckSealedImage(image, MACRO_FILE_SIZE, MACRO_FILE_CHECKSUM_START, source); !sealed)
    return Error{sealed.ErrorText()};
  KeyAssignmentRecord record;
  // Only the record bytes are taken; the trailing checksum was already verified.
  std::copy_n(image.begin(), KEY_RECORD_SIZE, record.Bytes.begin());
  if (const std::string fault = EventCountFault(record); !fault.empty())
    return Error{std::string(source) + ": the macro " + fault};
  return record;
}

Status ExportMacro(const KeyAssignmentRecord& record, const std::filesystem::path& path) {
  return WriteFileAtomic(path, MacroFileImage(record));
}

Result<KeyAssignmentRecord> ReadMacroFile(const std::filesystem::path& path) {
  // Read failures pass on their text. A readable file goes through the same checks as an in-memory
  // image, named by its path.
  const auto bytes = ReadFixedFile(path, MACRO_FILE_SIZE);
  if (!bytes) return Error{bytes.ErrorText()};
  return MacroFromFileImage(bytes.Value(), path.string());
}

}  // namespace r36
