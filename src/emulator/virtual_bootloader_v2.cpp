/*
 * Emulates variant 2 in two stages. StringDescriptor watches the running program's descriptor
 * reads and raises EnterRequested. HandleOutput then checks each packet's size, id and trailing
 * sum and dispatches to Setup, Erase, Read or the restart flag. The lock key, timing value and
 * address set through Setup persist until Reset, so a host must unlock, set timing and set an
 * address before writing. Every answer passes through Reply, where the fault counters act.
 */
#include "emulator/virtual_bootloader_v2.h"

#include <algorithm>

#include "base/le_image.h"

namespace r36 {

namespace {

constexpr std::uint16_t ERASED_WORD = 0xFFFF;

}  // namespace

VirtualBootloaderV2::VirtualBootloaderV2(std::uint16_t version) {
  flash_.fill(0xFF);
  // Version 0 leaves every byte 0xFF, which ProgramVersion reads as the erased word and reports as
  // no program.
  if (version == 0) return;
  // The old program fills the region with bytes that are not erased flash, so that writing
  // over a page that was not erased shows.
  for (std::uint32_t at = V2_FLASH_BASE; at < VIRTUAL_V2_VERSION_AT; ++at) {
    // The cast keeps the low byte of the product, a repeating pattern that differs from 0xFF at
    // all but one address in every 256.
    flash_[at] = static_cast<std::uint8_t>(at * 5 + 1);
  }
  // The loop stops short of these two bytes; the version goes here little-endian.
  PutU16(flash_, VIRTUAL_V2_VERSION_AT, version);
}

// Flash and Faults are untouched; with timing_ and address_ cleared, Write answers
// BOOT_INIT_FAILED until both are set again.
void VirtualBootloaderV2::Reset() {
  enterStep_ = 0;
  EnterRequested = false;
  RestartRequested = false;
  unlocked_ = false;
  timing_.reset();
  address_.reset();
}

std::uint16_t VirtualBootloaderV2::ProgramVersion() const {
  const std::uint16_t version = GetU16(flash_, VIRTUAL_V2_VERSION_AT);
  return version == ERASED_WORD ? 0 : version;
}

std::optional<std::string> VirtualBootloaderV2::StringDescriptor(int index) {
  // A read of the index expected at enterStep_ advances the sequence; completing it rewinds to 0
  // and sets EnterRequested, and matched reads get no string.
  if (index == V2_ENTER_STRING_INDICES[enterStep_]) {
    if (++enterStep_ == V2_ENTER_STRING_INDICES.size()) {
      enterStep_ = 0;
      EnterRequested = true;
    }
    return std::nullopt;
  }
  // Any other index breaks the sequence, but a read of the first entry index restarts it at step
  // 1; only reads that leave the step at 0 get the string.
  enterStep_ = index == V2_ENTER_STRING_INDICES[0] ? 1 : 0;
  return enterStep_ == 0 ? std::optional<std::string>("Virtual") : std::nullopt;
}

std::optional<V2ReplyBytes> VirtualBootloaderV2::HandleOutput(std::span<const std::uint8_t> report) {
  // Wrong size or id gets no answer; a bad sum is answered with BOOT_CHECKSUM_ERROR echoing the
  // command byte.
  if (report.size() != V2_PACKET_SIZE || report[0] != V2_REPORT_ID) return std::nullopt;
  const std::uint8_t command = report[V2_COMMAND_AT];
  if (BootPacketSum(report.first(V2_PACKET_SIZE - 1)) != report[V2_PACKET_SIZE - 1]) {
    return Reply(command, BOOT_CHECKSUM_ERROR);
  }
  const std::uint32_t address = GetU16(report, V2_PARAMETERS_AT);
  switch (command) {
    case V2_SETUP:
      return Setup(report);
    case V2_ERASE:
      return Reply(command, Erase(address));
    case V2_READ:
      // Reads are not gated by the unlock.
      return Read(address);
    case V2_RESTART:
      RestartRequested = true;
      return Reply(command, BOOT_OK);
    default:
      return Reply(command, BOOT_UNKNOWN_COMMAND);
  }
}

V2ReplyBytes VirtualBootloaderV2::Setup(std::span<const std::uint8_t> report) {
  const std::span<const std::uint8_t> data = report.subspan(V2_PARAMETERS_AT + 1);
  switch (report[V2_PARAMETERS_AT]) {
    case V2_SET_LOCK: {
      const auto is = [&data](const std::array<std::uint8_t, 2>& key) {
        return data[0] == key[0] && data[1] == key[1];
      };
      // Only the two known keys are accepted; the lock key clears unlocked_ again.
      if (!is(V2_UNLOCK_KEY) && !is(V2_LOCK_KEY)) return Reply(V2_SETUP, BOOT_INIT_FAILED);
      unlocked_ = is(V2_UNLOCK_KEY);
      return Reply(V2_SETUP, BOOT_OK);
    }
    case V2_SET_TIMING:
      timing_ = data[0];
      return Reply(V2_SETUP, BOOT_OK);
    case V2_SET_ADDRESS: {
      // The 8-bit cast makes the subtraction wrap modulo 256 before the high byte is joined to the
      // low byte.
      const std::uint8_t high = static_cast<std::uint8_t>(data[1] - V2_ADDRESS_HIGH_OFFSET);
      address_ = static_cast<std::uint32_t>(high) << 8 | data[0];
      return Reply(V2_SETUP, BOOT_OK);
    }
    case V2_SET_WRITE:
      return Reply(V2_SETUP, Write(data.first(V2_CHUNK_SIZE)));
    default:
      return Reply(V2_SETUP, BOOT_UNKNOWN_COMMAND);
  }
}

bool VirtualBootloaderV2::InRegion(std::uint32_t address, std::size_t length) {
  return address >= V2_FLASH_BASE && address + length <= V2_FLASH_END;
}

int VirtualBootloaderV2::Erase(std::uint32_t page) {
  if (!unlocked_) return BOOT_INIT_FAILED;
  // The page must be aligned to V2_ERASE_PAGE and lie wholly inside the region.
  if (page % V2_ERASE_PAGE != 0 || !InRegion(page, V2_ERASE_PAGE)) return BOOT_PROTECTED_RANGE;
  std::fill_n(flash_.begin() + page, V2_ERASE_PAGE, 0xFF);
  return BOOT_OK;
}

// Programming needs the unlock and a timing value, and can only clear bits, as on real
// flash. The address moves on past the bytes written.
int VirtualBootloaderV2::Write(std::span<const std::uint8_t> data) {
  if (!unlocked_ || !timing_ || !address_) return BOOT_INIT_FAILED;
  if (!InRegion(*address_, data.size())) return BOOT_PROTECTED_RANGE;
  // AND-ing lets a byte only lose bits: writing 0x0F over 0xF0 leaves 0x00, so a page must be
  // erased to 0xFF first.
  for (std::size_t i = 0; i < data.size(); ++i) flash_[*address_ + i] &= data[i];
  *address_ += static_cast<std::uint32_t>(data.size());
  return BOOT_OK;
}

V2ReplyBytes VirtualBootloaderV2::Read(std::uint32_t address) {
  // Checked against the whole flash, not the region, so the bootloader's own range can be read
  // too.
  if (address + V2_CHUNK_SIZE > flash_.size()) return Reply(V2_READ, BOOT_PROTECTED_RANGE);
  std::array<std::uint8_t, V2_CHUNK_SIZE> data{};
  std::copy_n(flash_.begin() + address, V2_CHUNK_SIZE, data.begin());
  if (Faults.MismatchNextReads > 0) {
    --Faults.MismatchNextReads;
    // Only the returned copy is inverted; the status stays BOOT_OK.
    data[0] = static_cast<std::uint8_t>(~data[0]);
  }
  return Reply(V2_READ, BOOT_OK, data);
}

V2ReplyBytes VirtualBootloaderV2::Reply(std::uint8_t command, int status, std::span<const std::uint8_t> data) {
  V2ReplyBytes reply{};
  reply[0] = command;
  reply[V2_REPLY_STATUS_AT] = static_cast<std::uint8_t>(status);
  std::copy_n(data.begin(), std::min(data.size(), V2_CHUNK_SIZE), reply.begin() + V2_REPLY_DATA_AT);
  // The sum covers every byte before the checksum slot; a pending fault then adds one per reply
  // while the counter lasts.
  reply[V2_REPLY_CHECKSUM_AT] = BootPacketSum(std::span(reply).first(V2_REPLY_CHECKSUM_AT));
  if (Faults.BadChecksumNextReplies > 0) {
    --Faults.BadChecksumNextReplies;
    ++reply[V2_REPLY_CHECKSUM_AT];
  }
  return reply;
}

}  // namespace r36
