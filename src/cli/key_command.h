#pragma once

#include <span>
#include <string_view>

#include "cli/cli_context.h"

namespace r36::cli {

// r36ctl key ...: what the four macro keys do in a profile.
int RunKeyCommand(const CliContext& context, std::span<const std::string_view> args);

}  // namespace r36::cli
