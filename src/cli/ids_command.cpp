/*
 * Implements the r36ctl device subcommands that list, add and remove the USB ids a keyboard is
 * known by. RunIdsCommand dispatches on the first argument to List, Add or Remove. Add turns its
 * arguments into an IdsLine and checks it against the registry from LoadCliDeviceIds. It then
 * appends the line to the user's or the system ids file and, with --install, installs udev rules.
 * Remove rewrites the chosen ids file without the keyboard's lines and, with --install, uninstalls
 * its rule file. Both --install paths check for an effective user id of root before they touch any
 * file.
 */
#include "cli/ids_command.h"

#include <unistd.h>
#include <iostream>

#include "base/binary_file.h"
#include "base/private_folder.h"
#include "cli/cli_output.h"
#include "cli/device_session.h"
#include "cli/json_writer.h"
#include "cli/udev_rule_lines.h"
#include "drivers/device_classes.h"

namespace r36::cli {

namespace {

constexpr std::string_view HELP =
    "Usage: r36ctl device list [--json]\n"
    "       r36ctl device add VID:PID [--bootloader VARIANT=VID:PID ...] [--class NAME] [--install]\n"
    "       r36ctl device remove VID:PID [--install]\n"
    "\n"
    "The USB ids the keyboard is known by: the build's, then those of the ids files in the\n"
    "package's data folder, /etc/r36plus/ and the configuration folder (device-ids.conf).\n"
    "\n"
    "list:   every keyboard's ids, its device class and where the ids come from.\n"
    "add:    adds a keyboard's ids (hexadecimal) to the configuration folder's file, with the\n"
    "        ids of its bootloader variants 2, 3 or 4 where they have their own; prints the udev\n"
    "        rule lines that let the user at the seat open it. --install (as root) adds the ids\n"
    "        to /etc/r36plus/ for every user instead, writes the rule lines to\n"
    "        /etc/udev/rules.d/69-r36plus-VVVV-PPPP.rules and has udev apply them.\n"
    "remove: takes a keyboard's ids out of the configuration folder's file; --install (as root)\n"
    "        takes them out of /etc/r36plus/ instead and deletes their udev rule file.\n";

// The ids file in the configuration folder; Add and Remove use it unless --install picks
// SYSTEM_IDS_FOLDER instead.
std::filesystem::path UserIdsFile(const CliContext& context) { return context.ConfigFolder / IDS_FILE_NAME; }

// The user's ids file, empty when there is none yet. A file that cannot be read is an
// error, so that adding or removing a line never replaces what it holds.
Result<std::string> ReadText(const std::filesystem::path& file) {
  std::error_code ec;
  // The error_code form of exists does not throw. If the check itself fails, ec is set and the
  // code falls through to ReadWholeFile, whose error is returned. A failed check is therefore
  // never taken as an absent, empty file.
  if (!std::filesystem::exists(file, ec) && !ec) return std::string();
  const auto bytes = ReadWholeFile(file, MAX_IDS_FILE_SIZE);
  if (!bytes) return Error{bytes.ErrorText()};
  // The bytes are copied into the string unchanged; no decoding happens here.
  return std::string(bytes.Value().begin(), bytes.Value().end());
}

int List(const CliContext& context) {
  // The same merged registry that Add checks against; each entry carries its class name, its ids
  // and the source it came from.
  const DeviceIdsRegistry ids = LoadCliDeviceIds(context);
  JsonWriter json;
  // The JSON document is built even in text mode but printed only with --json. The outer object
  // and array open before the loop, so each keyboard becomes one array element.
  json.BeginObject().Key("keyboards").BeginArray();
  for (const KnownKeyboard& keyboard : ids.Keyboards()) {
    if (context.Json) {
      json.BeginObject().Key("class").String(keyboard.ClassName);
      json.Key("vendor").Number(keyboard.Keyboard.Vendor).Key("product").Number(keyboard.Keyboard.Product);
      json.Key("source").String(keyboard.Source).EndObject();
    } else {
      // Text mode prints one line per keyboard: class, ids as UsbIdText formats them, and source,
      // separated by two spaces.
      std::cout << keyboard.ClassName << "  " << UsbIdText(keyboard.Keyboard) << "  " << keyboard.Source << "\n";
    }
  }
  if (context.Json) std::cout << json.EndArray().EndObject().Text() << "\n";
  return EXIT_OK;
}

// args[0] is the word add itself, so the loop starts at 1. The class defaults to the first
// DeviceClasses entry. Each --bootloader value is appended to text with a leading space, so 'add
// 1234:5678 --bootloader 2=1234:9999' gives ParseIdsLine 'CLASS 1234:5678 2=1234:9999'. VID:PID
// must come before any --bootloader: otherwise text is already non-empty and the VID:PID is
// rejected as unexpected. The install flag comes back through the out parameter.
Result<IdsLine> ReadAddArguments(std::span<const std::string_view> args, bool& install) {
  IdsLine line;
  line.ClassName = std::string(DeviceClasses().front().Name);
  std::string text;
  for (std::size_t i = 1; i < args.size(); ++i) {
    if (args[i] == "--install") {
      install = true;
    } else if ((args[i] == "--bootloader" || args[i] == "--class") && i + 1 < args.size()) {
      if (args[i] == "--class")
        line.ClassName = std::string(args[++i]);
      else
        text += " " + std::string(args[++i]);
    } else if (args[i].starts_with("-")) {
      return Error{"device add: unknown option '" + std::string(args[i]) + "' (try 'r36ctl device --help')"};
    } else if (text.empty()) {
      text = std::string(args[i]);
    } else {
      return Error{"device add: unexpected argument '" + std::string(args[i]) + "'"};
    }
  }
  if (text.empty()) return Error{"device add: expected the keyboard's VID:PID"};
  // RemoveLines reads file lines with the same parser, so the command line is checked the way a
  // file line is.
  auto parsed = ParseIdsLine(line.ClassName + " " + text);
  if (!parsed) return Error{"device add: " + parsed.ErrorText()};
  // A successful parse can still hold no line; that case is reported as a missing VID:PID.
  if (!parsed.Value()) return Error{"device add: expected the keyboard's VID:PID"};
  return *parsed.Value();
}

// Creates the file's folder with CreatePrivateFolder, then reads the whole old text and rewrites
// it atomically rather than opening the file for append. A missing final newline is added first,
// so 'a 1:2' becomes 'a 1:2\n', then the new line and '\n'; the new line never joins the last old
// one.
Status AppendLine(const std::filesystem::path& file, const IdsLine& line) {
  if (Status folder = CreatePrivateFolder(file.parent_path()); !folder) return folder;
  auto read = ReadText(file);
  if (!read) return Error{read.ErrorText()};
  std::string text = std::move(read).Value();
  if (!text.empty() && text.back() != '\n') text += '\n';
  return WriteFileAtomic(file, text + FormatIdsLine(line) + "\n");
}

// Arguments and root are checked before any file is touched. ids.Add runs before the write, so
// whatever the registry refuses never reaches the file.
int Add(const CliContext& context, std::span<const std::string_view> args) {
  bool install = false;
  const auto line = ReadAddArguments(args, install);
  if (!line) return UsageError(line.ErrorText());
  // Root is needed only for --install; a plain add writes into the user's own configuration
  // folder.
  if (install && ::geteuid() != 0) return UsageError("device add: --install needs root (sudo r36ctl device add ...)");
  const std::filesystem::path file =
      install ? std::filesystem::path(SYSTEM_IDS_FOLDER) / IDS_FILE_NAME : UserIdsFile(context);
  DeviceIdsRegistry ids = LoadCliDeviceIds(context);
  if (Status added = ids.Add(line.Value(), file.string()); !added)
    return UsageError("device add: " + added.ErrorText());
  // A failed write exits with EXIT_FAILED, unlike the argument and registry errors above, which go
  // through UsageError.
  if (Status written = AppendLine(file, line.Value()); !written) {
    std::cerr << "r36ctl: device add: " << written.ErrorText() << "\n";
    return EXIT_FAILED;
  }
  std::cout << "Added " << FormatIdsLine(line.Value()) << " to " << file.string() << ".\n";
  if (install) {
    // The ids line is written before the rules, so a rule failure leaves the system ids file
    // already updated.
    if (Status installed = InstallUdevRules(line.Value()); !installed) {
      std::cerr << "r36ctl: device add: " << installed.ErrorText() << "\n";
      return EXIT_FAILED;
    }
    std::cout << "Wrote " << UdevRuleFile(line.Value().Keyboard).string() << "; udev applies it now.\n";
    return EXIT_OK;
  }
  // Without --install nothing outside the user's folder changes; the rule lines are printed for
  // the user to install by hand.
  std::cout << "\nWithout root the keyboard's nodes open only with these udev rule lines (as root: add\n"
               "--install to this command, or put them in "
            << UdevRuleFile(line.Value().Keyboard).string() << " and run 'udevadm control --reload'):\n\n"
            << UdevRuleLines(line.Value());
  return EXIT_OK;
}

// Takes the keyboard's lines out of the file; false when it had none.
Result<bool> RemoveLines(const std::filesystem::path& file, UsbId id) {
  const auto read = ReadText(file);
  if (!read) return Error{read.ErrorText()};
  const std::string& text = read.Value();
  std::string kept;
  bool removed = false;
  std::size_t at = 0;
  while (at < text.size()) {
    // find returns npos on a last line without a newline; min clamps it to the text size, so
    // substr takes the rest.
    const std::size_t end = std::min(text.find('\n', at), text.size());
    const std::string_view lineText = std::string_view(text).substr(at, end - at);
    const auto line = ParseIdsLine(lineText);
    if (line && line.Value() && line.Value()->Keyboard == id)
      removed = true;
    else
      kept += std::string(lineText) + "\n";
    // end + 1 steps past the newline; after the last line it reaches or passes the size and ends
    // the loop.
    at = end + 1;
  }
  if (!removed) return false;
  if (Status written = WriteFileAtomic(file, kept); !written) return Error{written.ErrorText()};
  return true;
}

// Explains why nothing was removed. It looks the id up in the merged registry and names its
// source, built in or another file, and otherwise reports the id as not known. Every path returns
// a usage error.
int NotRemoved(const CliContext& context, UsbId id, const std::filesystem::path& file) {
  const DeviceIdsRegistry ids = LoadCliDeviceIds(context);
  for (const KnownKeyboard& keyboard : ids.Keyboards())
    if (keyboard.Keyboard == id)
      return UsageError("device remove: " + UsbIdText(id) + " is not in " + file.string() + " but " +
                        (keyboard.Source == "built in" ? "built in" : "in " + keyboard.Source));
  return UsageError("device remove: " + UsbIdText(id) + " is not known");
}

int Remove(const CliContext& context, std::span<const std::string_view> args) {
  // Only 'remove VID:PID' or 'remove VID:PID --install' is accepted; --install counts only as the
  // third argument.
  const bool install = args.size() == 3 && args[2] == "--install";
  if (args.size() != 2 && !install) return UsageError("device remove: expected one VID:PID and at most --install");
  const std::optional<UsbId> id = ParseUsbId(args[1]);
  if (!id) return UsageError("device remove: '" + std::string(args[1]) + "' is not VID:PID in hexadecimal");
  if (install && ::geteuid() != 0)
    return UsageError("device remove: --install needs root (sudo r36ctl device remove ...)");
  const std::filesystem::path file =
      install ? std::filesystem::path(SYSTEM_IDS_FOLDER) / IDS_FILE_NAME : UserIdsFile(context);
  const auto removed = RemoveLines(file, *id);
  if (!removed) {
    std::cerr << "r36ctl: device remove: " << removed.ErrorText() << "\n";
    return EXIT_FAILED;
  }
  // Starts as a successful false, so the checks below work the same whether or not
  // UninstallUdevRules ran.
  Result<bool> ruleRemoved = false;
  if (install) ruleRemoved = UninstallUdevRules(*id);
  if (!ruleRemoved) {
    std::cerr << "r36ctl: device remove: " << ruleRemoved.ErrorText() << "\n";
    return EXIT_FAILED;
  }
  // It is an error only when neither an ids line nor a rule file was removed; either one alone
  // counts as success.
  if (!removed.Value() && !ruleRemoved.Value()) return NotRemoved(context, *id, file);
  if (removed.Value()) std::cout << "Removed " << UsbIdText(*id) << " from " << file.string() << ".\n";
  if (ruleRemoved.Value())
    std::cout << "Deleted " << UdevRuleFile(*id).string() << "; udev applies the rules without it.\n";
  return EXIT_OK;
}

}  // namespace

// Dispatches on args[0]. list takes no further argument; add and remove get the whole span with
// their own name at args[0].
int RunIdsCommand(const CliContext& context, std::span<const std::string_view> args) {
  if (const auto answered = AnswerHelp(args, HELP)) return *answered;
  if (args[0] == "list") {
    if (args.size() != 1) return UsageError("device list: unexpected argument '" + std::string(args[1]) + "'");
    return List(context);
  }
  if (args[0] == "add") return Add(context, args);
  if (args[0] == "remove") return Remove(context, args);
  return UsageError("device: unknown command '" + std::string(args[0]) + "' (try 'r36ctl device --help')");
}

}  // namespace r36::cli
