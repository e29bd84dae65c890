#pragma once
// Exit codes and messages shared by the r36ctl commands.

#include <algorithm>
#include <iostream>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace r36::cli {

inline constexpr int EXIT_OK = 0;
inline constexpr int EXIT_FAILED = 1;
inline constexpr int EXIT_USAGE = 2;

// Prints one line "r36ctl: <message>" to stderr and returns EXIT_USAGE.
inline int UsageError(std::string_view message) {
  std::cerr << "r36ctl: " << message << "\n";
  return EXIT_USAGE;
}

inline bool IsHelp(std::string_view word) { return word == "--help" || word == "-h"; }

// The common start of a command: without arguments its help goes to stderr (exit 2); with
// --help anywhere it goes to stdout (exit 0); otherwise the command goes on (nullopt).
inline std::optional<int> AnswerHelp(std::span<const std::string_view> args, std::string_view help) {
  if (args.empty()) {
    std::cerr << help;
    return EXIT_USAGE;
  }
  if (std::ranges::any_of(args, IsHelp)) {
    std::cout << help;
    return EXIT_OK;
  }
  return std::nullopt;
}

}  // namespace r36::cli
