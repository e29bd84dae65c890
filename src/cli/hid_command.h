#pragma once

#include <span>
#include <string_view>

#include "cli/cli_context.h"

namespace r36::cli {

// r36ctl hid list | describe FILE: the HID collections of this machine, or of a report
// descriptor file. `args` is what follows "hid" on the command line.
int RunHidCommand(const CliContext& context, std::span<const std::string_view> args);

}  // namespace r36::cli
