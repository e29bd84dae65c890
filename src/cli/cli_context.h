#pragma once
// What every r36ctl command works with: the configuration folder, the output form and
// the language of the texts it prints.

#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "device/device_ids.h"
#include "skin/key_names.h"
#include "text/languages.h"

namespace r36::cli {

struct CliContext {
  std::filesystem::path ConfigFolder;
  bool Json = false;
  // --virtual[=STATEFILE]: use the virtual keyboard; an empty path means the default file.
  std::optional<std::filesystem::path> VirtualState;
  // --virtual-firmware=VERSION: the virtual keyboard runs this firmware (kept in its state file).
  std::optional<std::uint16_t> VirtualFirmware;
  // --virtual-ids=VID:PID: the virtual keyboard presents itself under these ids.
  std::optional<UsbId> VirtualIds;
  std::unique_ptr<Languages> Texts;  // active while the context lives
  KeyNames Keys;

  CliContext() = default;
  ~CliContext();
  CliContext(const CliContext&) = delete;
  CliContext& operator=(const CliContext&) = delete;
};

// Takes the options every command understands out of args: --json, --config-dir DIR,
// --virtual[=STATEFILE], --virtual-firmware=VERSION (four hexadecimal digits) and
// --virtual-ids=VID:PID.
// Without --config-dir the program's configuration folder is used. Sets up the language
// the program would show.
Result<std::unique_ptr<CliContext>> MakeContext(std::vector<std::string_view>& args);

// Parses up to four hexadecimal digits, with or without "0x".
std::optional<std::uint16_t> ParseHexWord(std::string_view text);

// Parses a number from the command line within [min, max].
std::optional<int> ParseNumber(std::string_view text, int min, int max);

}  // namespace r36::cli
