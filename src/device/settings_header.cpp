/*
 * Builds, seals and checks the 19-byte settings header. The header checksum runs over bytes 0..16
 * from KEYBOARD_CHECKSUM_START and is stored at byte 17. Every path that changes the bytes reseals
 * them: SetGMode and DefaultSettingsHeader.
 */
#include "device/settings_header.h"

#include <algorithm>

#include "base/checksum.h"
#include "base/le_image.h"
#include "device/key_image.h"

namespace r36 {

namespace {

constexpr std::array<std::uint8_t, SETTINGS_BYTE_COUNT> DEFAULT_SETTINGS = {
    0x00, 0x00, 0x04, 0x02, 0x02, 0xFF, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0xFF, 0x01, 0x00, 0x02};

}  // namespace

void SealSettingsHeader(SettingsSpan header) { SealChecksum16(header, KEYBOARD_CHECKSUM_START); }

bool SettingsHeaderChecksumValid(ConstSettingsSpan header) {
  return HasValidChecksum16(header, KEYBOARD_CHECKSUM_START);
}

void SettingsHeader::SetGMode(bool locked) {
  Bytes[0] = locked ? 1 : 0;
  // Resealed at once, because the header is also sent on its own and must carry a valid checksum.
  Seal();
}

// Read little-endian from bytes 17..18, straight after the 17 settings bytes.
std::uint16_t SettingsHeader::StoredChecksum() const { return GetU16(Bytes, SETTINGS_BYTE_COUNT); }

SettingsHeader DefaultSettingsHeader() {
  SettingsHeader header;
  std::copy(DEFAULT_SETTINGS.begin(), DEFAULT_SETTINGS.end(), header.Bytes.begin());
  // Only the 17 settings bytes are copied, and sealing then fills in the checksum.
  header.Seal();
  return header;
}

}  // namespace r36
