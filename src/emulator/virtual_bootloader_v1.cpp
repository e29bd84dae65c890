/*
 * Emulates the first bootloader variant behind the keyboard's HID interface: an unlock sequence
 * sent as feature reports, then output-report packets that initialise, erase, write, read and end
 * programming of an in-memory flash image. SetFeature advances the unlock state, HandleOutput
 * checks each packet and builds a checksummed answer through Reply, and ProgramVersion tells the
 * rest of the emulator which firmware version would start. The Faults counters let tests inject
 * refused unlocks, mismatched reads and bad reply checksums.
 */
#include "emulator/virtual_bootloader_v1.h"

#include <algorithm>

#include "base/le_image.h"
#include "firmware/image_header.h"

namespace r36 {

namespace {

constexpr std::uint32_t PROGRAM_END = V1_FLASH_BASE + V1_FLASH_LENGTH;  // exclusive

}  // namespace

VirtualBootloaderV1::VirtualBootloaderV1(std::uint16_t version) {
  // Flash starts erased, as 0xFF everywhere, apart from an image header carrying version.
  flash_.fill(0xFF);
  WriteImageHeader(1, VIRTUAL_R36_IDENTITY, version, 0, flash_);
}

void VirtualBootloaderV1::Reset() {
  // Reset drops unlock and session state but keeps flash and programComplete_, so a finished
  // program outlasts a restart.
  unlockStep_ = 0;
  unlocked_ = false;
  initialised_ = false;
  written_ = false;
  RestartRequested = false;
}

// A program whose writing was not ended, or whose contents do not sum to what its header
// says, does not start: the keyboard stays in its bootloader.
std::uint16_t VirtualBootloaderV1::ProgramVersion() const {
  if (!programComplete_) return 0;
  const std::optional<int> version = ImageHeaderVersion(1, flash_);
  // A header without a readable version, or an image that fails CheckImage, also gives 0, the
  // value for no startable program.
  if (!version || !CheckImage(1, VIRTUAL_R36_IDENTITY, *version, flash_)) return 0;
  return static_cast<std::uint16_t>(*version);
}

// The first report opens the sequence whenever it comes; each key report must follow in
// order, and a wrong one closes it again.
bool VirtualBootloaderV1::SetFeature(std::span<const std::uint8_t> report) {
  // Every unlock report has one size and report ID; the bytes after the ID are compared with
  // UNLOCK_SEQUENCE[step].
  if (report.size() != UNLOCK_REPORT_SIZE || report[0] != V1_UNLOCK_REPORT_ID) return false;
  const auto matches = [&report](std::size_t step) {
    return std::equal(UNLOCK_SEQUENCE[step].begin(), UNLOCK_SEQUENCE[step].end(), report.begin() + 1);
  };
  // The first key is checked before anything else, so it restarts the sequence at step 1 even
  // mid-way and is never refused by the fault counter.
  if (matches(0)) {
    unlockStep_ = 1;
    return true;
  }
  // With RefuseUnlock set, even a correct later key is rejected, uses up one count and sends the
  // sequence back to the start; past the last step any report fails too, though unlocked_ stays
  // true.
  if (unlockStep_ == 0 || unlockStep_ >= UNLOCK_REPORT_COUNT || !matches(unlockStep_) || Faults.RefuseUnlock > 0) {
    if (Faults.RefuseUnlock > 0) --Faults.RefuseUnlock;
    unlockStep_ = 0;
    return false;
  }
  ++unlockStep_;
  // unlocked_ is set once all UNLOCK_REPORT_COUNT reports have arrived in order; only Reset clears
  // it.
  if (unlockStep_ == UNLOCK_REPORT_COUNT) unlocked_ = true;
  return true;
}

std::optional<BootReply> VirtualBootloaderV1::HandleOutput(std::span<const std::uint8_t> report) {
  if (report.size() != V1_PACKET_SIZE || report[0] != V1_REPORT_ID) return std::nullopt;
  const std::uint8_t command = report[BOOT_COMMAND_AT];
  const std::uint16_t address = GetU16(report, BOOT_ADDRESS_AT);
  // The length byte is clamped to V1_MAX_DATA before data is taken; a packet whose raw length
  // exceeds it is answered as an unknown command below.
  const std::size_t length = std::min<std::size_t>(report[BOOT_LENGTH_AT], V1_MAX_DATA);
  const std::span<const std::uint8_t> data = report.subspan(BOOT_DATA_AT, length);

  // Packets with command 0xFF only keep the bus busy.
  if (command == 0xFF) return std::nullopt;
  // The last byte must equal the sum of all bytes before it, report ID included; a mismatch is
  // answered with BL_REPLY_REFUSED in the command field instead of the command sent.
  if (BootPacketSum(report.first(V1_PACKET_SIZE - 1)) != report[V1_PACKET_SIZE - 1]) {
    return Reply(BL_REPLY_REFUSED, BOOT_CHECKSUM_ERROR, address, {});
  }
  if (report[BOOT_LENGTH_AT] > V1_MAX_DATA) return Reply(command, BOOT_UNKNOWN_COMMAND, address, {});
  switch (command) {
    case BL_INIT:
      // INIT succeeds only after a full unlock, and a failed INIT also clears an earlier
      // initialisation.
      initialised_ = unlocked_;
      return Reply(command, initialised_ ? BOOT_OK : BOOT_INIT_FAILED, address, {});
    case BL_END:
      // END needs BL_END_MARK in the status byte and an initialised session; it is never answered,
      // and when taken it marks the program complete and asks for a restart.
      if (report[BOOT_STATUS_AT] == BL_END_MARK && initialised_) {
        RestartRequested = true;
        programComplete_ = true;
      }
      return std::nullopt;
    case BL_ERASE:
      return Reply(command, initialised_ ? Erase(address) : BOOT_INIT_FAILED, address, {});
    case BL_WRITE: {
      const int status = initialised_ ? Write(address, data) : BOOT_INIT_FAILED;
      // The echo shows flash as it is after the AND, so unerased bits show up as a difference;
      // outside the program range the sent data is echoed instead.
      const bool readable = InProgramRange(address, length);
      return Reply(command, status, address, readable ? std::span<const std::uint8_t>(&flash_[address], length) : data);
    }
    case BL_READ: {
      const int status = initialised_ ? Read(address, data) : BOOT_INIT_FAILED;
      // Read compares the sent data with flash and answers with the flash bytes; it may cover all
      // of flash, header included, not only the program range.
      const bool readable = address + length <= flash_.size();
      return Reply(command, status, address, readable ? std::span<const std::uint8_t>(&flash_[address], length) : data);
    }
    default:
      return Reply(command, BOOT_UNKNOWN_COMMAND, address, {});
  }
}

bool VirtualBootloaderV1::InProgramRange(std::uint32_t address, std::size_t length) {
  // address is widened to 32 bits, so address + length is computed without 16-bit wraparound.
  return address >= V1_FLASH_BASE && address + length <= PROGRAM_END;
}

int VirtualBootloaderV1::Erase(std::uint16_t address) {
  // Erase takes one aligned block inside the program range, and the program stays incomplete until
  // the next END.
  if (!InProgramRange(address, V1_ERASE_BLOCK) || address % V1_ERASE_BLOCK != 0) return BOOT_PROTECTED_RANGE;
  std::fill_n(flash_.begin() + address, V1_ERASE_BLOCK, 0xFF);
  programComplete_ = false;
  return BOOT_OK;
}

// Programming can only clear bits, as on real flash: a block that was not erased keeps
// bits of its old content, which the echo shows.
int VirtualBootloaderV1::Write(std::uint16_t address, std::span<const std::uint8_t> data) {
  if (!InProgramRange(address, data.size())) return BOOT_PROTECTED_RANGE;
  // A byte holding 0xF0 written with 0x3C becomes 0x30.
  for (std::size_t i = 0; i < data.size(); ++i) flash_[address + i] &= data[i];
  written_ = true;
  programComplete_ = false;
  return BOOT_OK;
}

int VirtualBootloaderV1::Read(std::uint16_t address, std::span<const std::uint8_t> expected) {
  if (address + expected.size() > flash_.size()) return BOOT_PROTECTED_RANGE;
  // The mismatch fault applies only after a write in this session, so reads before any write are
  // unaffected.
  if (written_ && Faults.MismatchNextReads > 0) {
    --Faults.MismatchNextReads;
    return BOOT_VERIFY_ERROR;
  }
  return std::equal(expected.begin(), expected.end(), flash_.begin() + address) ? BOOT_OK : BOOT_VERIFY_ERROR;
}

BootReply VirtualBootloaderV1::Reply(std::uint8_t command, int status, std::uint16_t address,
                                     std::span<const std::uint8_t> data) {
  std::array<std::uint8_t, V1_PACKET_SIZE> packet{};
  packet[0] = V1_REPORT_ID;
  packet[BOOT_COMMAND_AT] = command;
  packet[BOOT_STATUS_AT] = static_cast<std::uint8_t>(status);
  PutU16(packet, BOOT_ADDRESS_AT, address);
  packet[BOOT_LENGTH_AT] = static_cast<std::uint8_t>(data.size());
  std::copy(data.begin(), data.end(), packet.begin() + BOOT_DATA_AT);
  packet[V1_PACKET_SIZE - 1] = BootPacketSum(std::span(packet).first(V1_PACKET_SIZE - 1));
  if (Faults.BadChecksumNextReplies > 0) {
    --Faults.BadChecksumNextReplies;
    // The fault adds one to the correct sum, wrapping 0xFF to 0x00.
    ++packet[V1_PACKET_SIZE - 1];
  }
  BootReply reply{};
  // The reply leaves out the report ID byte.
  std::copy(packet.begin() + 1, packet.end(), reply.begin());
  return reply;
}

}  // namespace r36
