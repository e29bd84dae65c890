// r36-kernel-keyboard: the virtual keyboard as a device of the running kernel, for the
// kernel tests (tests/kernel). Needs root (it opens /dev/uhid and vhci_hcd's sysfs files).
//
//   r36-kernel-keyboard uhid [--firmware HEX] [--ids VID:PID]    both HID interfaces as uhid devices
//   r36-kernel-keyboard usbip [--firmware HEX] [--ids VID:PID]   the whole USB device on a vhci_hcd port
//   r36-kernel-keyboard probe FILE...            the kernel's reading of report descriptors
//
// serve_keyboard.h lists the control lines it reads and the lines it prints.

#include <charconv>
#include <cstdio>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "emulator/kernel/descriptor_probe.h"
#include "emulator/kernel/serve_keyboard.h"
#include "emulator/kernel/uhid_keyboard.h"
#include "emulator/kernel/usbip_keyboard.h"
#include "emulator/virtual_r36.h"

namespace {

constexpr const char* USAGE =
    "usage: r36-kernel-keyboard uhid|usbip [--firmware HEX] [--ids VID:PID]\n"
    "       r36-kernel-keyboard probe FILE...\n";

int Usage() {
  std::fputs(USAGE, stderr);
  return 2;
}

// Hexadecimal, at most 0xFFFF, the whole text.
bool ParseHex16(std::string_view text, unsigned& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
  return !text.empty() && error == std::errc() && end == text.data() + text.size() && value <= 0xFFFF;
}

struct Options {
  unsigned Firmware = r36::VIRTUAL_R36_FIRMWARE;
  unsigned Vendor = r36::R36_VID;
  unsigned Product = r36::R36_PID;
};

bool ReadOptions(std::span<const std::string_view> args, Options& options) {
  for (std::size_t i = 0; i + 1 < args.size(); i += 2) {
    const std::string_view value = args[i + 1];
    const std::size_t colon = value.find(':');
    if (args[i] == "--firmware") {
      if (!ParseHex16(value, options.Firmware)) return false;
    } else if (args[i] != "--ids" || colon == std::string_view::npos ||
               !ParseHex16(value.substr(0, colon), options.Vendor) ||
               !ParseHex16(value.substr(colon + 1), options.Product)) {
      return false;
    }
  }
  return args.size() % 2 == 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  if (args.empty()) return Usage();
  if (args[0] == "probe") {
    if (args.size() < 2) return Usage();
    return r36::ProbeDescriptors(std::vector<std::string>(args.begin() + 1, args.end()));
  }
  if (args[0] != "uhid" && args[0] != "usbip") return Usage();
  Options options;
  if (!ReadOptions(std::span(args).subspan(1), options)) return Usage();
  r36::KernelKeyboard keyboard(static_cast<std::uint16_t>(options.Firmware), static_cast<std::uint16_t>(options.Vendor),
                               static_cast<std::uint16_t>(options.Product));
  std::unique_ptr<r36::KernelDriver> driver;
  if (args[0] == "uhid")
    driver = std::make_unique<r36::UhidKeyboard>(keyboard);
  else
    driver = std::make_unique<r36::UsbipKeyboard>(keyboard);
  return r36::ServeKeyboard(keyboard, *driver);
}
