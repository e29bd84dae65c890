/*
 * Drives a variant-2 update: EnterBootloader makes the device under update reappear as a separate
 * bootloader device and checks it out, then Run hands FlashWithAttempts five steps (liveness,
 * unlock and timing, erase and write, read-back verify, restart). Every step talks through
 * SendBootPacket, which writes one checksummed packet and waits for reply_, a member that
 * HandleReport fills from the input reports routed to this object. DeviceChange keeps boot_ in
 * step with unplugging and, while the run waits, with the device's arrival. working_ and readBack_
 * are whole flash images that differ from the fill byte only between V2_FLASH_BASE and
 * V2_FLASH_END.
 */
#include "firmware/bootloader_v2.h"

#include <algorithm>

#include "base/le_image.h"
#include "base/waits.h"
#include "text/text_ids.h"

namespace r36 {

namespace {

// Restart sends up to RESTART_TRIES restart commands RESTART_RETRY_MS apart, then gives
// WaitForRestart RESTART_PHASE_MS as its limit.
constexpr int RESTART_TRIES = 5;
constexpr std::uint32_t RESTART_RETRY_MS = 10;
constexpr std::uint32_t RESTART_PHASE_MS = 30000;
// Byte count of the region, the total the progress bar runs to both while writing and while
// reading back.
constexpr int REGION_SIZE = static_cast<int>(V2_FLASH_END - V2_FLASH_BASE);

// Low byte first, then the next byte; bits above 16 are dropped. For 0xC200 the result is {0x00,
// 0xC2}.
std::array<std::uint8_t, 2> LittleEndian(std::uint32_t address) {
  return {static_cast<std::uint8_t>(address), static_cast<std::uint8_t>(address >> 8)};
}

}  // namespace

// Byte 0 is the command echo; the checksum is taken over all bytes before V2_REPLY_CHECKSUM_AT and
// compared with the byte there. A reply with a wrong checksum is still returned, with ChecksumOk
// false, and SendBootPacket decides what to do with it.
std::optional<V2Reply> ParseV2Reply(std::span<const std::uint8_t> data) {
  if (data.size() != V2_REPLY_DATA_SIZE) return std::nullopt;
  V2Reply reply;
  reply.Command = data[0];
  reply.Status = data[V2_REPLY_STATUS_AT];
  std::copy_n(data.begin() + V2_REPLY_DATA_AT, V2_CHUNK_SIZE, reply.Data.begin());
  reply.ChecksumOk = BootPacketSum(data.first(V2_REPLY_CHECKSUM_AT)) == data[V2_REPLY_CHECKSUM_AT];
  return reply;
}

BootloaderVariant2::BootloaderVariant2(BootSession& session) : Bootloader(session), bar_(session.progress) {}

BootloaderVariant2::~BootloaderVariant2() { ReleaseBootloader(); }

void BootloaderVariant2::Run() {
  // Taken before the device leaves for its bootloader, and handed to Restart for the wait for its
  // return.
  const int generation = session_.target.Generation;
  if (!EnterBootloader()) {
    session_.progress.ShowStatus(TEXT_DEVICE_INITIAL_FAILED);
    return;
  }
  // Only the region is flashed; what the image holds elsewhere is not the device's to keep,
  // so the comparison expects erased flash there.
  working_.Fill(FLASH_FILL_BYTE);
  // Copies only the bytes from V2_FLASH_BASE up to V2_FLASH_END, at the same addresses as in the
  // loaded image.
  std::copy(session_.image.FlashImage.begin() + V2_FLASH_BASE, session_.image.FlashImage.begin() + V2_FLASH_END,
            working_.FlashImage.begin() + V2_FLASH_BASE);

  FlashWithAttempts({[this] { return BootloaderAlive(); }, [this] { return Initialise(); },
                     [this] { return EraseAndWrite(); }, [this] { return Verify(); },
                     [this, generation] { return Restart(generation); }});
  // The bootloader device is given back whatever the attempts returned.
  ReleaseBootloader();
}

// --- Entering, finding and releasing the bootloader device -------------------------------

bool BootloaderVariant2::EnterBootloader() {
  HidDevice* device = session_.target.Device;
  if (IsHidAlive(device)) {
    for (const int index : V2_ENTER_STRING_INDICES) device->StringDescriptor(index);
  }
  // While set, each DeviceChange tries to check the bootloader device out; the direct call covers
  // a device that is already present before any change is reported.
  waitingForBootloader_ = true;
  TakeBootloader();
  WaitUntil(
      session_.host, [this] { return boot_ != nullptr; }, ENTER_TIMEOUT_MS);
  waitingForBootloader_ = false;
  // Success means a matching device was checked out before ENTER_TIMEOUT_MS ran out.
  return boot_ != nullptr;
}

bool BootloaderVariant2::IsBootloaderDevice(HidDevice& device) const {
  if (!device.PluggedIn()) return false;
  const HidAttributes attributes = device.Attributes();
  const HidCaps caps = device.Caps();
  // All must hold: the ids are listed as a variant-2 bootloader for this target, usage page and
  // usage match, and both report lengths equal V2_PACKET_SIZE.
  return session_.target.Ids.HasBootloader(2, {attributes.VendorId, attributes.ProductId}) &&
         caps.UsagePage == V2_USAGE_PAGE && caps.Usage == V2_USAGE && caps.InputReportByteLength == V2_PACKET_SIZE &&
         caps.OutputReportByteLength == V2_PACKET_SIZE;
}

void BootloaderVariant2::TakeBootloader() {
  // A device already held is kept instead of checking out a second one.
  if (boot_ != nullptr) return;
  boot_ = session_.controller.CheckOutByCallback([this](HidDevice& device) { return IsBootloaderDevice(device); });
}

bool BootloaderVariant2::BootloaderAlive() const { return IsHidAlive(boot_); }

void BootloaderVariant2::ReleaseBootloader() {
  if (boot_ != nullptr) session_.controller.CheckIn(boot_);
}

// An unplugged bootloader device is given back at once, so that its return can be noticed;
// while the run waits for it to appear, every device change may have brought it.
void BootloaderVariant2::DeviceChange() {
  // CheckedOut is tested so that a device already given back is not checked in again.
  if (boot_ != nullptr && boot_->CheckedOut() && !boot_->PluggedIn()) ReleaseBootloader();
  if (waitingForBootloader_) TakeBootloader();
}

// --- Packets -----------------------------------------------------------------------------

int BootloaderVariant2::SendBootPacket(std::uint8_t command, std::span<const std::uint8_t> parameters,
                                       std::array<std::uint8_t, V2_CHUNK_SIZE>* data) {
  if (!BootloaderAlive() || parameters.size() > V2_MAX_PARAMETERS) return BOOT_NO_REPLY;
  // Layout: report id at byte 0, the command at V2_COMMAND_AT, parameters from V2_PARAMETERS_AT,
  // unused bytes zero, and in the last byte the checksum over all bytes before it.
  std::array<std::uint8_t, V2_PACKET_SIZE> packet{};
  packet[0] = V2_REPORT_ID;
  packet[V2_COMMAND_AT] = command;
  std::copy(parameters.begin(), parameters.end(), packet.begin() + V2_PARAMETERS_AT);
  packet[V2_PACKET_SIZE - 1] = BootPacketSum(std::span(packet).first(V2_PACKET_SIZE - 1));
  // Cleared before writing so that a reply left from an earlier command cannot be taken as this
  // one's.
  reply_.reset();
  if (boot_->Write(packet) != static_cast<int>(V2_PACKET_SIZE)) return BOOT_NO_REPLY;

  // Ends early when a reply arrives or the device goes away, otherwise after V2_REPLY_TIMEOUT_MS.
  WaitUntil(
      session_.host, [this] { return reply_.has_value() || !BootloaderAlive(); }, V2_REPLY_TIMEOUT_MS);
  // A missing reply, a bad checksum or an answer to another command all count as no reply;
  // otherwise the device's status is returned, which may itself be an error.
  if (!reply_ || !reply_->ChecksumOk || reply_->Command != command) return BOOT_NO_REPLY;
  if (data != nullptr) *data = reply_->Data;
  return reply_->Status;
}

void BootloaderVariant2::HandleReport(HidDevice& device, std::uint8_t, std::span<const std::uint8_t> data) {
  // Reports from other devices are ignored and the report id is not checked; each parsed report
  // replaces the one before.
  if (&device != boot_) return;
  if (std::optional<V2Reply> reply = ParseV2Reply(data)) reply_ = *reply;
}

int BootloaderVariant2::Setup(std::uint8_t subCommand, std::span<const std::uint8_t> data) {
  std::array<std::uint8_t, V2_MAX_PARAMETERS> parameters{};
  parameters[0] = subCommand;
  // The sub-command takes the first parameter byte, so data longer than V2_MAX_PARAMETERS - 1
  // bytes is cut to that length, and only the filled bytes are sent.
  const std::size_t length = std::min(data.size(), V2_MAX_PARAMETERS - 1);
  std::copy_n(data.begin(), length, parameters.begin() + 1);
  return SendBootPacket(V2_SETUP, std::span(parameters).first(length + 1));
}

// --- The steps of an attempt ----------------------------------------------------------

bool BootloaderVariant2::Initialise() {
  const std::array<std::uint8_t, 1> timing{V2_TIMING_VALUE};
  // The timing is set only when the unlock was accepted.
  return Setup(V2_SET_LOCK, V2_UNLOCK_KEY) == BOOT_OK && Setup(V2_SET_TIMING, timing) == BOOT_OK;
}

bool BootloaderVariant2::EraseAndWrite() {
  // Every page of the region is erased before any write; one refused erase ends the attempt.
  for (std::uint32_t page = V2_FLASH_BASE; page < V2_FLASH_END; page += V2_ERASE_PAGE) {
    if (SendBootPacket(V2_ERASE, LittleEndian(page)) != BOOT_OK) return false;
  }
  bar_.Restart(REGION_SIZE);
  for (std::uint32_t address = V2_FLASH_BASE; address < V2_FLASH_END; address += V2_CHUNK_SIZE) {
    std::array<std::uint8_t, 2> where = LittleEndian(address);
    where[1] = static_cast<std::uint8_t>(where[1] + V2_ADDRESS_HIGH_OFFSET);
    const std::span<const std::uint8_t> chunk(working_.FlashImage.data() + address, V2_CHUNK_SIZE);
    // Each chunk takes two commands, its address and then its bytes; either one failing ends the
    // attempt.
    if (Setup(V2_SET_ADDRESS, where) != BOOT_OK || Setup(V2_SET_WRITE, chunk) != BOOT_OK) return false;
    bar_.Add(static_cast<int>(V2_CHUNK_SIZE));
  }
  return true;
}

// The region is read back into an image that is erased elsewhere and compared with the
// image byte for byte: a 16-bit sum alone would let swapped or offsetting errors pass as a
// good flash.
bool BootloaderVariant2::Verify() {
  // Outside the region both images then hold the fill byte, so the whole-array comparison below
  // tests only the region.
  readBack_.fill(FLASH_FILL_BYTE);
  bar_.Restart(REGION_SIZE);
  for (std::uint32_t address = V2_FLASH_BASE; address < V2_FLASH_END; address += V2_CHUNK_SIZE) {
    std::array<std::uint8_t, V2_CHUNK_SIZE> data{};
    if (SendBootPacket(V2_READ, LittleEndian(address), &data) != BOOT_OK) return false;
    std::copy(data.begin(), data.end(), readBack_.begin() + address);
    bar_.Add(static_cast<int>(V2_CHUNK_SIZE));
  }
  return readBack_ == working_.FlashImage;
}

// Flash writing is locked again before the restart. A device that restarts at once may not
// answer the restart command; its going away counts as the answer.
bool BootloaderVariant2::Restart(int generation) {
  // Its answer is not checked; the restart follows either way.
  Setup(V2_SET_LOCK, V2_LOCK_KEY);
  for (int attempt = 0; attempt < RESTART_TRIES; ++attempt) {
    // Stops at the first accepted restart, or at once when the device has already gone.
    if (SendBootPacket(V2_RESTART, {}) == BOOT_OK || !BootloaderAlive()) break;
    WaitWithMessages(session_.host, RESTART_RETRY_MS);
  }
  // Tells the session that flashing is over before the wait for the device to come back.
  if (session_.endFlashing) session_.endFlashing();
  // The bootloader device counts as gone when it is no longer held or is unplugged.
  return WaitForRestart(generation, RESTART_PHASE_MS, [this] { return boot_ == nullptr || !boot_->PluggedIn(); });
}

}  // namespace r36
