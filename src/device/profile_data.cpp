/*
 * Gives typed access to one profile image: name, program path, four key records, a launch path and
 * a send text per button, the key images, the settings header, two reserved words and a trailing
 * checksum. Setters only copy bytes. The key images, the settings header seal and the profile
 * checksum are derived data, and RebuildImagesAndChecksums or the individual seal calls must
 * follow edits. Parsing rejects a wrong size, a checksum mismatch or a key record holding more
 * events than the keyboard takes.
 */
#include "device/profile_data.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/checksum.h"
#include "base/fixed_text.h"
#include "base/le_image.h"
#include "device/default_assignments.h"

namespace r36 {

namespace {

// Offset of button `button`'s entry in a table of four entries of `size` bytes.
std::size_t ButtonOffset(std::size_t tableOffset, std::size_t size, int button) {
  // Every per-button accessor goes through here, so an out-of-range button stops the process
  // instead of touching bytes outside a table.
  if (button < 0 || button >= MACRO_BUTTON_COUNT) {
    std::fprintf(stderr, "r36: macro button %d does not exist\n", button);
    std::abort();
  }
  // For example, button 2 of the 300-byte record table lies at PROFILE_RECORDS_OFFSET + 600.
  return tableOffset + size * static_cast<std::size_t>(button);
}

std::string Hex16(std::uint16_t value) {
  char text[8];
  // "0x" plus four hex digits plus the terminator is 7 characters, which fits the 8-byte buffer.
  std::snprintf(text, sizeof text, "0x%04X", value);
  return text;
}

}  // namespace

ProfileData ProfileData::Default(int index) {
  ProfileData profile;
  const std::string number = std::to_string(index + 1);
  // Index 0 gives "PROFILE1". The decimal digits are ASCII, so widening each char to char16_t is
  // exact.
  profile.SetName(u"PROFILE" + std::u16string(number.begin(), number.end()));
  for (int button = 0; button < MACRO_BUTTON_COUNT; ++button) profile.SetKeyRecord(button, DefaultKeyRecord(button));
  profile.SetSettings(DefaultSettingsHeader());
  profile.SetReservedA(1);
  profile.SetReservedB(31);
  // Rebuilding comes last, so the images, header seal and checksum are derived from the records
  // and settings just stored.
  profile.RebuildImagesAndChecksums();
  return profile;
}

std::u16string ProfileData::Name() const { return GetFixedText(Bytes, PROFILE_NAME_OFFSET, PROFILE_NAME_MAX_CHARS); }

void ProfileData::SetName(std::u16string_view name) {
  PutFixedText(Bytes, PROFILE_NAME_OFFSET, PROFILE_NAME_MAX_CHARS, name);
}

std::u16string ProfileData::ProgramPath() const {
  return GetFixedText(Bytes, PROFILE_PATH_OFFSET, PROFILE_PATH_MAX_CHARS);
}

void ProfileData::SetProgramPath(std::u16string_view path) {
  PutFixedText(Bytes, PROFILE_PATH_OFFSET, PROFILE_PATH_MAX_CHARS, path);
}

// Only the first UTF-16 unit is read: an empty path has a zero there, so no text needs decoding.
bool ProfileData::HasProgramPath() const { return GetU16(Bytes, PROFILE_PATH_OFFSET) != 0; }

KeyAssignmentRecord ProfileData::KeyRecord(int button) const {
  KeyAssignmentRecord record;
  std::copy_n(
      Bytes.begin() + static_cast<std::ptrdiff_t>(ButtonOffset(PROFILE_RECORDS_OFFSET, KEY_RECORD_SIZE, button)),
      KEY_RECORD_SIZE, record.Bytes.begin());
  return record;
}

void ProfileData::SetKeyRecord(int button, const KeyAssignmentRecord& record) {
  std::copy(record.Bytes.begin(), record.Bytes.end(),
            Bytes.begin() + static_cast<std::ptrdiff_t>(ButtonOffset(PROFILE_RECORDS_OFFSET, KEY_RECORD_SIZE, button)));
}

std::u16string ProfileData::LaunchPath(int button) const {
  return GetFixedText(LaunchPathBytes(button), 0, BUTTON_TEXT_MAX_CHARS);
}

void ProfileData::SetLaunchPath(int button, std::u16string_view path) {
  PutFixedText(LaunchPathBytes(button), 0, BUTTON_TEXT_MAX_CHARS, path);
}

ButtonTextSpan ProfileData::LaunchPathBytes(int button) {
  // The span points into this profile's bytes and stays valid only while the profile itself does.
  return ButtonTextSpan(Bytes.data() + ButtonOffset(PROFILE_LAUNCH_OFFSET, BUTTON_TEXT_SIZE, button), BUTTON_TEXT_SIZE);
}

ConstButtonTextSpan ProfileData::LaunchPathBytes(int button) const {
  return ConstButtonTextSpan(Bytes.data() + ButtonOffset(PROFILE_LAUNCH_OFFSET, BUTTON_TEXT_SIZE, button),
                             BUTTON_TEXT_SIZE);
}

std::u16string ProfileData::SendText(int button) const {
  return GetFixedText(SendTextBytes(button), 0, BUTTON_TEXT_MAX_CHARS);
}

void ProfileData::SetSendText(int button, std::u16string_view text) {
  PutFixedText(SendTextBytes(button), 0, BUTTON_TEXT_MAX_CHARS, text);
}

ButtonTextSpan ProfileData::SendTextBytes(int button) {
  return ButtonTextSpan(Bytes.data() + ButtonOffset(PROFILE_SEND_TEXT_OFFSET, BUTTON_TEXT_SIZE, button),
                        BUTTON_TEXT_SIZE);
}

ConstButtonTextSpan ProfileData::SendTextBytes(int button) const {
  return ConstButtonTextSpan(Bytes.data() + ButtonOffset(PROFILE_SEND_TEXT_OFFSET, BUTTON_TEXT_SIZE, button),
                             BUTTON_TEXT_SIZE);
}

KeyImage ProfileData::ButtonImage(int button) const {
  KeyImage image;
  std::copy_n(Bytes.begin() + static_cast<std::ptrdiff_t>(ButtonOffset(PROFILE_IMAGES_OFFSET, KEY_IMAGE_SIZE, button)),
              KEY_IMAGE_SIZE, image.begin());
  return image;
}

void ProfileData::SetButtonImage(int button, const KeyImage& image) {
  std::copy(image.begin(), image.end(),
            Bytes.begin() + static_cast<std::ptrdiff_t>(ButtonOffset(PROFILE_IMAGES_OFFSET, KEY_IMAGE_SIZE, button)));
}

std::span<std::uint8_t, KEY_IMAGES_SIZE> ProfileData::KeyImageBytes() {
  // All four images as one contiguous block, in button order.
  return std::span(Bytes).subspan<PROFILE_IMAGES_OFFSET, KEY_IMAGES_SIZE>();
}

std::span<const std::uint8_t, KEY_IMAGES_SIZE> ProfileData::KeyImageBytes() const {
  return std::span(Bytes).subspan<PROFILE_IMAGES_OFFSET, KEY_IMAGES_SIZE>();
}

SettingsHeader ProfileData::Settings() const {
  SettingsHeader header;
  const ConstSettingsSpan bytes = SettingsBytes();
  std::copy(bytes.begin(), bytes.end(), header.Bytes.begin());
  return header;
}

void ProfileData::SetSettings(const SettingsHeader& header) {
  std::copy(header.Bytes.begin(), header.Bytes.end(), SettingsBytes().begin());
}

SettingsSpan ProfileData::SettingsBytes() {
  return std::span(Bytes).subspan<PROFILE_SETTINGS_OFFSET, SETTINGS_HEADER_SIZE>();
}

ConstSettingsSpan ProfileData::SettingsBytes() const {
  return std::span(Bytes).subspan<PROFILE_SETTINGS_OFFSET, SETTINGS_HEADER_SIZE>();
}

// Only the leading SETTINGS_BYTE_COUNT bytes are replaced, and the header is resealed over them.
// The profile checksum is not updated, so SealChecksum must still follow.
void ProfileData::SetSettingsBytes(std::span<const std::uint8_t, SETTINGS_BYTE_COUNT> settings) {
  std::copy(settings.begin(), settings.end(), SettingsBytes().begin());
  SealSettingsHeader(SettingsBytes());
}

// G-mode is the first byte of the settings header.
bool ProfileData::GMode() const { return Bytes[PROFILE_SETTINGS_OFFSET] != 0; }

void ProfileData::SetGMode(bool locked) {
  Bytes[PROFILE_SETTINGS_OFFSET] = locked ? 1 : 0;
  // The header is resealed after the change; the profile checksum still needs SealChecksum.
  SealSettingsHeader(SettingsBytes());
}

std::int32_t ProfileData::ReservedA() const { return GetI32(Bytes, PROFILE_RESERVED_A_OFFSET); }
void ProfileData::SetReservedA(std::int32_t value) { PutI32(Bytes, PROFILE_RESERVED_A_OFFSET, value); }
std::int32_t ProfileData::ReservedB() const { return GetI32(Bytes, PROFILE_RESERVED_B_OFFSET); }
void ProfileData::SetReservedB(std::int32_t value) { PutI32(Bytes, PROFILE_RESERVED_B_OFFSET, value); }

std::uint16_t ProfileData::StoredChecksum() const { return GetU16(Bytes, PROFILE_CHECKSUM_OFFSET); }

std::uint16_t ProfileData::ComputedChecksum() const {
  // The sum starts from PROFILE_CHECKSUM_START and covers every byte before the checksum field.
  return Checksum16(std::span(Bytes).first<PROFILE_CHECKSUM_OFFSET>(), PROFILE_CHECKSUM_START);
}

void ProfileData::SealChecksum() { PutU16(Bytes, PROFILE_CHECKSUM_OFFSET, ComputedChecksum()); }

void ProfileData::RebuildImagesAndChecksums() {
  // The header seal and the key images come before the profile checksum, so that checksum is
  // computed over their final bytes.
  SealSettingsHeader(SettingsBytes());
  for (int button = 0; button < MACRO_BUTTON_COUNT; ++button)
    SetButtonImage(button, BuildKeyImage(KeyRecord(button).FunctionCopy()));
  SealChecksum();
}

Result<ProfileData> ParseProfileData(std::span<const std::uint8_t> bytes) {
  // Messages carry no subject, e.g. "is 100 bytes, expected …", and the size is checked before any
  // byte is copied.
  if (bytes.size() != PROFILE_SIZE)
    return Error{"is " + std::to_string(bytes.size()) + " bytes, expected " + std::to_string(PROFILE_SIZE)};
  ProfileData profile;
  std::copy(bytes.begin(), bytes.end(), profile.Bytes.begin());
  if (!profile.ChecksumValid())
    return Error{"has the checksum " + Hex16(profile.StoredChecksum()) + " but its content sums to " +
                 Hex16(profile.ComputedChecksum())};
  // The first faulty button is reported as P1..P4: button 0 with 255 events gives "key P1 has 255
  // events, at most 125".
  for (int button = 0; button < MACRO_BUTTON_COUNT; ++button)
    if (const std::string fault = EventCountFault(profile.KeyRecord(button)); !fault.empty())
      return Error{"key P" + std::to_string(button + 1) + " " + fault};
  return profile;
}

}  // namespace r36
