#include "tray/start_arguments.h"

namespace r36 {

const std::string_view START_USAGE =
    "Usage: r36plus [Hide] [Demo] [Beta] [Destroy [DestroyDelete]] [--virtual[=FILE]]\n"
    "               [--virtual-control=PIPE] [--virtual-light=FILE] [--virtual-ids=VID:PID]\n"
    "\n"
    "Configures the R36 Plus keyboard from the tray. A second start shows the running\n"
    "program's window.\n"
    "\n"
    "Start words:\n"
    "  Hide            start in the tray without showing the window\n"
    "  Demo            demonstration mode: every device object works without the keyboard\n"
    "  Beta            the beta update channel (no effect here: updates come with the package)\n"
    "  Destroy         end the running r36plus\n"
    "  DestroyDelete   with Destroy: also delete its configuration\n"
    "\n"
    "Options:\n"
    "  --virtual[=FILE]      use the virtual keyboard instead of the keyboards on this\n"
    "                        machine, its memory kept in FILE (default: virtual-keyboard.bin\n"
    "                        in the configuration folder)\n"
    "  --virtual-state=FILE  the same as --virtual=FILE\n"
    "  --virtual-control=PIPE\n"
    "                        with the virtual keyboard: read commands from the named pipe\n"
    "  --virtual-light=FILE  with the virtual keyboard: add a light test device that writes\n"
    "                        the frames it receives to FILE, one line each\n"
    "  --virtual-ids=VID:PID with the virtual keyboard: it presents itself under these USB ids\n"
    "  --version             print the version\n"
    "  --help                print this help\n";

namespace {

// The value of "--name=VALUE" when arg is that option, else nullptr.
const char* OptionValue(const std::string& arg, std::string_view name) {
  if (arg.size() <= name.size() || !arg.starts_with(name) || arg[name.size()] != '=') return nullptr;
  return arg.c_str() + name.size() + 1;
}

StartArguments Refused(std::string error) {
  StartArguments refused;
  refused.What = StartArguments::Action::USAGE_ERROR;
  refused.Error = std::move(error);
  return refused;
}

}  // namespace

StartArguments ReadStartArguments(const std::vector<std::string>& args) {
  StartArguments start;
  for (const std::string& arg : args) {
    if (arg == "--help" || arg == "-h") {
      start.What = StartArguments::Action::HELP;
      return start;
    }
    if (arg == "--version") {
      start.What = StartArguments::Action::VERSION;
      return start;
    }
    if (!arg.starts_with('-')) {
      start.Words.push_back(arg);
      continue;
    }
    const char* state = OptionValue(arg, "--virtual");
    if (state == nullptr) state = OptionValue(arg, "--virtual-state");
    const char* control = OptionValue(arg, "--virtual-control");
    const char* light = OptionValue(arg, "--virtual-light");
    const char* ids = OptionValue(arg, "--virtual-ids");
    if ((state != nullptr && *state == '\0') || (control != nullptr && *control == '\0') ||
        (light != nullptr && *light == '\0'))
      return Refused(arg + " needs a file");
    if (arg == "--virtual") {
      start.Virtual = true;
    } else if (state != nullptr) {
      start.Virtual = true;
      start.VirtualState = state;
    } else if (control != nullptr) {
      start.Virtual = true;
      start.VirtualControl = control;
    } else if (light != nullptr) {
      start.Virtual = true;
      start.VirtualLight = light;
    } else if (ids != nullptr) {
      start.Virtual = true;
      start.VirtualIds = ParseUsbId(ids);
      if (!start.VirtualIds) return Refused(arg + ": expected VID:PID in hexadecimal, e.g. 3151:4011");
    } else {
      return Refused("unknown option '" + arg + "'");
    }
  }
  return start;
}

}  // namespace r36
