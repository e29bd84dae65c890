/*
 * Answers command output reports against memory_. HandleOutput reads the command, address and
 * clamped length, then Read, Store or FactoryReset act and Acknowledge builds the echo. Store
 * keeps each write inside its own region, so WRITE reaches only the key images and WRITE_SETTINGS
 * only the header. GetFeature and SettingsReport expose the header; the reports the keyboard sends
 * by itself are built on demand.
 */
#include "emulator/virtual_r36.h"

#include <algorithm>

#include "base/le_image.h"
#include "drivers/r36/r36_protocol.h"

namespace r36 {

namespace {

constexpr std::size_t REQUEST_DATA_OFFSET = 5;

constexpr std::size_t HEADER_END = VIRTUAL_R36_HEADER_SIZE;  // 0x013
constexpr std::size_t IMAGES_START = R36_KEY_IMAGES_ADDRESS;
constexpr std::size_t IMAGES_END = R36_MEMORY_SIZE;

// Command, address and length as asked: the start of every reply but SYNC's.
VirtualR36Reply Acknowledge(std::uint8_t command, std::uint16_t address, std::size_t length) {
  VirtualR36Reply reply{};
  reply[0] = command;
  PutU16(reply, 1, address);
  // The length fits one byte, as HandleOutput has already clamped it to R36_MAX_CHUNK.
  reply[3] = static_cast<std::uint8_t>(length);
  return reply;
}

}  // namespace

VirtualR36::VirtualR36() : memory_(FactoryMemory()) {}

std::optional<VirtualR36Reply> VirtualR36::HandleOutput(std::span<const std::uint8_t> report) {
  if (report.size() != VIRTUAL_R36_OUTPUT_SIZE || report[0] != R36_COMMAND_REPORT_ID) return std::nullopt;
  const std::uint8_t command = report[1];
  const std::uint16_t address = GetU16(report, 2);
  // A report carries at most 59 data bytes, whatever its length byte says.
  const std::size_t length = std::min<std::size_t>(report[4], R36_MAX_CHUNK);
  const auto data = report.subspan(REQUEST_DATA_OFFSET, length);
  switch (command) {
    case SYNC:
      return SettingsReport();
    case READ:
      return Read(address, length);
    case WRITE:
      // Bytes outside the image area are dropped silently; the acknowledgement still echoes the
      // address and length as asked.
      Store(address, data, IMAGES_START, IMAGES_END);
      return Acknowledge(command, address, length);
    case WRITE_SETTINGS:
      Store(address, data, 0, HEADER_END);
      return Acknowledge(command, address, length);
    case FACTORY_RESET:
      // Only memory_ is reset; FirmwareVersion and the USB ids stay.
      FactoryReset();
      return Acknowledge(command, address, length);
    case BEGIN_WRITE:
    case END_WRITE:
    case BEGIN_SETTINGS:
    case END_SETTINGS:
    case BEGIN_READ:
      // These change nothing and are only echoed.
      return Acknowledge(command, address, length);
    default:
      return std::nullopt;
  }
}

VirtualR36Reply VirtualR36::Read(std::uint16_t address, std::size_t length) const {
  VirtualR36Reply reply = Acknowledge(READ, address, length);
  // Addresses past the end of the memory read as zero.
  for (std::size_t i = 0; i < length && address + i < memory_.size(); ++i) reply[4 + i] = memory_[address + i];
  return reply;
}

void VirtualR36::Store(std::uint16_t address, std::span<const std::uint8_t> data, std::size_t regionStart,
                       std::size_t regionEnd) {
  for (std::size_t i = 0; i < data.size(); ++i) {
    // Computed in size_t so an address near 0xFFFF plus i does not wrap back into memory.
    const std::size_t at = std::size_t{address} + i;
    if (at >= regionStart && at < regionEnd) memory_[at] = data[i];
  }
}

bool VirtualR36::GetFeature(std::span<std::uint8_t> buffer) const {
  if (buffer.empty() || buffer[0] != R36_HEADER_FEATURE_ID) return false;
  // Example: a 10-byte buffer gets the first 9 header bytes; a 40-byte buffer gets all 19, then 20
  // zeros.
  const std::size_t count = std::min(buffer.size() - 1, VIRTUAL_R36_HEADER_SIZE);
  std::copy_n(memory_.begin(), count, buffer.begin() + 1);
  std::fill(buffer.begin() + 1 + static_cast<std::ptrdiff_t>(count), buffer.end(), std::uint8_t{0});
  return true;
}

VirtualR36Reply VirtualR36::SettingsReport() const {
  VirtualR36Reply report{};
  report[0] = SYNC;
  // Only the settings bytes, without the header's checksum.
  std::copy_n(memory_.begin(), VIRTUAL_R36_SETTINGS_COUNT, report.begin() + 1);
  return report;
}

VirtualR36Reply VirtualR36::HostActionReport(std::uint8_t code) const {
  VirtualR36Reply report{};
  report[0] = R36_REPORT_HOST_ACTION;
  report[1] = code;
  return report;
}

VirtualR36Reply VirtualR36::DataChangedReport() const {
  VirtualR36Reply report{};
  report[0] = R36_REPORT_DATA_CHANGED;
  return report;
}

void VirtualR36::FactoryReset() { memory_ = FactoryMemory(); }

}  // namespace r36
