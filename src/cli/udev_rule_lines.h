#pragma once
// The udev rule lines that let the user at the seat open a keyboard added by its ids, and
// its bootloaders: exactly those ids, so that no other device is opened up.

#include <filesystem>
#include <string>

#include "drivers/ids_files.h"

namespace r36::cli {

inline constexpr std::string_view UDEV_RULES_FOLDER = "/etc/udev/rules.d";

std::string UdevRuleLines(const IdsLine& line);

// /etc/udev/rules.d/69-r36plus-VVVV-PPPP.rules: before systemd's 70-uaccess.rules, which
// turns the tag into the seat user's access.
std::filesystem::path UdevRuleFile(UsbId keyboard);

// Writes the rule file and has udev read it and apply it to the devices there now.
Status InstallUdevRules(const IdsLine& line);

// Deletes the keyboard's rule file, if there is one, and has udev apply the rules without it.
// True when a file was deleted.
Result<bool> UninstallUdevRules(UsbId keyboard);

}  // namespace r36::cli
