/*
 * Reads, writes and checks the 50-byte light-sync file image. Field accessors work directly on the
 * byte array, and the checksum covers the first 48 bytes. Loading falls back to sealed defaults
 * for a missing or damaged file, keeps a copy of a damaged one and writes the defaults back at
 * once.
 */
#include "device/light_sync_settings.h"

#include "base/binary_file.h"
#include "base/checksum.h"
#include "base/damaged_copy.h"
#include "base/le_image.h"
#include "base/private_folder.h"

namespace r36 {

namespace {

constexpr std::uint32_t DEFAULT_USER_COLORS[LIGHT_SYNC_USER_COLORS] = {
    0x000000FF, 0x00007FFF, 0x0000FFFF, 0x0000FF00, 0x00FF0000, 0x00FFFF00, 0x00FF00FF, 0x00FFFFFF, 0x00000000};

// Each user colour takes 4 bytes from offset 12, so index 8 sits at 44..47 and ends right where
// the checksum begins.
std::size_t UserColorOffset(int index) { return 12 + 4 * static_cast<std::size_t>(index); }

}  // namespace

std::uint32_t LightSyncSettings::Zones() const { return GetU32(Bytes, 4); }
void LightSyncSettings::SetZones(std::uint32_t value) { PutU32(Bytes, 4, value); }
std::uint32_t LightSyncSettings::Color() const { return GetU32(Bytes, 8); }
void LightSyncSettings::SetColor(std::uint32_t value) { PutU32(Bytes, 8, value); }
std::uint32_t LightSyncSettings::UserColor(int index) const { return GetU32(Bytes, UserColorOffset(index)); }
void LightSyncSettings::SetUserColor(int index, std::uint32_t value) { PutU32(Bytes, UserColorOffset(index), value); }

// The stored checksum is the two bytes after the 48 settings bytes, at offset 48.
std::uint16_t LightSyncSettings::Checksum() const { return GetU16(Bytes, LIGHT_SYNC_SETTINGS_SIZE); }
void LightSyncSettings::SealChecksum() { SealChecksum16(Bytes, LIGHT_SYNC_CHECKSUM_START); }
bool LightSyncSettings::ChecksumValid() const { return HasValidChecksum16(Bytes, LIGHT_SYNC_CHECKSUM_START); }

LightSyncSettings DefaultLightSyncSettings() {
  LightSyncSettings settings;
  settings.SetEffect(1);
  settings.SetRgbMode(0);
  settings.SetBrightness(3);
  settings.SetSpeed(3);
  settings.SetZones(0);
  settings.SetColor(0x00FF0000);
  for (int i = 0; i < LIGHT_SYNC_USER_COLORS; ++i) settings.SetUserColor(i, DEFAULT_USER_COLORS[i]);
  // Sealing here makes the defaults pass ChecksumValid, both when returned and when saved.
  settings.SealChecksum();
  return settings;
}

Result<LightSyncSettings> ParseLightSync(std::span<const std::uint8_t> bytes, const std::string& source) {
  if (bytes.size() != LIGHT_SYNC_FILE_SIZE)
    return Error{source + " is " + std::to_string(bytes.size()) + " bytes, expected 50"};
  LightSyncSettings settings;
  // All 50 bytes are copied, the stored checksum included, so the check compares it with the sum
  // of the copied settings.
  std::copy(bytes.begin(), bytes.end(), settings.Bytes.begin());
  if (!settings.ChecksumValid()) return Error{source + ": checksum does not match"};
  return settings;
}

LightSyncLoad LoadLightSync(const std::filesystem::path& configFolder) {
  const std::filesystem::path path = configFolder / LIGHT_SYNC_FILE;
  auto bytes = ReadFixedFile(path, LIGHT_SYNC_FILE_SIZE);
  // A read failure becomes an error of the same type, so a missing, short or corrupt file all take
  // the single fallback path below.
  auto settings =
      bytes ? ParseLightSync(bytes.Value(), path.string()) : Result<LightSyncSettings>(Error{bytes.ErrorText()});
  if (settings) return {settings.Value(), {}, {}};
  LightSyncLoad load{DefaultLightSyncSettings(), Error{settings.ErrorText()}, {}};
  std::error_code ec;
  // symlink_status tests the path itself, without following a link. A missing path leaves Repair
  // Ok and keeps no copy, while anything present at the path is kept as a damaged copy before it
  // is overwritten.
  if (std::filesystem::exists(std::filesystem::symlink_status(path, ec))) {
    const auto kept = KeepDamagedCopy(path);
    load.Repair = Error{RepairMessage(settings.ErrorText(), kept, "the default light settings")};
  }
  SaveLightSync(configFolder, load.Settings);
  return load;
}

// Settings are taken by value, so sealing the checksum here never changes the caller's copy.
Status SaveLightSync(const std::filesystem::path& configFolder, LightSyncSettings settings) {
  CreatePrivateFolder(configFolder);
  settings.SealChecksum();
  // The atomic write replaces the file whole, so a failed save leaves no half-written image
  // behind.
  return WriteFileAtomic(configFolder / LIGHT_SYNC_FILE, settings.Bytes);
}

}  // namespace r36
