/*
 * Emulates the variant 3 or 4 bootloader over feature reports. SetFeature routes unlock reports to
 * Unlock and packets to Handle, storing the answer in reply_ for the next GetFeature. Handle
 * checks the sum and length, then BL_INIT, BL_ERASE, BL_WRITE and BL_READ act on flash_, with
 * erases and writes kept within [base_, limit_) taken from the variant's layout. The unlock must
 * complete before BL_INIT succeeds, and BL_INIT must succeed before erase, write, read or restart;
 * Reset drops all of this state but keeps flash.
 */
#include "emulator/virtual_feature_bootloader.h"

#include <algorithm>

#include "base/le_image.h"
#include "firmware/image_header.h"

namespace r36 {

namespace {

constexpr std::uint32_t HEADER_SIZE = 0x40;

std::size_t EraseCountSize(int variant) { return variant == 4 ? V4_ERASE_COUNT_SIZE : V3_ERASE_COUNT_SIZE; }

}  // namespace

VirtualFeatureBootloader::VirtualFeatureBootloader(int variant, const std::string& identity, std::uint16_t version,
                                                   std::uint8_t enterReportId, std::uint8_t packetReportId)
    : variant_(variant), enterReportId_(enterReportId), packetReportId_(packetReportId) {
  flash_.fill(0xFF);
  const std::optional<ImageLayout> layout = LayoutOfVariant(variant);
  // An unknown variant keeps base_ and limit_ at 0, so any erase or write of one or more bytes is
  // refused and flash stays erased.
  if (!layout) return;
  base_ = layout->Base;
  limit_ = layout->EndLimit;
  // The old program fills the range with bytes that are not erased flash, so that writing
  // over a page that was not erased shows.
  for (std::uint32_t at = base_ + HEADER_SIZE; at < limit_; ++at) flash_[at] = static_cast<std::uint8_t>(at * 7 + 3);
  if (version != 0) WriteImageHeader(variant, identity, version, limit_ - 1, flash_);
}

void VirtualFeatureBootloader::Reset() {
  unlockStep_ = 0;
  unlocked_ = false;
  initialised_ = false;
  RestartRequested = false;
  reply_.reset();
}

std::uint16_t VirtualFeatureBootloader::ProgramVersion() const {
  const std::optional<ImageLayout> layout = LayoutOfVariant(variant_);
  if (!layout) return 0;
  const std::optional<std::uint32_t> end = ImageEnd(*layout, flash_);
  // The 32-bit word at the base must equal ImageSum32 from SumFrom to the stated end, or the
  // version is 0.
  if (!end || GetU32(flash_, layout->Base) != ImageSum32(flash_, layout->SumFrom, *end)) return 0;
  return static_cast<std::uint16_t>(ImageHeaderVersion(variant_, flash_).value_or(0));
}

bool VirtualFeatureBootloader::SetFeature(std::span<const std::uint8_t> report) {
  // Unlock reports are recognised by size and id first and never touch reply_.
  if (report.size() == UNLOCK_REPORT_SIZE && report[0] == enterReportId_) return Unlock(report);
  if (report.size() != FEATURE_PACKET_SIZE || report[0] != packetReportId_) return false;
  // Each accepted packet drops the previous answer, so after BL_END a GetFeature leaves the buffer
  // unchanged.
  reply_.reset();
  if (report[BOOT_COMMAND_AT] == BL_END) {
    // BL_END is handled before the sum check and always accepted, but it restarts only with the
    // end mark and after a successful BL_INIT.
    if (report[BOOT_STATUS_AT] == BL_END_MARK && initialised_) RestartRequested = true;
    return true;
  }
  reply_ = Handle(report);
  return true;
}

bool VirtualFeatureBootloader::GetFeature(std::span<std::uint8_t> buffer) {
  if (buffer.size() != FEATURE_PACKET_SIZE || buffer[0] != packetReportId_) return false;
  if (reply_) std::copy(reply_->begin(), reply_->end(), buffer.begin());
  return true;
}

// The first report opens the sequence whenever it comes; each key report must follow in
// order, and a wrong one closes it again.
bool VirtualFeatureBootloader::Unlock(std::span<const std::uint8_t> report) {
  const auto matches = [&report](std::size_t step) {
    return std::equal(UNLOCK_SEQUENCE[step].begin(), UNLOCK_SEQUENCE[step].end(), report.begin() + 1);
  };
  // The first key restarts the sequence at any step, even after a full unlock.
  if (matches(0)) {
    unlockStep_ = 1;
    return true;
  }
  // Anything else must be the key for the current step; a stray report, or any key after the last,
  // resets the step to 0 and is refused, while unlocked_ stays as it was.
  if (unlockStep_ == 0 || unlockStep_ >= UNLOCK_REPORT_COUNT || !matches(unlockStep_)) {
    unlockStep_ = 0;
    return false;
  }
  ++unlockStep_;
  if (unlockStep_ == UNLOCK_REPORT_COUNT) unlocked_ = true;
  return true;
}

FeaturePacketBytes VirtualFeatureBootloader::Handle(std::span<const std::uint8_t> request) {
  if (BootPacketSum(request.first(FEATURE_CHECKSUM_AT)) != request[FEATURE_CHECKSUM_AT]) {
    return Reply(request, BOOT_CHECKSUM_ERROR, {});
  }
  const std::uint8_t command = request[BOOT_COMMAND_AT];
  const std::uint16_t address = GetU16(request, BOOT_ADDRESS_AT);
  const std::size_t length = request[BOOT_LENGTH_AT];
  // A length over FEATURE_MAX_DATA is refused before the data span is taken.
  if (length > FEATURE_MAX_DATA) return Reply(request, BOOT_UNKNOWN_COMMAND, {});
  const std::span<const std::uint8_t> data = request.subspan(BOOT_DATA_AT, length);
  // For a readable range content views flash at the address; otherwise it falls back to the
  // request's own data.
  const bool readable = address + length <= flash_.size();
  const std::span<const std::uint8_t> content =
      readable ? std::span<const std::uint8_t>(&flash_[address], length) : data;

  switch (command) {
    case BL_INIT:
      // Copies the unlock state, so an early BL_INIT fails and also undoes an earlier success.
      initialised_ = unlocked_;
      return Reply(request, initialised_ ? BOOT_OK : BOOT_INIT_FAILED, {});
    case BL_ERASE:
      return Reply(request, initialised_ ? Erase(address, data) : BOOT_INIT_FAILED, {});
    case BL_WRITE: {
      // The status is computed first, so content already shows flash after the AND and the host
      // can compare it with what it sent.
      const int status = initialised_ ? Write(address, data) : BOOT_INIT_FAILED;
      return Reply(request, status, content);
    }
    case BL_READ: {
      // An unreadable range reports BOOT_PROTECTED_RANGE even before BL_INIT; both failures echo
      // the request's data.
      if (!initialised_ || !readable) return Reply(request, readable ? BOOT_INIT_FAILED : BOOT_PROTECTED_RANGE, data);
      // data holds the bytes the host expects; they are compared with flash before any fault is
      // applied.
      const bool same = std::equal(data.begin(), data.end(), content.begin());
      std::array<std::uint8_t, FEATURE_MAX_DATA> read{};
      std::copy(content.begin(), content.end(), read.begin());
      if (Faults.MismatchNextReads > 0 && length > 0) {
        --Faults.MismatchNextReads;
        read[0] = static_cast<std::uint8_t>(~read[0]);
      }
      // Example: expected bytes that match flash, with one mismatch pending, give BOOT_OK with the
      // first returned byte inverted.
      return Reply(request, same ? BOOT_OK : BOOT_VERIFY_ERROR, std::span(read).first(length));
    }
    default:
      return Reply(request, BOOT_UNKNOWN_COMMAND, {});
  }
}

bool VirtualFeatureBootloader::InProgramRange(std::uint32_t address, std::size_t length) const {
  return address >= base_ && address + length <= limit_;
}

// One erase at the base clears the given number of 128-byte pages.
int VirtualFeatureBootloader::Erase(std::uint16_t address, std::span<const std::uint8_t> count) {
  if (count.size() != EraseCountSize(variant_)) return BOOT_UNKNOWN_COMMAND;
  // A one-byte count is used directly; a two-byte count is read little-endian.
  const std::uint32_t pages = count.size() == 1 ? count[0] : GetU16(count, 0);
  // Erasing must start exactly at base_; a count of zero passes and erases nothing.
  if (address != base_ || !InProgramRange(address, pages * FEATURE_ERASE_PAGE)) return BOOT_PROTECTED_RANGE;
  std::fill_n(flash_.begin() + address, pages * FEATURE_ERASE_PAGE, 0xFF);
  return BOOT_OK;
}

// Programming can only clear bits, as on real flash.
int VirtualFeatureBootloader::Write(std::uint16_t address, std::span<const std::uint8_t> data) {
  if (!InProgramRange(address, data.size())) return BOOT_PROTECTED_RANGE;
  // A byte can only lose bits, so a page that was not erased keeps the old pattern's zero bits.
  for (std::size_t i = 0; i < data.size(); ++i) flash_[address + i] &= data[i];
  return BOOT_OK;
}

// The reply repeats the request's id, command, address and length.
FeaturePacketBytes VirtualFeatureBootloader::Reply(std::span<const std::uint8_t> request, int status,
                                                   std::span<const std::uint8_t> data) {
  FeaturePacketBytes reply{};
  // The bytes before BOOT_DATA_AT come from the request; only the status byte is then replaced.
  std::copy_n(request.begin(), BOOT_DATA_AT, reply.begin());
  reply[BOOT_STATUS_AT] = static_cast<std::uint8_t>(status);
  std::copy_n(data.begin(), std::min(data.size(), FEATURE_MAX_DATA), reply.begin() + BOOT_DATA_AT);
  // Sum over every byte before the checksum slot; a pending fault adds one afterwards.
  reply[FEATURE_CHECKSUM_AT] = BootPacketSum(std::span(reply).first(FEATURE_CHECKSUM_AT));
  if (Faults.BadChecksumNextReplies > 0) {
    --Faults.BadChecksumNextReplies;
    ++reply[FEATURE_CHECKSUM_AT];
  }
  return reply;
}

}  // namespace r36
