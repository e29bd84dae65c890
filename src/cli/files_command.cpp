/*
 * Runs the read-only "files check" subcommand. It checks the arguments, runs CheckStoredFiles on
 * the configuration folder taken from the context, and prints one entry per stored file, either as
 * a JSON object or as a text column. Only damaged files affect the exit status; a missing file
 * still gives EXIT_OK.
 */
#include "cli/files_command.h"

#include <algorithm>
#include <iostream>

#include "app/stored_files_check.h"
#include "cli/cli_output.h"
#include "cli/json_writer.h"

namespace r36::cli {

namespace {

constexpr std::string_view HELP =
    "Usage: r36ctl files check [--config-dir DIR] [--json]\n"
    "\n"
    "Checks every file kept in the configuration folder (size, checksum, limits) and reports\n"
    "each one as valid, missing or damaged. Nothing is changed. Exit status 1 when a file is\n"
    "damaged.\n";

}  // namespace

int RunFilesCommand(const CliContext& context, std::span<const std::string_view> args) {
  if (const auto answered = AnswerHelp(args, HELP)) return *answered;
  // Only the single word "check" is accepted. Extra words such as "check now" also land here, and
  // the message then names args[0] ("check") as the unknown command.
  if (args.size() != 1 || args[0] != "check")
    return UsageError("files: unknown command '" + std::string(args[0]) + "' (try 'r36ctl files --help')");
  const auto checks = CheckStoredFiles(context.ConfigFolder);
  // The result is worked out once, before either output form, so JSON and text runs end with the
  // same exit status.
  const bool damaged = std::ranges::any_of(checks, [](const auto& c) { return c.State == StoredFileState::DAMAGED; });
  if (context.Json) {
    JsonWriter json;
    json.BeginObject().Key("folder").String(context.ConfigFolder.string()).Key("files").BeginArray();
    for (const auto& check : checks) {
      json.BeginObject().Key("name").String(check.Name).Key("state").String(StoredFileStateName(check.State));
      if (!check.Detail.empty()) json.Key("detail").String(check.Detail);
      json.EndObject();
    }
    std::cout << json.EndArray().EndObject().Text() << "\n";
  } else {
    std::cout << "Configuration folder: " << context.ConfigFolder.string() << "\n";
    for (const auto& check : checks) {
      std::string state = StoredFileStateName(check.State);
      // Pads or cuts the state name to nine characters so the file names line up. For example,
      // "valid" gets four trailing spaces.
      state.resize(9, ' ');
      std::cout << "  " << state << check.Name << (check.Detail.empty() ? "" : ": " + check.Detail) << "\n";
    }
  }
  return damaged ? EXIT_FAILED : EXIT_OK;
}

}  // namespace r36::cli
