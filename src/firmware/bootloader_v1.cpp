/*
 * Flashes variant 1, whose bootloader is a second HID collection of the keyboard under the same
 * vendor and product ids. It is checked out of the controller for the run and checked back in
 * afterwards. Each packet is written as a 64-byte report, and its answer arrives later through
 * HandleReport. HandleReport fills reply_ and copies write echoes and read-back data into
 * per-address buffers, which EraseAndWrite and Verify compare with the image. Initialise unlocks
 * the bootloader, sends BL_INIT and calibrates how many extra packets follow each request. Flash
 * 0x8000 to 0xF000 is erased in 4 KiB blocks, then written and verified in 57-byte chunks.
 */
#include "firmware/bootloader_v1.h"

#include <algorithm>
#include <limits>

#include "base/le_image.h"
#include "base/waits.h"
#include "text/text_ids.h"

namespace r36 {

namespace {

// BL_END is sent up to this many times, 10 ms apart, until the write succeeds.
constexpr int END_TRIES = 5;
constexpr std::uint32_t END_RETRY_MS = 10;
constexpr std::uint32_t RESTART_PHASE_MS = 30000;
constexpr int CALIBRATION_READS = 10;
// Calibration tries every count from 0 up to this one.
constexpr int MAX_EXTRA_PACKETS = 3;
// Extra packets are copies of the request carrying this command byte instead.
constexpr std::uint8_t EXTRA_PACKET_COMMAND = 0xFF;
constexpr std::uint32_t FLASH_END = V1_FLASH_BASE + V1_FLASH_LENGTH;  // exclusive

// False also when the device gives no list of report ids for `type`.
bool Declares(const HidDevice& device, HidReportType type, std::uint8_t id) {
  const std::optional<std::vector<std::uint8_t>> ids = device.DeclaredReportIds(type);
  return ids && std::find(ids->begin(), ids->end(), id) != ids->end();
}

// Every chunk is 57 bytes except the last, which stops at FLASH_END. 0x7000 is 28672 = 57 × 503 +
// 1, so the chunk at 0xEFFF has length 1.
std::uint8_t ChunkLength(std::uint32_t address) {
  return static_cast<std::uint8_t>(std::min<std::uint32_t>(V1_MAX_DATA, FLASH_END - address));
}

}  // namespace

BootloaderVariant1::BootloaderVariant1(BootSession& session) : Bootloader(session), bar_(session.progress) {}

// Gives the collection back even when Run did not reach its own release.
BootloaderVariant1::~BootloaderVariant1() { ReleaseBootloader(); }

void BootloaderVariant1::Run() {
  if (!FindBootloader()) {
    session_.progress.ShowStatus(TEXT_DEVICE_INITIAL_FAILED);
    return;
  }
  // The writes and compares read this copy of the image.
  working_.FlashImage = session_.image.FlashImage;
  FlashWithAttempts({[this] { return BootloaderAlive(); }, [this] { return Initialise() == BOOT_OK; },
                     [this] { return EraseAndWrite(); }, [this] { return Verify(); }, [this] { return Restart(); }});
  ReleaseBootloader();
}

// --- Finding and releasing the bootloader collection ------------------------------------

bool BootloaderVariant1::IsBootloaderCollection(HidDevice& device) const {
  const HidDevice* target = session_.target.Device;
  if (target == nullptr || !device.PluggedIn()) return false;
  const HidAttributes attributes = device.Attributes();
  const HidCaps caps = device.Caps();
  // The bootloader collection sits beside the keyboard's, under the same ids.
  const HidAttributes targetIds = target->Attributes();
  // It must match the keyboard's ids and bus and have the bootloader usage, 64-byte input and
  // output reports, and report id 5 declared in both directions.
  return attributes.VendorId == targetIds.VendorId && attributes.ProductId == targetIds.ProductId &&
         caps.UsagePage == V1_USAGE_PAGE && caps.Usage == V1_USAGE && caps.InputReportByteLength == V1_PACKET_SIZE &&
         caps.OutputReportByteLength == V1_PACKET_SIZE && device.BusNumber() == target->BusNumber() &&
         Declares(device, HidReportType::INPUT, V1_REPORT_ID) && Declares(device, HidReportType::OUTPUT, V1_REPORT_ID);
}

bool BootloaderVariant1::FindBootloader() {
  boot_ = session_.controller.CheckOutByCallback([this](HidDevice& device) { return IsBootloaderCollection(device); });
  // With no matching collection, Run shows the initialisation failure and does nothing else.
  return boot_ != nullptr;
}

bool BootloaderVariant1::BootloaderAlive() const { return IsHidAlive(boot_); }

void BootloaderVariant1::ReleaseBootloader() {
  if (boot_ != nullptr) session_.controller.CheckIn(boot_);
}

// An unplugged bootloader is given back at once, so that its return can be noticed.
void BootloaderVariant1::DeviceChange() {
  // Only a collection that is still checked out and has been unplugged is given back.
  if (boot_ != nullptr && boot_->CheckedOut() && !boot_->PluggedIn()) ReleaseBootloader();
}

// --- Packets -----------------------------------------------------------------------------

int BootloaderVariant1::SendBootPacket(std::uint8_t command, std::uint16_t address,
                                       std::span<const std::uint8_t> data) {
  if (!BootloaderAlive()) return BOOT_NO_REPLY;
  // Cleared first, so an answer to an earlier packet cannot be taken for this one. HandleReport
  // checks the reply against the address and length stored here.
  reply_ = {};
  // Data beyond 57 bytes is dropped.
  const std::size_t length = std::min(data.size(), V1_MAX_DATA);
  requestAddress_ = address;
  requestLength_ = static_cast<std::uint8_t>(length);

  std::array<std::uint8_t, V1_PACKET_SIZE> packet{};
  packet[0] = V1_REPORT_ID;
  packet[BOOT_COMMAND_AT] = command;
  packet[BOOT_STATUS_AT] = command == BL_END ? BL_END_MARK : 0;
  PutU16(packet, BOOT_ADDRESS_AT, address);
  packet[BOOT_LENGTH_AT] = requestLength_;
  std::copy_n(data.begin(), length, packet.begin() + BOOT_DATA_AT);
  // The checksum covers bytes 0..62, the report id included.
  packet[V1_PACKET_SIZE - 1] = BootPacketSum(std::span(packet).first(V1_PACKET_SIZE - 1));
  // A write that does not take all 64 bytes counts as no reply.
  if (boot_->Write(packet) != static_cast<int>(V1_PACKET_SIZE)) return BOOT_NO_REPLY;

  if (command == BL_END) {
    if (session_.endFlashing) session_.endFlashing();
    return BOOT_OK;
  }
  // Failed writes of the extra packets are ignored.
  std::array<std::uint8_t, V1_PACKET_SIZE> extra = packet;
  extra[BOOT_COMMAND_AT] = EXTRA_PACKET_COMMAND;
  for (int i = 0; i < ExtraPackets && BootloaderAlive(); ++i) boot_->Write(extra);

  // The wait processes events, so HandleReport can run. It ends early when the collection goes
  // away and otherwise gives up after 3000 ms.
  WaitUntil(
      session_.host, [this] { return reply_.Arrived || !BootloaderAlive(); }, V1_REPLY_TIMEOUT_MS);
  // A refused packet is marked valid, but its command differs from the request, so it still yields
  // BOOT_NO_REPLY.
  if (!reply_.Arrived || !reply_.Valid || reply_.Command != command) return BOOT_NO_REPLY;
  return reply_.Status;
}

// data holds bytes 1..63 of the reply; data[i] is packet byte i + 1.
void BootloaderVariant1::HandleReport(HidDevice& device, std::uint8_t reportId, std::span<const std::uint8_t> data) {
  // Only 63-byte report-5 data from the checked-out collection is taken.
  if (&device != boot_ || reportId != V1_REPORT_ID || data.size() != V1_REPLY_DATA_SIZE) return;
  // `data` lacks the report id, so packet offset k is data[k - 1].
  const auto at = [](std::size_t packetOffset) { return packetOffset - 1; };
  const std::uint8_t command = data[at(BOOT_COMMAND_AT)];
  const std::uint16_t address = GetU16(data, at(BOOT_ADDRESS_AT));
  const std::uint8_t length = data[at(BOOT_LENGTH_AT)];
  const std::span<const std::uint8_t> payload =
      data.subspan(at(BOOT_DATA_AT), std::min<std::size_t>(length, V1_MAX_DATA));
  reply_.Command = command;
  reply_.Status = data[at(BOOT_STATUS_AT)];

  // The echo and read-back buffers are indexed by the reply's own address. `fits` keeps the copy
  // inside FLASH_IMAGE_SIZE.
  const bool fits = length <= V1_MAX_DATA && address + length <= FLASH_IMAGE_SIZE;
  if (command == BL_WRITE && fits) std::copy(payload.begin(), payload.end(), writeEcho_.begin() + address);
  // Calibration reads are kept out of readBack_.
  if (command == BL_READ && fits && !calibrating_)
    std::copy(payload.begin(), payload.end(), readBack_.begin() + address);

  // The report id is added back so the sum matches the one taken over packet bytes 0..62.
  const std::uint8_t sum = static_cast<std::uint8_t>(V1_REPORT_ID + BootPacketSum(data.first(V1_REPLY_DATA_SIZE - 1)));
  const bool checksumOk = sum == data[V1_REPLY_DATA_SIZE - 1];
  reply_.Valid = command == BL_REPLY_REFUSED || (checksumOk && address == requestAddress_ && length == requestLength_);
  // Set last; this ends the wait in SendBootPacket.
  reply_.Arrived = true;
}

// --- The steps of an attempt ----------------------------------------------------------

int BootloaderVariant1::Initialise() {
  if (!Unlock()) return BOOT_INIT_FAILED;
  // BL_INIT and the calibration start with no extra packets.
  ExtraPackets = 0;
  const int status = SendBootPacket(BL_INIT, 0);
  if (status == BOOT_OK) Calibrate();
  return status;
}

// The first report asks the bootloader to listen; only when it takes it follow the eight
// reports of the key, every one of which it must take.
bool BootloaderVariant1::Unlock() {
  std::array<std::uint8_t, UNLOCK_REPORT_SIZE> report{};
  const auto fill = [&report](std::size_t index) {
    report[0] = V1_UNLOCK_REPORT_ID;
    std::copy(UNLOCK_SEQUENCE[index].begin(), UNLOCK_SEQUENCE[index].end(), report.begin() + 1);
  };
  fill(0);
  // A refused first report still counts as unlocked, and BL_INIT is tried anyway. Only a refused
  // key report fails the unlock.
  if (!BootloaderAlive() || !boot_->SetFeature(report)) return true;
  for (std::size_t index = 1; index < UNLOCK_REPORT_COUNT; ++index) {
    fill(index);
    if (!BootloaderAlive() || !boot_->SetFeature(report)) return false;
  }
  return true;
}

// Times ten one-byte reads with 0..3 extra packets and keeps the fastest setting. A read
// counts when the bootloader answered it, also when the byte differed (status 3): the flash
// still holds the old firmware here, so only the round trip is measured.
void BootloaderVariant1::Calibrate() {
  calibrating_ = true;
  std::uint32_t best = std::numeric_limits<std::uint32_t>::max();
  int bestExtra = 0;
  // The expected byte is the image byte at the flash base.
  const std::array<std::uint8_t, 1> expected{working_.FlashImage[V1_FLASH_BASE]};
  for (int extra = 0; extra <= MAX_EXTRA_PACKETS; ++extra) {
    ExtraPackets = extra;
    const std::uint32_t start = session_.host.tickMs();
    int reads = 0;
    // A read answered with any other status ends this setting early, and that setting cannot win.
    while (reads < CALIBRATION_READS) {
      const int status = SendBootPacket(BL_READ, V1_FLASH_BASE, expected);
      if (status != BOOT_OK && status != BOOT_VERIFY_ERROR) break;
      ++reads;
    }
    const std::uint32_t elapsed = session_.host.tickMs() - start;
    // A tie keeps the smaller count. Example: 300 ms with no extras and 200 ms with one or with
    // two gives bestExtra 1.
    if (reads == CALIBRATION_READS && elapsed < best) {
      best = elapsed;
      bestExtra = extra;
    }
  }
  // Stays 0 when no setting finished all ten reads.
  ExtraPackets = bestExtra;
  calibrating_ = false;
}

bool BootloaderVariant1::EraseAndWrite() {
  // Seven erases, at 0x8000, 0x9000, and so on up to 0xE000.
  for (std::uint32_t block = V1_FLASH_BASE; block < FLASH_END; block += V1_ERASE_BLOCK) {
    if (SendBootPacket(BL_ERASE, static_cast<std::uint16_t>(block)) != BOOT_OK) return false;
  }
  // 28672 bytes, so the bar advances 28 times.
  bar_.Restart(V1_FLASH_LENGTH);
  for (std::uint32_t address = V1_FLASH_BASE; address < FLASH_END; address += V1_MAX_DATA) {
    const std::uint8_t length = ChunkLength(address);
    const std::span<const std::uint8_t> chunk(working_.FlashImage.data() + address, length);
    if (SendBootPacket(BL_WRITE, static_cast<std::uint16_t>(address), chunk) != BOOT_OK) return false;
    // The bytes echoed in the reply must match the chunk exactly, or the attempt fails.
    if (!std::equal(chunk.begin(), chunk.end(), writeEcho_.begin() + address)) return false;
    bar_.Add(length);
  }
  return true;
}

// A differing chunk (status 3) fails the verify but the rest is still read; any other
// non-zero answer stops it.
bool BootloaderVariant1::Verify() {
  bool good = true;
  bar_.Restart(V1_FLASH_LENGTH);
  for (std::uint32_t address = V1_FLASH_BASE; address < FLASH_END; address += V1_MAX_DATA) {
    const std::uint8_t length = ChunkLength(address);
    const std::span<const std::uint8_t> chunk(working_.FlashImage.data() + address, length);
    const int status = SendBootPacket(BL_READ, static_cast<std::uint16_t>(address), chunk);
    if (status != BOOT_OK) good = false;
    if (status != BOOT_OK && status != BOOT_VERIFY_ERROR) return false;
    // Besides the status, the data the reply carried must match the image.
    if (!std::equal(chunk.begin(), chunk.end(), readBack_.begin() + address)) good = false;
    bar_.Add(length);
  }
  return good;
}

// The device leaves its bootloader; both of its collections go away and the keyboard comes
// back re-enumerated (its device object takes it with a new generation).
bool BootloaderVariant1::Restart() {
  // Taken before BL_END, so the wait looks for a different generation.
  const int generation = session_.target.Generation;
  for (int attempt = 0; attempt < END_TRIES; ++attempt) {
    if (SendBootPacket(BL_END, 0) == BOOT_OK) break;
    WaitWithMessages(session_.host, END_RETRY_MS);
  }
  // The bootloader counts as gone once it has been given back or is no longer plugged in. The wait
  // runs even when all five BL_END sends failed.
  return WaitForRestart(generation, RESTART_PHASE_MS, [this] { return boot_ == nullptr || !boot_->PluggedIn(); });
}

}  // namespace r36
