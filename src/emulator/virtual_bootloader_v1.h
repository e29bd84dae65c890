#pragma once
// The virtual keyboard's bootloader collection: 64-byte output reports 5 in, input reports 5
// out, the nine-report unlock over feature report 6, and the keyboard's flash. The range
// 0x0000-0x7FFF holds the bootloader itself and cannot be touched; 0x8000-0xEFFF holds the
// keyboard program with its header. No timing and no HID here (platform/sim carries it).

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "firmware/bootloader_protocol.h"

namespace r36 {

inline constexpr const char* VIRTUAL_R36_IDENTITY = "Q-Lumen(KV207QX)-QLR36Plus";

using BootReply = std::array<std::uint8_t, V1_REPLY_DATA_SIZE>;

// Faults the tests switch on; counters count down once per affected reply.
struct BootFaults {
  int BadChecksumNextReplies = 0;  // the reply's checksum byte is off by one
  int MismatchNextReads = 0;       // reads after a write answer status 3 whatever the flash holds
  int RefuseUnlock = 0;            // the next N key reports of the unlock are refused
};

class VirtualBootloaderV1 {
 public:
  // A flash that holds a program of `version` with a valid header.
  explicit VirtualBootloaderV1(std::uint16_t version);

  // Feature report 6 of the unlock: buffer[0] = 6, then seven bytes. False when refused.
  bool SetFeature(std::span<const std::uint8_t> report);
  // One output report (64 bytes, report id 5). The 63 data bytes of the input report 5 to
  // answer with, or nullopt for none (extra packets, BL_END, malformed reports).
  std::optional<BootReply> HandleOutput(std::span<const std::uint8_t> report);

  // Set by BL_END; the owner restarts the device and clears it.
  bool RestartRequested = false;
  // The version the program in flash states, 0 when its header is damaged (the keyboard then
  // stays in its bootloader).
  std::uint16_t ProgramVersion() const;
  // A new flashing run needs the unlock and BL_INIT again.
  void Reset();

  std::span<const std::uint8_t> Flash() const { return flash_; }
  BootFaults Faults;

 private:
  BootReply Reply(std::uint8_t command, int status, std::uint16_t address, std::span<const std::uint8_t> data);
  int Erase(std::uint16_t address);
  int Write(std::uint16_t address, std::span<const std::uint8_t> data);
  int Read(std::uint16_t address, std::span<const std::uint8_t> expected);
  static bool InProgramRange(std::uint32_t address, std::size_t length);

  std::array<std::uint8_t, 0x10000> flash_{};
  std::size_t unlockStep_ = 0;
  bool unlocked_ = false;
  bool initialised_ = false;
  bool written_ = false;
  // False from the first erase or write of a run until the run ends with BL_END.
  bool programComplete_ = true;
};

}  // namespace r36
