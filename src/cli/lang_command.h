#pragma once

#include <span>
#include <string_view>

#include "cli/cli_context.h"

namespace r36::cli {

// r36ctl lang ...: the language tables.
int RunLangCommand(const CliContext& context, std::span<const std::string_view> args);

}  // namespace r36::cli
