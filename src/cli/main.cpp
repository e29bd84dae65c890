// r36ctl: the command-line tool over the r36plus core.

#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "base/system_helpers.h"
#include "cli/cli_output.h"
#include "cli/lang_command.h"

namespace {

constexpr std::string_view kHelp =
    "Usage: r36ctl <command> [arguments]\n"
    "\n"
    "Configures the R36 Plus keyboard and its files from the command line.\n"
    "\n"
    "Commands:\n"
    "  lang      language tables: print a text, list the languages\n"
    "\n"
    "Options:\n"
    "  --version  print the version\n"
    "  --help     print this help; every command takes --help too\n";

}  // namespace

int main(int argc, char** argv) {
  using namespace r36::cli;
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  if (args.empty()) {
    std::cerr << kHelp;
    return EXIT_USAGE;
  }
  const std::string_view command = args[0];
  const std::span<const std::string_view> rest(args.data() + 1, args.size() - 1);
  if (IsHelp(command)) {
    std::cout << kHelp;
    return EXIT_OK;
  }
  if (command == "--version") {
    std::cout << "r36ctl " << r36::GetFileVersionText() << "\n";
    return EXIT_OK;
  }
  if (command == "lang") return RunLangCommand(rest);
  return UsageError("unknown command '" + std::string(command) + "' (try 'r36ctl --help')");
}
