#pragma once

#include <span>
#include <string_view>

namespace r36::cli {

// r36ctl lang ...: the language tables.
int RunLangCommand(std::span<const std::string_view> args);

}  // namespace r36::cli
