// The command transaction, feature report access and input report dispatch of a device.
// Every transfer captures `Generation` when it starts and goes ahead only while the same
// device is still checked out and alive; waits keep the event loop running so that the
// reply (and anything else) is handled meanwhile.

#include <array>
#include <vector>

#include "base/le_image.h"
#include "base/utf.h"
#include "base/waits.h"
#include "device/class_device.h"

namespace r36 {

namespace {

constexpr std::size_t COMMAND_BUFFER_SIZE = 256;
constexpr std::size_t COMMAND_HEADER_SIZE = 5;
// Feature reports up to this size (without the id byte) use a buffer on the stack.
constexpr std::size_t FEATURE_STACK_LIMIT = 1024;
// How often a transaction waiting for another process's lock looks again.
constexpr std::uint32_t LOCK_POLL_MS = 10;

// A buffer of `size` bytes for one feature report: on the stack when small enough,
// otherwise allocated.
class FeatureBuffer {
 public:
  explicit FeatureBuffer(std::size_t size) {
    if (size <= small_.size()) {
      bytes_ = std::span<std::uint8_t>(small_).first(size);
    } else {
      large_.resize(size);
      bytes_ = large_;
    }
  }
  std::span<std::uint8_t> Bytes() { return bytes_; }

 private:
  std::array<std::uint8_t, FEATURE_STACK_LIMIT + 1> small_{};
  std::vector<std::uint8_t> large_;
  std::span<std::uint8_t> bytes_;
};

}  // namespace

bool TClassDevice::StillCurrent(int generation) const { return Generation == generation && IsAlive(); }

bool TClassDevice::Pace(int generation) {
  // The wait lasts only what is left of the pacing time since the last transfer, so the
  // next transfer goes out as soon as it may.
  const std::uint32_t since = host_.tickMs() - LastIoTick;
  if (since < TRANSFER_PACING_MS)
    WaitUntil(
        host_, [&] { return !StillCurrent(generation); }, TRANSFER_PACING_MS - since);
  return !host_.terminating() && StillCurrent(generation);
}

bool TClassDevice::WaitWhileAlive(const std::function<bool()>& done, std::uint32_t timeoutMs) {
  const int generation = Generation;
  WaitUntil(
      host_, [&] { return done() || !StillCurrent(generation); }, timeoutMs);
  return !host_.terminating() && StillCurrent(generation) && done();
}

bool TClassDevice::LockTransactions() {
  if (transactionLocks_ > 0) {
    // A transaction started while the outermost one still waits for the lock runs
    // without it; it is refused instead.
    if (lockedDevice_ == nullptr) return false;
    ++transactionLocks_;
    return true;
  }
  HidDevice* device = Device;
  if (device == nullptr) return true;  // nothing to talk to: the transfer itself fails
  ++transactionLocks_;
  // The lock is polled: its release by another process is no event of this loop.
  const std::uint32_t start = host_.tickMs();
  bool locked = device->TryLockTransactions();
  while (!locked && Device == device && !host_.terminating() && host_.tickMs() - start < TRANSACTION_LOCK_WAIT_MS) {
    host_.processEvents(LOCK_POLL_MS);
    locked = Device == device && device->TryLockTransactions();
  }
  if (!locked) {
    --transactionLocks_;
    if (Device == device)
      window_.ShowErrorMessage(u"Another program is using the keyboard and did not finish within " +
                               Utf8ToUtf16(std::to_string(TRANSACTION_LOCK_WAIT_MS / 1000)) +
                               u" seconds; nothing was sent. Try again when it is done.");
    return false;
  }
  lockedDevice_ = device;
  return true;
}

void TClassDevice::UnlockTransactions() {
  if (transactionLocks_ == 0 || --transactionLocks_ > 0) return;
  if (lockedDevice_ != nullptr && Device == lockedDevice_) lockedDevice_->UnlockTransactions();
  lockedDevice_ = nullptr;
}

bool TClassDevice::ForeignTransactionRunning() {
  if (InTransaction() || Device == nullptr) return false;
  if (!Device->TryLockTransactions()) return true;
  Device->UnlockTransactions();
  return false;
}

bool TClassDevice::SendCommand(std::uint8_t command, std::uint16_t address, std::span<const std::uint8_t> data) {
  const TransactionLock lock(*this);
  if (!lock) return false;
  // A send made by a handler while another transaction waits leaves that one marked busy.
  const bool outerBusy = Busy;
  Busy = true;
  const int generation = Generation;
  TransactionGeneration = generation;
  const bool ok = RunTransaction(command, address, data, generation);
  Busy = outerBusy;
  TransactionGeneration = Generation;
  return ok;
}

bool TClassDevice::RunTransaction(std::uint8_t command, std::uint16_t address, std::span<const std::uint8_t> data,
                                  int generation) {
  if (Device == nullptr || data.size() > MAX_COMMAND_DATA || !Usable || UnderFlashing() || !IsAlive()) {
    LastIoTick = host_.tickMs();
    return false;
  }
  // The report is sent with the device's output report length. A length beyond the buffer,
  // or one that would cut off part of the data, is refused rather than sent.
  const std::size_t reportLength = Device->Caps().OutputReportByteLength;
  if (reportLength > COMMAND_BUFFER_SIZE || reportLength < COMMAND_HEADER_SIZE + data.size()) {
    LastIoTick = host_.tickMs();
    return false;
  }

  std::array<std::uint8_t, COMMAND_BUFFER_SIZE> report{};
  report[0] = CommandReportId();
  report[1] = command;
  PutU16(report, 2, address);
  report[4] = static_cast<std::uint8_t>(data.size());
  std::copy(data.begin(), data.end(), report.begin() + COMMAND_HEADER_SIZE);

  LastReplyCommand = -1;
  if (!Pace(generation)) {
    LastIoTick = host_.tickMs();
    return false;
  }
  const int written = Device->Write(std::span<const std::uint8_t>(report).first(reportLength));
  LastIoTick = host_.tickMs();
  if (written < 0 || static_cast<std::size_t>(written) != reportLength) return false;

  WaitUntil(
      host_, [&] { return LastReplyCommand == command || !StillCurrent(generation); }, REPLY_TIMEOUT_MS);
  return Generation == generation && LastReplyCommand == command;
}

bool TClassDevice::FeatureAccessAllowed() const { return Usable && !UnderFlashing() && IsAlive(); }

bool TClassDevice::GetFeatureReport(std::uint8_t reportId, std::span<std::uint8_t> buffer) {
  if (buffer.empty() || !FeatureAccessAllowed()) return false;
  const TransactionLock lock(*this);
  if (!lock) return false;
  const int generation = Generation;
  FeatureBuffer report(buffer.size() + 1);
  std::span<std::uint8_t> bytes = report.Bytes();
  bytes[0] = reportId;
  bool ok = false;
  if (Pace(generation)) ok = Device->GetFeature(bytes) && bytes[0] == reportId;
  LastIoTick = host_.tickMs();
  if (ok) std::copy(bytes.begin() + 1, bytes.end(), buffer.begin());
  return ok;
}

bool TClassDevice::SetFeatureReport(std::uint8_t reportId, std::span<const std::uint8_t> data) {
  if (data.empty() || !FeatureAccessAllowed()) return false;
  const TransactionLock lock(*this);
  if (!lock) return false;
  const int generation = Generation;
  FeatureBuffer report(data.size() + 1);
  std::span<std::uint8_t> bytes = report.Bytes();
  bytes[0] = reportId;
  std::copy(data.begin(), data.end(), bytes.begin() + 1);
  bool ok = false;
  if (Pace(generation)) ok = Device->SetFeature(bytes);
  LastIoTick = host_.tickMs();
  return ok;
}

void TClassDevice::SendTickCount() {
  const std::uint8_t reportId = TickReportId();
  if (reportId == 0) return;
  std::array<std::uint8_t, 4> tick{};
  PutU32(tick, 0, host_.tickMs());
  SetFeatureReport(reportId, tick);
}

bool TClassDevice::HandleInputReport(HidDevice& device, std::uint8_t reportId, std::span<const std::uint8_t> data) {
  if (host_.terminating() || !Usable || &device != Device || !IsAlive()) return false;
  if (data.empty() || !OnInputReport(reportId, data)) return false;
  LastReplyCommand = data[0];
  return true;
}

}  // namespace r36
