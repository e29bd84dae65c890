/*
 * Runs "hid list" and "hid describe". List enumerates hidraw nodes through a HidrawController over
 * a PollHost and prints them with DescribeNodes or NodesJsonArray. For each node that
 * RecogniseUnconfigured matches, it adds a hint and the command that adds its ids. Describe reads
 * a descriptor file capped at MAX_DESCRIPTOR_FILE and parses it with ParseReportDescriptor. It
 * then prints each top-level collection's usage, report lengths and report ids.
 */
#include "cli/hid_command.h"

#include <filesystem>
#include <iostream>
#include <string>

#include "base/binary_file.h"
#include "cli/cli_output.h"
#include "cli/device_session.h"
#include "cli/json_writer.h"
#include "device/hid_report_descriptor.h"
#include "platform/linux/hidraw_controller.h"
#include "platform/linux/poll_host.h"

namespace r36::cli {

namespace {

// A report descriptor is at most 4 KiB on USB; the limit only keeps a wrong file out.
constexpr std::size_t MAX_DESCRIPTOR_FILE = 64 * 1024;

constexpr std::string_view HELP =
    "Usage: r36ctl hid list [--json]\n"
    "       r36ctl hid describe FILE [--json]\n"
    "\n"
    "list: every HID collection on this machine's hidraw nodes: node, ids, usage page and\n"
    "usage, report lengths and ids, and whether you may open the node (and how to fix it).\n"
    "\n"
    "describe: reads a HID report descriptor (the raw bytes, as in\n"
    "/sys/class/hidraw/hidrawN/device/report_descriptor) and prints each top-level\n"
    "application collection: usage page, usage, and per report type (input, output,\n"
    "feature) the report length in bytes with the report id byte, and the report ids.\n";

// An empty id list is written as an empty array.
void WriteIds(JsonWriter& json, std::string_view key, const std::vector<std::uint8_t>& ids) {
  json.Key(key).BeginArray();
  for (const std::uint8_t id : ids) json.Number(id);
  json.EndArray();
}

// Each collection becomes one object, in the order the parser returned them.
void PrintJson(const std::vector<HidCollectionCaps>& collections) {
  JsonWriter json;
  json.BeginObject().Key("collections").BeginArray();
  for (const HidCollectionCaps& caps : collections) {
    json.BeginObject().Key("usagePage").Number(caps.UsagePage).Key("usage").Number(caps.Usage);
    json.Key("inputLength").Number(caps.InputReportByteLength);
    json.Key("outputLength").Number(caps.OutputReportByteLength);
    json.Key("featureLength").Number(caps.FeatureReportByteLength);
    WriteIds(json, "inputIds", caps.InputReportIds);
    WriteIds(json, "outputIds", caps.OutputReportIds);
    WriteIds(json, "featureIds", caps.FeatureReportIds);
    json.EndObject();
  }
  std::cout << json.EndArray().EndObject().Text() << "\n";
}

}  // namespace

namespace {

int RunHidList(const CliContext& context, std::span<const std::string_view> args) {
  // args still holds "list" itself, so anything after it is unexpected, and args[1] names the
  // first extra word.
  if (args.size() != 1) return UsageError("hid list: unexpected argument '" + std::string(args[1]) + "'");
  PollHost host;
  const HidrawController controller(host);
  const std::vector<HidNodeInfo> nodes = controller.Nodes();
  // The loaded ids decide what RecogniseUnconfigured matches. Nodes it does not match get neither
  // a hint nor a JSON entry.
  const DeviceIdsRegistry ids = LoadCliDeviceIds(context);
  // The JSON array and the text hints are built in the same loop, so either output form can be
  // printed afterwards.
  JsonWriter unconfigured;
  unconfigured.BeginArray();
  std::string hints;
  for (const HidNodeInfo& node : nodes) {
    const auto recognised =
        RecogniseUnconfigured({node.Attributes.VendorId, node.Attributes.ProductId}, node.Collections, ids);
    if (!recognised) continue;
    hints += node.Node + ": " + UnconfiguredHint(*recognised) + "\n";
    unconfigured.BeginObject().Key("node").String(node.Node).Key("class").String(recognised->ClassName);
    unconfigured.Key("vendor").Number(recognised->Id.Vendor).Key("product").Number(recognised->Id.Product);
    unconfigured.Key("add").String(AddCommandFor(*recognised)).EndObject();
  }
  if (context.Json)
    std::cout << "{\"nodes\":" << NodesJsonArray(nodes) << ",\"unconfigured\":" << unconfigured.EndArray().Text()
              << "}\n";
  else
    std::cout << DescribeNodes(nodes, false) << hints;
  return EXIT_OK;
}

int RunHidDescribe(const CliContext& context, std::span<const std::string_view> args) {
  if (args.size() != 2) return UsageError("hid describe: expected one FILE (try 'r36ctl hid --help')");
  const std::filesystem::path path(args[1]);
  // The cap keeps an oversized file from being read whole. Read failures become usage errors.
  const auto bytes = ReadWholeFile(path, MAX_DESCRIPTOR_FILE);
  if (!bytes) return UsageError("hid describe: " + bytes.ErrorText());
  // An empty file is a usage error, not a descriptor with no collections.
  if (bytes.Value().empty()) return UsageError("hid describe: " + path.string() + " is empty");
  const auto collections = ParseReportDescriptor(bytes.Value());
  if (!collections) return UsageError("hid describe: " + path.string() + ": " + collections.ErrorText());
  if (context.Json) {
    PrintJson(collections.Value());
  } else if (collections.Value().empty()) {
    std::cout << "no top-level application collection\n";
  } else {
    for (const HidCollectionCaps& caps : collections.Value()) std::cout << DescribeCollection(caps) << "\n";
  }
  return EXIT_OK;
}

}  // namespace

int RunHidCommand(const CliContext& context, std::span<const std::string_view> args) {
  if (const auto answered = AnswerHelp(args, HELP)) return *answered;
  // Each subcommand receives args with its own name at index 0.
  if (args[0] == "list") return RunHidList(context, args);
  if (args[0] == "describe") return RunHidDescribe(context, args);
  return UsageError("hid: unknown command '" + std::string(args[0]) + "' (try 'r36ctl hid --help')");
}

}  // namespace r36::cli
