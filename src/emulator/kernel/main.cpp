// r36-kernel-keyboard: the virtual keyboard as a device of the running kernel, for the
// kernel tests (tests/kernel). Needs root (it opens /dev/uhid and vhci_hcd's sysfs files).
//
//   r36-kernel-keyboard uhid [--firmware HEX]    both HID interfaces as uhid devices
//   r36-kernel-keyboard usbip [--firmware HEX]   the whole USB device on a vhci_hcd port
//   r36-kernel-keyboard probe FILE...            the kernel's reading of report descriptors
//
// serve_keyboard.h lists the control lines it reads and the lines it prints.

#include <charconv>
#include <cstdio>
#include <memory>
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
    "usage: r36-kernel-keyboard uhid|usbip [--firmware HEX]\n"
    "       r36-kernel-keyboard probe FILE...\n";

int Usage() {
  std::fputs(USAGE, stderr);
  return 2;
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
  unsigned firmware = r36::VIRTUAL_R36_FIRMWARE;
  if (args.size() == 3 && args[1] == "--firmware") {
    const auto [end, error] = std::from_chars(args[2].data(), args[2].data() + args[2].size(), firmware, 16);
    if (error != std::errc() || end != args[2].data() + args[2].size() || firmware > 0xFFFF) return Usage();
  } else if (args.size() != 1) {
    return Usage();
  }
  r36::KernelKeyboard keyboard(static_cast<std::uint16_t>(firmware));
  std::unique_ptr<r36::KernelDriver> driver;
  if (args[0] == "uhid")
    driver = std::make_unique<r36::UhidKeyboard>(keyboard);
  else
    driver = std::make_unique<r36::UsbipKeyboard>(keyboard);
  return r36::ServeKeyboard(keyboard, *driver);
}
