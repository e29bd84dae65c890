#pragma once
// Constants of the keyboard bootloaders: commands, reply status values, the packet layouts
// of variants 1 to 4 and the unlock sequence shared by variants 1, 3 and 4. The emulator's
// bootloaders are built from the same constants.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace r36 {

// Commands (byte 1 of a packet).
inline constexpr std::uint8_t BL_INIT = 0x80;
inline constexpr std::uint8_t BL_ERASE = 0x81;
inline constexpr std::uint8_t BL_WRITE = 0x82;
inline constexpr std::uint8_t BL_READ = 0x83;
inline constexpr std::uint8_t BL_END = 0x84;
// Reply command of a packet the bootloader could not take at all.
inline constexpr std::uint8_t BL_REPLY_REFUSED = 0xF0;
// Byte 2 of a BL_END packet.
inline constexpr std::uint8_t BL_END_MARK = 50;

// Reply status values; BOOT_NO_REPLY is ours, for a time-out or a reply that fails the checks.
inline constexpr int BOOT_OK = 0;
inline constexpr int BOOT_CHECKSUM_ERROR = 1;
inline constexpr int BOOT_INIT_FAILED = 2;
inline constexpr int BOOT_VERIFY_ERROR = 3;
inline constexpr int BOOT_PROTECTED_RANGE = 4;
inline constexpr int BOOT_UNKNOWN_COMMAND = 255;
inline constexpr int BOOT_NO_REPLY = -1;

// Variant 1: a second HID collection of the keyboard with 64-byte reports 5.
inline constexpr std::uint16_t V1_USAGE_PAGE = 0x01FF;
inline constexpr std::uint16_t V1_USAGE = 0x0001;
inline constexpr std::uint8_t V1_REPORT_ID = 5;
inline constexpr std::size_t V1_PACKET_SIZE = 64;
inline constexpr std::size_t V1_REPLY_DATA_SIZE = V1_PACKET_SIZE - 1;
inline constexpr std::size_t V1_MAX_DATA = 57;
inline constexpr std::uint16_t V1_FLASH_BASE = 0x8000;
inline constexpr std::uint16_t V1_FLASH_LENGTH = 0x7000;
inline constexpr std::uint16_t V1_ERASE_BLOCK = 0x1000;
inline constexpr std::uint32_t V1_REPLY_TIMEOUT_MS = 3000;

// Offsets inside a variant-1 packet (report id at 0).
inline constexpr std::size_t BOOT_COMMAND_AT = 1;
inline constexpr std::size_t BOOT_STATUS_AT = 2;
inline constexpr std::size_t BOOT_ADDRESS_AT = 3;
inline constexpr std::size_t BOOT_LENGTH_AT = 5;
inline constexpr std::size_t BOOT_DATA_AT = 6;

// The unlock sequence: nine 8-byte feature reports. Their first byte is the report id, which
// the sender fills in (V1_UNLOCK_REPORT_ID for variant 1, the device's BootEnterReportId()
// for variants 3 and 4); the other seven bytes are fixed. The first report asks the
// bootloader to listen, the eight further ones carry the key.
inline constexpr std::size_t UNLOCK_REPORT_SIZE = 8;
inline constexpr std::size_t UNLOCK_REPORT_COUNT = 9;
inline constexpr std::uint8_t V1_UNLOCK_REPORT_ID = 6;
inline constexpr std::array<std::array<std::uint8_t, UNLOCK_REPORT_SIZE - 1>, UNLOCK_REPORT_COUNT> UNLOCK_SEQUENCE{{
    {0x42, 0x4C, 0x2D, 0x45, 0x4E, 0x54, 0x52},  // "BL-ENTR"
    {0x01, 0x5A, 0xA5, 0x3C, 0xC3, 0x0F, 0xF0},
    {0x02, 0x96, 0x69, 0x1E, 0xE1, 0x2D, 0xD2},
    {0x03, 0x4B, 0xB4, 0x78, 0x87, 0x55, 0xAA},
    {0x04, 0x33, 0xCC, 0x66, 0x99, 0x0C, 0xC0},
    {0x05, 0x71, 0x17, 0x8E, 0xE8, 0x39, 0x93},
    {0x06, 0x2A, 0xA2, 0x64, 0x46, 0x1B, 0xB1},
    {0x07, 0x5C, 0xC5, 0x3A, 0xA3, 0x6D, 0xD6},
    {0x08, 0x4E, 0x4F, 0x57, 0x2D, 0x47, 0x4F},  // "NOW-GO"
}};

