#pragma once
// The common lighting setting that light synchronisation gives the devices, and its file
// "lightSyncData.bin": the 48 bytes followed by a checksum (0x5678 plus the bytes).
//   0  `Effect`  1 `RgbMode`  2 `Brightness`  3 `Speed`  4 `Zones` (u32)  8 `Color` (0x00BBGGRR)
//   12 `UserColors`: nine colours

#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "base/result.h"

namespace r36 {

inline constexpr std::size_t LIGHT_SYNC_SETTINGS_SIZE = 48;
inline constexpr std::size_t LIGHT_SYNC_FILE_SIZE = 50;
inline constexpr std::uint16_t LIGHT_SYNC_CHECKSUM_START = 0x5678;
inline constexpr const char* LIGHT_SYNC_FILE = "lightSyncData.bin";
inline constexpr int LIGHT_SYNC_USER_COLORS = 9;

// Device kinds of `Zones`, by bit.
enum LightSyncZone : std::uint32_t {
  ZONE_KEYBOARD = 1u << 0,
  ZONE_MOUSE = 1u << 1,
  ZONE_MOUSE_PAD = 1u << 2,
  ZONE_HEADSET = 1u << 3,
  ZONE_SPEAKER = 1u << 4,
  ZONE_CHASSIS = 1u << 5,
  ZONE_FAN = 1u << 6,
  ZONE_HUB = 1u << 7,
};

// The file image: settings and checksum.
struct LightSyncSettings {
  std::array<std::uint8_t, LIGHT_SYNC_FILE_SIZE> Bytes{};

  std::uint8_t Effect() const { return Bytes[0]; }
  void SetEffect(std::uint8_t value) { Bytes[0] = value; }
  std::uint8_t RgbMode() const { return Bytes[1]; }
  void SetRgbMode(std::uint8_t value) { Bytes[1] = value; }
  std::uint8_t Brightness() const { return Bytes[2]; }
  void SetBrightness(std::uint8_t value) { Bytes[2] = value; }
  std::uint8_t Speed() const { return Bytes[3]; }
  void SetSpeed(std::uint8_t value) { Bytes[3] = value; }
  std::uint32_t Zones() const;
  void SetZones(std::uint32_t value);
  std::uint32_t Color() const;
  void SetColor(std::uint32_t value);
  std::uint32_t UserColor(int index) const;
  void SetUserColor(int index, std::uint32_t value);

  std::uint16_t Checksum() const;
  void SealChecksum();
  bool ChecksumValid() const;

  bool operator==(const LightSyncSettings&) const = default;
};

// Breathe, one colour, brightest, fastest, no zones, blue, and the nine basic colours.
LightSyncSettings DefaultLightSyncSettings();

// The settings in a file image: exactly 50 bytes with a matching checksum; `source` names
// the data in the error message.
Result<LightSyncSettings> ParseLightSync(std::span<const std::uint8_t> bytes, const std::string& source);

struct LightSyncLoad {
  LightSyncSettings Settings;
  Status Problem;  // why the file was replaced by the defaults; Ok when it was valid
  Status Repair;   // for the user: the damaged file replaced and its copy; Ok when it was missing
};

// Reads "lightSyncData.bin" from configFolder; a missing or damaged file is replaced by
// the defaults, which are written at once. A damaged file is kept as a ".damaged" copy.
LightSyncLoad LoadLightSync(const std::filesystem::path& configFolder);
Status SaveLightSync(const std::filesystem::path& configFolder, LightSyncSettings settings);

}  // namespace r36
