#include "emulator/virtual_r36.h"

#include <algorithm>

#include "base/le_image.h"
#include "device/default_assignments.h"
#include "device/key_image.h"
#include "device/settings_header.h"

namespace r36 {

namespace {

constexpr std::uint8_t kReportId = 9;
constexpr std::uint8_t kHeaderFeatureId = 20;
constexpr std::size_t kMaxChunk = 59;
constexpr std::size_t kRequestDataOffset = 5;

constexpr std::size_t kHeaderEnd = SETTINGS_HEADER_SIZE;  // 0x013
constexpr std::size_t kImagesStart = 0x300;
constexpr std::size_t kImagesEnd = R36_MEMORY_SIZE;

enum Command : std::uint8_t {
  kSync = 0x01,
  kBeginWrite = 0x02,
  kRead = 0x03,
  kWrite = 0x04,
  kWriteSettings = 0x05,
  kEndWrite = 0x07,
  kBeginSettings = 0x21,
  kEndSettings = 0x22,
  kBeginRead = 0x23,
  kFactoryReset = 0x71,
};

constexpr std::uint8_t kHostAction = 0x11;
constexpr std::uint8_t kDataChanged = 0x72;

// Command, address and length as asked: the start of every reply but SYNC's.
VirtualR36Reply Acknowledge(std::uint8_t command, std::uint16_t address, std::size_t length) {
  VirtualR36Reply reply{};
  reply[0] = command;
  PutU16(reply, 1, address);
  reply[3] = static_cast<std::uint8_t>(length);
  return reply;
}

}  // namespace

VirtualR36::VirtualR36() : memory_(FactoryMemory()) {}

std::array<std::uint8_t, R36_MEMORY_SIZE> VirtualR36::FactoryMemory() {
  std::array<std::uint8_t, R36_MEMORY_SIZE> memory{};
  const SettingsHeader header = DefaultSettingsHeader();
  std::copy(header.Bytes.begin(), header.Bytes.end(), memory.begin());
  for (int button = 0; button < MACRO_BUTTON_COUNT; ++button) {
    const KeyImage image = BuildKeyImage(DefaultKeyRecord(button).FunctionCopy());
    std::copy(image.begin(), image.end(),
              memory.begin() + kImagesStart + KEY_IMAGE_SIZE * static_cast<std::size_t>(button));
  }
  return memory;
}

std::optional<VirtualR36Reply> VirtualR36::HandleOutput(std::span<const std::uint8_t> report) {
  if (report.size() != VIRTUAL_R36_OUTPUT_SIZE || report[0] != kReportId) return std::nullopt;
  const std::uint8_t command = report[1];
  const std::uint16_t address = GetU16(report, 2);
  // A report carries at most 59 data bytes, whatever its length byte says.
  const std::size_t length = std::min<std::size_t>(report[4], kMaxChunk);
  const auto data = report.subspan(kRequestDataOffset, length);
  switch (command) {
    case kSync:
      return SettingsReport();
    case kRead:
      return Read(address, length);
    case kWrite:
      Store(address, data, kImagesStart, kImagesEnd);
      return Acknowledge(command, address, length);
    case kWriteSettings:
      Store(address, data, 0, kHeaderEnd);
      return Acknowledge(command, address, length);
    case kFactoryReset:
      FactoryReset();
      return Acknowledge(command, address, length);
    case kBeginWrite:
    case kEndWrite:
    case kBeginSettings:
    case kEndSettings:
    case kBeginRead:
      return Acknowledge(command, address, length);
    default:
      return std::nullopt;
  }
}

VirtualR36Reply VirtualR36::Read(std::uint16_t address, std::size_t length) const {
  VirtualR36Reply reply = Acknowledge(kRead, address, length);
  // Addresses past the end of the memory read as zero.
  for (std::size_t i = 0; i < length && address + i < memory_.size(); ++i) reply[4 + i] = memory_[address + i];
  return reply;
}

void VirtualR36::Store(std::uint16_t address, std::span<const std::uint8_t> data, std::size_t regionStart,
                       std::size_t regionEnd) {
  for (std::size_t i = 0; i < data.size(); ++i) {
    const std::size_t at = std::size_t{address} + i;
    if (at >= regionStart && at < regionEnd) memory_[at] = data[i];
  }
}

bool VirtualR36::GetFeature(std::span<std::uint8_t> buffer) const {
  if (buffer.empty() || buffer[0] != kHeaderFeatureId) return false;
  const std::size_t count = std::min(buffer.size() - 1, SETTINGS_HEADER_SIZE);
  std::copy_n(memory_.begin(), count, buffer.begin() + 1);
  std::fill(buffer.begin() + 1 + static_cast<std::ptrdiff_t>(count), buffer.end(), std::uint8_t{0});
  return true;
}

VirtualR36Reply VirtualR36::SettingsReport() const {
  VirtualR36Reply report{};
  report[0] = kSync;
  std::copy_n(memory_.begin(), SETTINGS_BYTE_COUNT, report.begin() + 1);
  return report;
}

VirtualR36Reply VirtualR36::HostActionReport(std::uint8_t code) const {
  VirtualR36Reply report{};
  report[0] = kHostAction;
  report[1] = code;
  return report;
}

VirtualR36Reply VirtualR36::DataChangedReport() const {
  VirtualR36Reply report{};
  report[0] = kDataChanged;
  return report;
}

void VirtualR36::FactoryReset() {
  memory_ = FactoryMemory();
}

}  // namespace r36
