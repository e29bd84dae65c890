#pragma once
// Exit codes and messages shared by the r36ctl commands.

#include <iostream>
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

}  // namespace r36::cli