// Variants 3 and 4: 135-byte feature reports on the device's own interface, laid out as a
// variant-1 packet (same offsets) with up to 128 data bytes and the checksum in byte 134.
// The reply is read back as the same feature report in the same layout.
inline constexpr std::size_t FEATURE_PACKET_SIZE = 135;
inline constexpr std::size_t FEATURE_CHECKSUM_AT = FEATURE_PACKET_SIZE - 1;
inline constexpr std::size_t FEATURE_MAX_DATA = 128;
// The flash is erased in pages of 128 bytes; BL_ERASE at the flash base carries the page
// count in one byte (variant 3) or two bytes little-endian (variant 4).
inline constexpr std::uint32_t FEATURE_ERASE_PAGE = 128;
inline constexpr std::size_t V3_ERASE_COUNT_SIZE = 1;
inline constexpr std::size_t V4_ERASE_COUNT_SIZE = 2;
inline constexpr int FEATURE_SET_TRIES = 101;
inline constexpr int FEATURE_REPLY_POLLS = 101;
inline constexpr std::uint32_t FEATURE_RETRY_MS = 1;

// Variant 2: a separate bootloader device without report ids (report id 0) and 37-byte
// output and input reports.
//
// Request (output report, 37 bytes):
//   0      report id 0
//   1      command
//   2..35  parameters (see below), zero-filled
//   36     checksum: low 8 bits of the sum of bytes 0-35
// Parameters:
//   V2_SETUP  byte 2 sub-command, then
//             V2_SET_LOCK     bytes 3-4 V2_UNLOCK_KEY to allow erasing and writing, 00 00 to forbid it
//             V2_SET_TIMING   byte 3 the programming timing value
//             V2_SET_ADDRESS  byte 3 address low byte, byte 4 address high byte + 0x40 (mod 256)
//             V2_SET_WRITE    bytes 3-34: 32 bytes programmed at the address set last
//   V2_ERASE  bytes 2-3 the start of the 512-byte page, little-endian
//   V2_READ   bytes 2-3 the address of the 32 bytes to read, little-endian
//   V2_RESTART none
// Reply (input report, 36 data bytes after the report id):
//   0      the command echoed
//   1      status (BOOT_OK, BOOT_CHECKSUM_ERROR, BOOT_INIT_FAILED while writing is locked,
//          BOOT_PROTECTED_RANGE, BOOT_UNKNOWN_COMMAND)
//   2..33  the 32 bytes read (V2_READ), else zero
//   34     zero
//   35     checksum: low 8 bits of the sum of reply bytes 0-34
inline constexpr std::uint16_t V2_USAGE_PAGE = 0xFF32;
inline constexpr std::uint16_t V2_USAGE = 0x0000;
inline constexpr std::uint8_t V2_REPORT_ID = 0;
inline constexpr std::size_t V2_PACKET_SIZE = 37;
inline constexpr std::size_t V2_REPLY_DATA_SIZE = V2_PACKET_SIZE - 1;
inline constexpr std::size_t V2_COMMAND_AT = 1;
inline constexpr std::size_t V2_PARAMETERS_AT = 2;
inline constexpr std::size_t V2_MAX_PARAMETERS = V2_PACKET_SIZE - 1 - V2_PARAMETERS_AT;
inline constexpr std::size_t V2_REPLY_STATUS_AT = 1;
inline constexpr std::size_t V2_REPLY_DATA_AT = 2;
inline constexpr std::size_t V2_REPLY_CHECKSUM_AT = V2_REPLY_DATA_SIZE - 1;

inline constexpr std::uint8_t V2_SETUP = 0xF0;
inline constexpr std::uint8_t V2_ERASE = 0xEF;
inline constexpr std::uint8_t V2_READ = 0xF1;
inline constexpr std::uint8_t V2_RESTART = 0xBB;
inline constexpr std::uint8_t V2_SET_LOCK = 0xCE;
inline constexpr std::uint8_t V2_SET_TIMING = 0xCC;
inline constexpr std::uint8_t V2_SET_ADDRESS = 0xC8;
inline constexpr std::uint8_t V2_SET_WRITE = 0xCA;

inline constexpr std::array<std::uint8_t, 2> V2_UNLOCK_KEY{0xA5, 0x5A};
inline constexpr std::array<std::uint8_t, 2> V2_LOCK_KEY{0x00, 0x00};
inline constexpr std::uint8_t V2_TIMING_VALUE = 0x18;
// Added to the high byte of a V2_SET_ADDRESS address: the flash from 0xC000 on starts at
// 0x0000 in the bootloader's own address space.
inline constexpr std::uint8_t V2_ADDRESS_HIGH_OFFSET = 0x40;
inline constexpr std::size_t V2_CHUNK_SIZE = 32;
inline constexpr std::uint32_t V2_FLASH_BASE = 0xC000;
inline constexpr std::uint32_t V2_FLASH_END = 0xF800;  // exclusive
inline constexpr std::uint32_t V2_ERASE_PAGE = 512;
inline constexpr std::uint32_t V2_REPLY_TIMEOUT_MS = 3000;
// Reading these three string descriptors of the running device, in this order, makes it
// restart into its bootloader.
inline constexpr std::array<int, 3> V2_ENTER_STRING_INDICES{0x7A, 0x7B, 0x7C};

// Low 8 bits of the sum of `bytes`.
inline std::uint8_t BootPacketSum(std::span<const std::uint8_t> bytes) {
  unsigned sum = 0;
  for (std::uint8_t b : bytes) sum += b;
  return static_cast<std::uint8_t>(sum);
}

}  // namespace r36
