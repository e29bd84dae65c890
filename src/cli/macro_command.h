#pragma once

#include <span>
#include <string_view>

#include "cli/cli_context.h"

namespace r36::cli {

// r36ctl macro ...: the macro store "macro.kiv" and ".macro" files.
int RunMacroCommand(const CliContext& context, std::span<const std::string_view> args);

}  // namespace r36::cli
