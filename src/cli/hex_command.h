#pragma once

#include <span>
#include <string_view>

#include "cli/cli_context.h"

namespace r36::cli {

// r36ctl hex info FILE: what a firmware HEX file holds and whether its name's sum matches.
int RunHexCommand(const CliContext& context, std::span<const std::string_view> args);

}  // namespace r36::cli
