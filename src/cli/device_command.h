#pragma once

#include <span>
#include <string_view>

#include "cli/cli_context.h"

namespace r36::cli {

// r36ctl devices | info | sync | apply | gmode | reset-profile | watch: the keyboard itself.
int RunDeviceCommand(const CliContext& context, std::string_view command, std::span<const std::string_view> args);

bool IsDeviceCommand(std::string_view command);

// r36ctl profile active N: writes profile `index` (0-4) to the keyboard and makes it the
// active one; refused when no keyboard is there.
int MakeProfileActive(const CliContext& context, int index);

}  // namespace r36::cli
