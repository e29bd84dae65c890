/*
 * Builds, installs and removes the udev rule files that give logged-in users access to the
 * keyboard. UdevRuleLines writes a comment line naming the ids, a hidraw rule and a USB device
 * rule for the keyboard's ids, and a hidraw rule for each bootloader id. UdevRuleFile derives the
 * file name from the keyboard's ids alone, so installing and uninstalling reach the same file.
 * Both reload the rules with udevadm after changing the file.
 */
#include "cli/udev_rule_lines.h"

#include <cstdlib>
#include <iomanip>
#include <sstream>

#include "base/binary_file.h"

namespace r36::cli {

namespace {

// Four lowercase hex digits, zero-padded: 0x00ab gives "00ab", the form used in the rules and the
// file name.
std::string Hex4(std::uint16_t value) {
  std::ostringstream text;
  text << std::hex << std::setw(4) << std::setfill('0') << value;
  return text.str();
}

std::string HidrawLine(UsbId id) {
  return "SUBSYSTEM==\"hidraw\", ATTRS{idVendor}==\"" + Hex4(id.Vendor) + "\", ATTRS{idProduct}==\"" +
         Hex4(id.Product) + "\", TAG+=\"uaccess\"\n";
}

}  // namespace

std::string UdevRuleLines(const IdsLine& line) {
  std::string text = "# r36plus: " + FormatIdsLine(line) + "\n" + HidrawLine(line.Keyboard);
  // A firmware update asks the keyboard's USB device for string descriptors.
  text += "SUBSYSTEM==\"usb\", ENV{DEVTYPE}==\"usb_device\", ATTR{idVendor}==\"" + Hex4(line.Keyboard.Vendor) +
          "\", ATTR{idProduct}==\"" + Hex4(line.Keyboard.Product) + "\", TAG+=\"uaccess\"\n";
  // Each bootloader entry is a pair whose second member holds the USB ids matched here.
  for (const auto& bootloader : line.Bootloaders) text += HidrawLine(bootloader.second);
  return text;
}

std::filesystem::path UdevRuleFile(UsbId keyboard) {
  // For the ids 00ab:00cd, for example, the name is "69-r36plus-00ab-00cd.rules".
  return std::filesystem::path(UDEV_RULES_FOLDER) /
         ("69-r36plus-" + Hex4(keyboard.Vendor) + "-" + Hex4(keyboard.Product) + ".rules");
}

namespace {

// The rules apply to devices that arrive from now on; the trigger applies them to those
// plugged in already.
bool ReloadUdevRules() {
  return std::system(
             "udevadm control --reload && udevadm trigger --action=change --subsystem-match=hidraw "
             "--subsystem-match=usb") == 0;
}

}  // namespace

Status InstallUdevRules(const IdsLine& line) {
  const std::filesystem::path file = UdevRuleFile(line.Keyboard);
  // The file is written atomically, so udev never reads a half-written rule.
  if (Status written = WriteFileAtomic(file, UdevRuleLines(line)); !written) return written;
  std::error_code ec;
  // Mode 0644: the owner may write, everyone may read; an error while setting it is not returned.
  std::filesystem::permissions(file, std::filesystem::perms(0644), ec);
  // The file stays in place when the reload fails, and the message says so.
  if (!ReloadUdevRules()) return Error{"wrote " + file.string() + ", but udevadm could not reload the rules"};
  return {};
}

Result<bool> UninstallUdevRules(UsbId keyboard) {
  const std::filesystem::path file = UdevRuleFile(keyboard);
  std::error_code ec;
  // remove answers false when the file did not exist; no reload is run then, and false is passed
  // on to the caller.
  const bool removed = std::filesystem::remove(file, ec);
  if (ec) return Error{"cannot delete " + file.string() + ": " + ec.message()};
  if (removed && !ReloadUdevRules())
    return Error{"deleted " + file.string() + ", but udevadm could not reload the rules"};
  return removed;
}

}  // namespace r36::cli
