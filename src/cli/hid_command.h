#pragma once

#include <span>
#include <string_view>

#include "cli/cli_context.h"

namespace r36::cli {

// r36ctl hid describe FILE: the top-level application collections of a HID report
// descriptor file. `args` is what follows "hid" on the command line.
int RunHidDescribe(const CliContext& context, std::span<const std::string_view> args);

}  // namespace r36::cli
