#pragma once

#include <span>
#include <string_view>

#include "cli/cli_context.h"

namespace r36::cli {

// r36ctl device list | add VID:PID [--bootloader VARIANT=VID:PID ...] [--install] | remove VID:PID:
// the USB ids the keyboard is known by, kept in the user's ids file.
int RunIdsCommand(const CliContext& context, std::span<const std::string_view> args);

}  // namespace r36::cli
