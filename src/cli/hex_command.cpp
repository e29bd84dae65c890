/*
 * Runs "hex info". It reads a HEX file's lines and loads them into a FlashImageState with
 * LoadFirmware, as a firmware update would. Only after a successful load does it summarise the
 * same lines and print counts, the data address range and the image sum. When the file name parses
 * as an R36 release name, the version and sum from the name are shown too, and the sum is compared
 * with the image's. Read and load errors go to stderr with EXIT_USAGE.
 */
#include "cli/hex_command.h"

#include <cstdio>
#include <iostream>
#include <optional>
#include <string>

#include "cli/cli_output.h"
#include "cli/json_writer.h"
#include "drivers/r36/r36_firmware_file_name.h"
#include "firmware/firmware_loader.h"
#include "firmware/intel_hex.h"

namespace r36::cli {

namespace {

constexpr std::string_view HELP =
    "Usage: r36ctl hex info FILE [--json]\n"
    "\n"
    "Loads an Intel HEX firmware file into a 64 KiB image the way a firmware update does and\n"
    "shows its records, data bytes, address range and image sum. For a file named like an\n"
    "R36 firmware release (Q-Lumen-QLR36Plus-KV207QX-...-VVVV-SSSS.hex) it also shows the\n"
    "version and sum the name gives and whether the sum matches the image. Exit status 2\n"
    "when the file cannot be loaded.\n";

struct HexSummary {
  int Records = 0;
  int DataRecords = 0;
  std::size_t DataBytes = 0;
  // This stays empty until a data record that holds bytes is seen.
  std::optional<std::pair<unsigned, unsigned>> Range;  // first and last address holding data
};

// Counts the records of lines that have already loaded without error.
HexSummary Summarize(const std::vector<std::string>& lines) {
  HexSummary summary;
  std::string what;
  for (const auto& line : lines) {
    const auto record = DecodeHexRecord(line, what);
    // A line that fails to decode is skipped without a message.
    if (!record) continue;
    ++summary.Records;
    if (record->Type != HEX_RECORD_DATA) continue;
    ++summary.DataRecords;
    summary.DataBytes += record->Data.size();
    // Empty data records add to the counts but not to the range.
    if (record->Data.empty()) continue;
    const unsigned first = record->Address;
    // A record at 0x0100 with 16 bytes covers 0x0100 to 0x010F.
    const unsigned last = first + static_cast<unsigned>(record->Data.size()) - 1;
    if (!summary.Range) summary.Range.emplace(first, last);
    summary.Range->first = std::min(summary.Range->first, first);
    summary.Range->second = std::max(summary.Range->second, last);
  }
  return summary;
}

std::string Hex4(unsigned value) {
  char text[8];
  // The value is masked to 16 bits and printed as four upper-case hex digits, so 0x1A2B3 shows as
  // 0xA2B3. Eight bytes hold "0x", four digits and the terminator.
  std::snprintf(text, sizeof text, "0x%04X", value & 0xFFFFu);
  return text;
}

int FileError(const HexError& error) {
  std::cerr << "r36ctl: Firmware file error! ";
  // Line zero means the error is not tied to a line, as with a failed read.
  if (error.Line > 0) std::cerr << "line " << error.Line << ": ";
  std::cerr << error.What << "\n";
  return EXIT_USAGE;
}

struct NameFacts {
  // Below zero means the name gave no value. A negative Sum is printed as none.
  int Version = -1;
  int Sum = -1;
};

void PrintText(const std::string& file, const HexSummary& summary, std::uint16_t imageSum,
               const std::optional<NameFacts>& name) {
  std::cout << "File: " << file << "\n"
            << "Records: " << summary.Records << " (" << summary.DataRecords << " data)\n"
            << "Data bytes: " << summary.DataBytes << "\n"
            << "Address range: "
            << (summary.Range ? Hex4(summary.Range->first) + "-" + Hex4(summary.Range->second) : "none") << "\n"
            << "Image sum: " << Hex4(imageSum) << "\n";
  if (!name) return;
  std::cout << "Name version: " << Hex4(static_cast<unsigned>(name->Version)) << "\n";
  if (name->Sum < 0)
    std::cout << "Name sum: none\n";
  else
    std::cout << "Name sum: " << Hex4(static_cast<unsigned>(name->Sum))
              << (name->Sum == imageSum ? " (matches)" : " (does not match)") << "\n";
}

void PrintJson(const std::string& file, const HexSummary& summary, std::uint16_t imageSum,
               const std::optional<NameFacts>& name) {
  JsonWriter json;
  json.BeginObject().Key("file").String(file).Key("records").Number(summary.Records);
  json.Key("dataRecords")
      .Number(summary.DataRecords)
      .Key("dataBytes")
      .Number(static_cast<std::int64_t>(summary.DataBytes));
  json.Key("addressRange");
  if (summary.Range)
    json.BeginObject().Key("first").Number(summary.Range->first).Key("last").Number(summary.Range->second).EndObject();
  else
    json.Null();
  json.Key("imageSum").Number(imageSum);
  if (name) {
    json.Key("nameVersion").Number(name->Version).Key("nameSum");
    if (name->Sum < 0)
      json.Null();
    else
      json.Number(name->Sum);
    // With no sum in the name, -1 never equals a 16-bit image sum, so sumMatches is false.
    json.Key("sumMatches").Bool(name->Sum == imageSum);
  }
  std::cout << json.EndObject().Text() << "\n";
}

}  // namespace

int RunHexCommand(const CliContext& context, std::span<const std::string_view> args) {
  if (const auto answered = AnswerHelp(args, HELP)) return *answered;
  if (args[0] != "info")
    return UsageError("hex: unknown command '" + std::string(args[0]) + "' (try 'r36ctl hex --help')");
  if (args.size() != 2) return UsageError("hex info: give exactly one FILE");
  const std::string file(args[1]);

  // The lines are read here so that they can be summarised; loading them follows the same
  // rules as loading the file by name.
  FlashImageState state;
  const auto lines = ReadHexFileLines(file);
  if (!lines) return FileError(HexError{0, lines.ErrorText()});
  // A true result from LoadFirmware means failure, and state.LastError then holds the details.
  // Passing the lines already read makes it load those lines instead of reading the file again.
  if (LoadFirmware(state, file, &lines.Value())) return FileError(state.LastError);

  std::optional<NameFacts> name;
  NameFacts facts;
  // Only the file-name part is parsed; any folders in the path are ignored.
  if (ParseR36FirmwareFileName(std::filesystem::path(file).filename().string(), facts.Version, facts.Sum)) name = facts;
  const HexSummary summary = Summarize(lines.Value());
  if (context.Json)
    PrintJson(file, summary, state.FlashImageSum, name);
  else
    PrintText(file, summary, state.FlashImageSum, name);
  return EXIT_OK;
}

}  // namespace r36::cli
