#pragma once
// One keyboard profile: an 11789-byte little-endian record, the same in memory, in the
// profile files and in exported profiles.
//   0      42     name: UTF-16, at most 20 characters, zero-terminated
//   42     1042   program path for automatic switching: UTF-16, at most 520 characters
//   1084   4x300  `KeyAssignmentRecord` of macro buttons 0..3
//   2284   4x1042 launch-program path of buttons 0..3 (521 UTF-16 units each)
//   6452   4x1042 send-string text of buttons 0..3 (521 UTF-16 units each)
//   10620  4x256  key images of buttons 0..3, rebuilt from the records before every write
//   11644  19     settings header (see settings_header.h)
//   11663  4      reserved value A, signed, default 1
//   11667  4      reserved value B, signed, default 31
//   11671  84     reserved, zero
//   11755  1      auto-switch-off flag: non-zero keeps the profile out of automatic switching
//   11756  31     reserved, zero
//   11787  2      checksum of bytes 0..11786, starting from 0xC4AA
// Reserved values A and B have no effect here; they are kept so that files stay
// interchangeable with other installations.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "base/result.h"
#include "device/key_assignment_record.h"
#include "device/key_image.h"
#include "device/settings_header.h"

namespace r36 {

inline constexpr std::size_t PROFILE_SIZE = 11789;
inline constexpr std::uint16_t PROFILE_CHECKSUM_START = 0xC4AA;
inline constexpr int PROFILE_COUNT = 5;

inline constexpr std::size_t PROFILE_NAME_MAX_CHARS = 20;
inline constexpr std::size_t PROFILE_PATH_MAX_CHARS = 520;
inline constexpr std::size_t BUTTON_TEXT_MAX_CHARS = 520;
inline constexpr std::size_t BUTTON_TEXT_SIZE = 2 * (BUTTON_TEXT_MAX_CHARS + 1);
inline constexpr std::size_t KEY_IMAGES_SIZE = 4 * KEY_IMAGE_SIZE;

inline constexpr std::size_t PROFILE_NAME_OFFSET = 0;
inline constexpr std::size_t PROFILE_PATH_OFFSET = 42;
inline constexpr std::size_t PROFILE_RECORDS_OFFSET = 1084;
inline constexpr std::size_t PROFILE_LAUNCH_OFFSET = 2284;
inline constexpr std::size_t PROFILE_SEND_TEXT_OFFSET = 6452;
inline constexpr std::size_t PROFILE_IMAGES_OFFSET = 10620;
inline constexpr std::size_t PROFILE_SETTINGS_OFFSET = 11644;
inline constexpr std::size_t PROFILE_RESERVED_A_OFFSET = 11663;
inline constexpr std::size_t PROFILE_RESERVED_B_OFFSET = 11667;
inline constexpr std::size_t PROFILE_AUTO_SWITCH_OFF_OFFSET = 11755;
inline constexpr std::size_t PROFILE_CHECKSUM_OFFSET = 11787;

using ButtonTextSpan = std::span<std::uint8_t, BUTTON_TEXT_SIZE>;
using ConstButtonTextSpan = std::span<const std::uint8_t, BUTTON_TEXT_SIZE>;

// Button indices are 0..3; any other index is a programming error and aborts.
struct ProfileData {
  std::array<std::uint8_t, PROFILE_SIZE> Bytes{};

  // New profile `index` (0..4): "PROFILE1".."PROFILE5", the default button assignments
  // with their images, the default settings header, A = 1, B = 31, checksum.
  static ProfileData Default(int index);

  std::u16string Name() const;
  // Keeps at most 20 characters.
  void SetName(std::u16string_view name);
  std::u16string ProgramPath() const;
  // Keeps at most 520 characters.
  void SetProgramPath(std::u16string_view path);
  bool HasProgramPath() const;

  KeyAssignmentRecord KeyRecord(int button) const;
  void SetKeyRecord(int button, const KeyAssignmentRecord& record);

  // Texts of 521 units: at most 520 characters and a terminating zero.
  std::u16string LaunchPath(int button) const;
  void SetLaunchPath(int button, std::u16string_view path);
  ButtonTextSpan LaunchPathBytes(int button);
  ConstButtonTextSpan LaunchPathBytes(int button) const;
  std::u16string SendText(int button) const;
  void SetSendText(int button, std::u16string_view text);
  ButtonTextSpan SendTextBytes(int button);
  ConstButtonTextSpan SendTextBytes(int button) const;

  KeyImage ButtonImage(int button) const;
  void SetButtonImage(int button, const KeyImage& image);
  // The four images in keyboard order, as they sit at keyboard addresses 0x300..0x6FF.
  std::span<std::uint8_t, KEY_IMAGES_SIZE> KeyImageBytes();
  std::span<const std::uint8_t, KEY_IMAGES_SIZE> KeyImageBytes() const;

  SettingsHeader Settings() const;
  void SetSettings(const SettingsHeader& header);
  SettingsSpan SettingsBytes();
  ConstSettingsSpan SettingsBytes() const;
  // Settings bytes 0..16 as the keyboard reports them; the header checksum follows them.
  void SetSettingsBytes(std::span<const std::uint8_t, SETTINGS_BYTE_COUNT> settings);
  bool GMode() const;
  // Stores 1 or 0 in settings byte 0 and reseals the header, which is sent on its own.
  void SetGMode(bool locked);

  std::int32_t ReservedA() const;
  void SetReservedA(std::int32_t value);
  std::int32_t ReservedB() const;
  void SetReservedB(std::int32_t value);
  bool AutoSwitchOff() const { return Bytes[PROFILE_AUTO_SWITCH_OFF_OFFSET] != 0; }
  void SetAutoSwitchOff(bool off) { Bytes[PROFILE_AUTO_SWITCH_OFF_OFFSET] = off ? 1 : 0; }

  std::uint16_t StoredChecksum() const;
  std::uint16_t ComputedChecksum() const;
  bool ChecksumValid() const { return StoredChecksum() == ComputedChecksum(); }
  void SealChecksum();

  // What is done before the profile goes to the keyboard: the header checksum, the four
  // key images from the button records, then the profile checksum.
  void RebuildImagesAndChecksums();

  bool operator==(const ProfileData&) const = default;
};

// A profile from outside data: exactly 11789 bytes with a valid checksum and keys of at
// most 125 events, or a message saying what is wrong ("is 11790 bytes, expected 11789").
Result<ProfileData> ParseProfileData(std::span<const std::uint8_t> bytes);

}  // namespace r36
