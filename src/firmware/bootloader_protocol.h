#pragma once
// Constants of the keyboard bootloaders: commands, reply status values, the packet layout
// of variant 1 and the unlock sequence shared by variants 1, 3 and 4. The emulator's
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

// Low 8 bits of the sum of `bytes`.
inline std::uint8_t BootPacketSum(std::span<const std::uint8_t> bytes) {
  unsigned sum = 0;
  for (std::uint8_t b : bytes) sum += b;
  return static_cast<std::uint8_t>(sum);
}

}  // namespace r36
