#pragma once
// r36ctl firmware: what the connected keyboard runs against the built-in firmware, and
// flashing the built-in image or a HEX file through the keyboard's bootloader.

#include <span>
#include <string_view>

#include "cli/cli_context.h"

namespace r36::cli {

int RunFirmwareCommand(const CliContext& context, std::span<const std::string_view> args);

}  // namespace r36::cli
