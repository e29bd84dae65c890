/*
 * Puts a VirtualR36 and a VirtualBootloaderV1 behind reports tagged with the interface they travel
 * on. Output sends keyboard-interface reports to the keyboard and bootloader-interface reports to
 * the bootloader, and wraps any reply as an input report with its id in front. A bootloader
 * restart request or the unplug countdown sets removal_. While removal_ is set, Output answers
 * nothing until the driver collects it with TakeRemoval. Restart then resets the bootloader and
 * hands its program version to the keyboard. Spontaneous turns control lines into reports the
 * keyboard sends unasked.
 */
#include "emulator/kernel/kernel_keyboard.h"

#include <algorithm>
#include <charconv>

#include "base/checksum.h"
#include "drivers/r36/r36_protocol.h"
#include "emulator/virtual_r36_descriptors.h"
#include "firmware/bootloader_protocol.h"

namespace r36 {

namespace {

// The settings header's checksum starts from this value (virtual_r36_factory.cpp).
constexpr std::uint16_t HEADER_CHECKSUM_START = 0x8032;

// Lays out the report id byte followed by the N data bytes, so an 8-byte reply becomes a 9-byte
// report.
template <std::size_t N>
KernelInput Input(KernelInterface interface, std::uint8_t reportId, const std::array<std::uint8_t, N>& data) {
  KernelInput input{interface, std::vector<std::uint8_t>(1 + N)};
  input.Report[0] = reportId;
  std::ranges::copy(data, input.Report.begin() + 1);
  return input;
}

// The whole text must be a decimal number from 0 to 255: "", "12x", "-1" and "256" all give
// nullopt.
std::optional<std::uint8_t> ParseCode(std::string_view text) {
  unsigned value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value > 255) return std::nullopt;
  return static_cast<std::uint8_t>(value);
}

}  // namespace

// The keyboard and the bootloader both start from the same firmware value.
KernelKeyboard::KernelKeyboard(std::uint16_t firmware, std::uint16_t vendor, std::uint16_t product)
    : vendor_(vendor), product_(product), bootloader_(firmware) {
  keyboard_.FirmwareVersion = firmware;
}

std::span<const std::uint8_t> KernelKeyboard::Descriptor(KernelInterface interface) {
  if (interface == KernelInterface::KEYBOARD) return VIRTUAL_R36_DESCRIPTOR;
  return VIRTUAL_BOOT_DESCRIPTOR;
}

std::vector<KernelInput> KernelKeyboard::Output(KernelInterface interface, std::span<const std::uint8_t> report) {
  // Once a removal is pending, every output is dropped, so the device answers nothing after it has
  // been told to leave.
  if (removal_ != KernelRemoval::NONE) return {};
  if (interface == KernelInterface::BOOTLOADER) {
    const std::optional<BootReply> reply = bootloader_.HandleOutput(report);
    // The flag is cleared here so that one request becomes exactly one RESTART; a reply to that
    // same report still goes out.
    if (bootloader_.RestartRequested) {
      bootloader_.RestartRequested = false;
      removal_ = KernelRemoval::RESTART;
    }
    if (!reply) return {};
    return {Input(interface, V1_REPORT_ID, *reply)};
  }
  // Counted before the countdown, so the output that triggers the unplug is included in
  // KeyboardOutputs.
  ++keyboardOutputs_;
  // With n=3 the third keyboard output from now sets UNPLUG and gets no answer; 0 never counts
  // down because of the > 0 test.
  if (unplugCountdown_ > 0 && --unplugCountdown_ == 0) {
    removal_ = KernelRemoval::UNPLUG;
    return {};
  }
  const std::optional<VirtualR36Reply> reply = keyboard_.HandleOutput(report);
  if (!reply) return {};
  return {Input(interface, R36_COMMAND_REPORT_ID, *reply)};
}

std::optional<std::vector<std::uint8_t>> KernelKeyboard::GetFeature(KernelInterface interface, std::uint8_t reportId,
                                                                    std::size_t length) const {
  if (interface != KernelInterface::KEYBOARD || reportId != R36_HEADER_FEATURE_ID) return std::nullopt;
  // The report as the descriptor declares it: the id and the 19 header bytes.
  std::vector<std::uint8_t> report(1 + VIRTUAL_R36_HEADER_SIZE);
  report[0] = reportId;
  if (!keyboard_.GetFeature(report)) return std::nullopt;
  // A length of 0, or one at least the full size, keeps the whole report; length 5 keeps the id
  // and the first 4 header bytes.
  if (length > 0 && length < report.size()) report.resize(length);
  return report;
}

bool KernelKeyboard::SetFeature(KernelInterface interface, std::span<const std::uint8_t> report) {
  // Set-feature is only taken on the bootloader interface; on the keyboard interface it always
  // fails.
  if (interface != KernelInterface::BOOTLOADER) return false;
  return bootloader_.SetFeature(report);
}

std::optional<KernelInput> KernelKeyboard::Spontaneous(std::string_view line) {
  if (line.starts_with("key ")) {
    const auto code = ParseCode(line.substr(4));
    if (!code) return std::nullopt;
    return Input(KernelInterface::KEYBOARD, R36_COMMAND_REPORT_ID, keyboard_.HostActionReport(*code));
  }
  if (line == "gmode on" || line == "gmode off") {
    // As the keyboard does when its G-mode key is pressed: the setting and its checksum change.
    keyboard_.Memory()[0] = line == "gmode on" ? 1 : 0;
    SealChecksum16(keyboard_.Memory().first(VIRTUAL_R36_HEADER_SIZE), HEADER_CHECKSUM_START);
    return Input(KernelInterface::KEYBOARD, R36_COMMAND_REPORT_ID, keyboard_.SettingsReport());
  }
  if (line == "data") return Input(KernelInterface::KEYBOARD, R36_COMMAND_REPORT_ID, keyboard_.DataChangedReport());
  return std::nullopt;
}

// Reading clears it, so each removal is acted on only once.
KernelRemoval KernelKeyboard::TakeRemoval() {
  const KernelRemoval removal = removal_;
  removal_ = KernelRemoval::NONE;
  return removal;
}

void KernelKeyboard::Restart() {
  bootloader_.Reset();
  // The keyboard takes the version of whatever program the bootloader now holds.
  keyboard_.FirmwareVersion = bootloader_.ProgramVersion();
}

}  // namespace r36
