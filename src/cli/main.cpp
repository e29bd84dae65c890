// r36ctl: the command-line tool over the r36plus core.

#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "base/system_helpers.h"
#include "cli/cli_context.h"
#include "cli/cli_output.h"
#include "cli/device_command.h"
#include "cli/files_command.h"
#include "cli/firmware_command.h"
#include "cli/hex_command.h"
#include "cli/hid_command.h"
#include "cli/ids_command.h"
#include "cli/key_command.h"
#include "cli/lang_command.h"
#include "cli/macro_command.h"
#include "cli/profile_command.h"
#include "cli/terminal_safe_output.h"

namespace {

// Printed to standard output for --help, and to standard error when no argument is given at all.
constexpr std::string_view HELP =
    "Usage: r36ctl <command> [arguments] [--config-dir DIR] [--json]\n"
    "\n"
    "Configures the R36 Plus keyboard and its files from the command line.\n"
    "\n"
    "Commands:\n"
    "  profile   the five profiles: list, show, export, import, reset, rename, link, ...\n"
    "  key       the functions of the macro keys P1-P4: show, assign\n"
    "  macro     the stored macros: list, show, new, export, import, rename, delete\n"
    "  files     check the stored files\n"
    "  lang      language tables: print a text, list the languages\n"
    "  firmware  the keyboard's firmware: check for an update, flash the built-in image or a file\n"
    "  hex       Intel HEX firmware files: records, address range, image sum\n"
    "  hid       HID diagnostics: list the HID collections, describe a report descriptor file\n"
    "  device    the USB ids the keyboard is known by: list, add, remove\n"
    "  devices, info, sync, apply, gmode, reset-profile, watch\n"
    "            the keyboard itself (see 'r36ctl info --help')\n"
    "\n"
    "Options:\n"
    "  --config-dir DIR  work on the files in DIR instead of the program's configuration folder\n"
    "  --virtual[=FILE]  use the virtual keyboard, its memory kept in FILE\n"
    "  --virtual-firmware=VERSION\n"
    "                    with --virtual: the virtual keyboard runs this firmware (e.g. 0010)\n"
    "  --virtual-ids=VID:PID\n"
    "                    with --virtual: the virtual keyboard presents itself under these USB ids\n"
    "  --json            print the same facts as JSON\n"
    "  --version         print the version\n"
    "  --help            print this help; every command takes --help too\n";

int Run(std::vector<std::string_view> args) {
  using namespace r36::cli;
  // With no arguments the help goes to standard error with the usage exit code; an explicit --help
  // goes to standard output as a success.
  if (args.empty()) {
    std::cerr << HELP;
    return EXIT_USAGE;
  }
  // --help and --version are recognised only as the first argument, and before the context is
  // made, so they need no configuration folder.
  if (IsHelp(args[0])) {
    std::cout << HELP;
    return EXIT_OK;
  }
  if (args[0] == "--version") {
    std::cout << "r36ctl " << r36::GetFileVersionText() << "\n";
    return EXIT_OK;
  }
  // The context is made from args before the command is read; a failure here is a usage error.
  auto context = MakeContext(args);
  if (!context) return UsageError(context.ErrorText());
  // args is tested again after the context is made: the command is then args[0] and everything
  // after it goes to the command's runner.
  if (args.empty()) return UsageError("missing command (try 'r36ctl --help')");
  const std::string_view command = args[0];
  // rest views the strings held by args, which lives until Run returns, so the runners may keep it
  // for their whole call.
  const std::span<const std::string_view> rest(args.data() + 1, args.size() - 1);
  const CliContext& ctx = *context.Value();
  if (command == "lang") return RunLangCommand(ctx, rest);
  if (command == "profile") return RunProfileCommand(ctx, rest);
  if (command == "key") return RunKeyCommand(ctx, rest);
  if (command == "macro") return RunMacroCommand(ctx, rest);
  if (command == "files") return RunFilesCommand(ctx, rest);
  // The keyboard commands (devices, info, sync, apply, ...) share one runner, which is given the
  // command name to tell them apart.
  if (IsDeviceCommand(command)) return RunDeviceCommand(ctx, command, rest);
  if (command == "hid") return RunHidCommand(ctx, rest);
  // The singular "device" names the list of USB ids and goes to the ids runner, not to the
  // keyboard runner above.
  if (command == "device") return RunIdsCommand(ctx, rest);
  if (command == "hex") return RunHexCommand(ctx, rest);
  if (command == "firmware") return RunFirmwareCommand(ctx, rest);
  // Any word not matched above, including an option such as --json given on its own, ends here.
  return UsageError("unknown command '" + std::string(command) + "' (try 'r36ctl --help')");
}

}  // namespace

// A failure no command foresaw (the working folder deleted, memory exhausted) still ends
// with a message and the exit code of a failed command, never an abort.
int main(int argc, char** argv) {
  // Made outside the try so that the messages written by the catch handlers are escaped too, and
  // what it still holds is written out when main ends.
  const r36::cli::TerminalSafeOutput safeOutput;
  try {
    // argv + 1 skips the program name; the views point into argv's strings, which live as long as
    // the process.
    return Run(std::vector<std::string_view>(argv + 1, argv + argc));
  } catch (const std::exception& error) {
    std::cerr << "r36ctl: " << error.what() << "\n";
  } catch (...) {
    std::cerr << "r36ctl: unexpected failure\n";
  }
  // Reached only after one of the handlers has printed its message.
  return r36::cli::EXIT_FAILED;
}
