/*
 * Runs the r36ctl commands that talk to the keyboard. RunDeviceCommand answers --help, rejects
 * stray arguments, opens a DeviceSession on the virtual or the hidraw keyboard and hands it to one
 * command. Each command connects, does its work and ends through Finish, which saves the virtual
 * keyboard's state and can still turn the exit into a usage error. Watch instead installs
 * callbacks on the session and runs its event loop until a signal or a "quit" line sets g_stop.
 */
#include "cli/device_command.h"

#include <unistd.h>
#include <csignal>
#include <iostream>

#include "base/text_helpers.h"
#include "base/utf.h"
#include "base/waits.h"
#include "cli/cli_output.h"
#include "cli/cli_storage.h"
#include "cli/device_session.h"
#include "cli/json_writer.h"
#include "device/default_assignments.h"
#include "device/usb_ids.h"
#include "macro/key_labels.h"
#include "platform/sim/virtual_keyboard_input.h"

namespace r36::cli {

namespace {

constexpr std::string_view HELP =
    "Usage: r36ctl [--virtual[=STATEFILE]] <command> [--config-dir DIR] [--json]\n"
    "\n"
    "Commands that talk to the keyboard:\n"
    "  devices                  the keyboards found: ids, firmware version, usable, bootloader\n"
    "  info                     firmware, active profile, G mode and key labels as read from the keyboard\n"
    "  sync                     connect as the program does: read back, adopt, rewrite when repaired\n"
    "  apply [--profile N]      write profile N (default: the active one) to the keyboard and make it active\n"
    "  gmode on|off             lock or free the Windows key (current profile), written at once\n"
    "  reset-profile            give the current profile the keyboard's factory settings\n"
    "  watch                    print what the keyboard reports by itself until Ctrl-C; with --virtual,\n"
    "                           lines on standard input make the virtual keyboard report:\n"
    "                           'key CODE' (a program-executed key, CODE 0-255), 'gmode on|off',\n"
    "                           'data' (its data changed), 'unplug', 'plug', 'quit'\n"
    "\n"
    "--virtual uses the virtual keyboard, whose memory is kept in STATEFILE (default:\n"
    "virtual-keyboard.bin in the configuration folder). Without it r36ctl uses the keyboards on\n"
    "this machine's hidraw nodes ('r36ctl hid list' shows them and whether you may open them).\n";

// Set by the signal handler or by a "quit" line, and checked by Watch's loops after each round of
// events; nothing sets it back to 0.
volatile std::sig_atomic_t g_stop = 0;

void OnSignal(int) { g_stop = 1; }

int Fail(std::string_view message) { return UsageError(message); }

// Negative versions read "none" and 0 reads "bootloader", matching how Devices treats firmware 0;
// anything else goes through VersionText, so -1 gives "none".
std::string FirmwareText(int version) {
  if (version < 0) return "none";
  if (version == 0) return "bootloader";
  return Utf16ToUtf8(VersionText(static_cast<std::uint16_t>(version)));
}

// A failed save of the virtual keyboard's state replaces rc with exit 2; otherwise rc passes
// through unchanged.
int Finish(DeviceSession& session, int rc) {
  const Status saved = session.Close();
  if (!saved.Ok()) return Fail(saved.ErrorText());
  return rc;
}

// Lists one label per button of the given profile, numbered P1 upwards in text. With JSON the
// caller must already have an object open, since this adds a "keys" array to it.
void PrintLabels(const CliContext& context, TClassDeviceR36& keyboard, int profile, JsonWriter* json) {
  const ProfileData& data = *keyboard.Profiles().Profile(profile);
  if (json) json->Key("keys").BeginArray();
  for (int b = 0; b < MACRO_BUTTON_COUNT; ++b) {
    const std::u16string label = ButtonLabel(data, b, context.Keys);
    if (json)
      json->String(label);
    else
      std::cout << "  P" << b + 1 << "  " << Utf16ToUtf8(label) << "\n";
  }
  if (json) json->EndArray();
}

// Keyboards (or their bootloaders) that are there but may not be opened by this user.
void PrintInaccessibleKeyboards(DeviceSession& session) {
  // Only hidraw sessions have nodes, so with --virtual this prints nothing; a nonzero OpenErrno
  // marks a node that failed to open.
  for (const auto& node : session.Nodes()) {
    const bool ours = node.Attributes.VendorId == R36_VID && node.Attributes.ProductId == R36_PID;
    const bool boot = node.Attributes.VendorId == BOOT_VID &&
                      (node.Attributes.ProductId == BOOT_PID_2 || node.Attributes.ProductId == BOOT_PID_3 ||
                       node.Attributes.ProductId == BOOT_PID_4);
    if ((ours || boot) && node.OpenErrno != 0)
      std::cout << (ours ? "R36 keyboard" : "R36 bootloader") << " at " << node.Node << ": "
                << DescribeAccess(node.OpenErrno) << "\n";
  }
}

// The result of Connect is not used: presence comes from IsAlive, and at most one keyboard is ever
// listed. The JSON form always carries both arrays, empty when nothing was found.
int Devices(const CliContext& context, DeviceSession& session) {
  session.Connect();
  TClassDeviceR36& keyboard = session.Keyboard();
  const bool present = keyboard.IsAlive();
  const bool bootloader = present && keyboard.FirmwareVersion == 0;
  const HidAttributes ids = present ? keyboard.Device->Attributes() : HidAttributes{};
  if (context.Json) {
    JsonWriter json;
    json.BeginObject().Key("devices").BeginArray();
    if (present)
      json.BeginObject()
          .Key("name")
          .String(keyboard.DisplayName())
          .Key("vendor")
          .Number(ids.VendorId)
          .Key("product")
          .Number(ids.ProductId)
          .Key("firmware")
          .String(FirmwareText(keyboard.FirmwareVersion))
          .Key("usable")
          .Bool(keyboard.Usable)
          .Key("bootloader")
          .Bool(bootloader)
          .EndObject();
    json.EndArray().Key("unconfigured").BeginArray();
    for (const UnconfiguredDevice& device : session.Unconfigured())
      json.BeginObject()
          .Key("class")
          .String(device.ClassName)
          .Key("vendor")
          .Number(device.Id.Vendor)
          .Key("product")
          .Number(device.Id.Product)
          .Key("add")
          .String(AddCommandFor(device))
          .EndObject();
    std::cout << json.EndArray().EndObject().Text() << "\n";
  } else if (!present) {
    std::cout << "No keyboard found.\n";
    PrintInaccessibleKeyboards(session);
    TellUnconfigured(session, std::cout);
  } else {
    char idText[16];
    // Four hexadecimal digits each fit the 16-byte buffer: vendor 0x1234 and product 0xab give
    // "1234:00ab".
    std::snprintf(idText, sizeof idText, "%04x:%04x", ids.VendorId, ids.ProductId);
    std::cout << Utf16ToUtf8(keyboard.DisplayName()) << "  " << idText << "  firmware "
              << FirmwareText(keyboard.FirmwareVersion) << "  " << (keyboard.Usable ? "usable" : "not usable")
              << (bootloader ? "  bootloader" : "") << "  " << Utf16ToUtf8(keyboard.ProductName) << "\n";
    TellUnconfigured(session, std::cout);
  }
  return Finish(session, EXIT_OK);
}

// Connects and makes sure the keyboard can take commands.
bool ConnectUsable(DeviceSession& session) {
  if (!session.Connect()) {
    std::cerr << "r36ctl: no keyboard found\n";
    TellUnconfigured(session, std::cerr);
    return false;
  }
  // A keyboard that answers but whose firmware is not supported counts as a failure too, and
  // callers turn both cases into exit 2.
  if (!session.Keyboard().Usable) {
    std::cerr << "r36ctl: the keyboard's firmware " << FirmwareText(session.Keyboard().FirmwareVersion)
              << " is not supported; update the firmware\n";
    return false;
  }
  return true;
}

// The active profile and its G mode come from the device object after connecting, so they are the
// values adopted from the keyboard rather than read from the files on disk.
int Info(const CliContext& context, DeviceSession& session) {
  if (!ConnectUsable(session)) return Finish(session, EXIT_USAGE);
  TClassDeviceR36& keyboard = session.Keyboard();
  const int active = keyboard.ActiveProfile;
  const bool gmode = keyboard.Profiles().Profile(active)->GMode();
  if (context.Json) {
    JsonWriter json;
    json.BeginObject()
        .Key("firmware")
        .String(FirmwareText(keyboard.FirmwareVersion))
        .Key("activeProfile")
        .Number(active + 1)
        .Key("gmode")
        .Bool(gmode);
    PrintLabels(context, keyboard, active, &json);
    std::cout << json.EndObject().Text() << "\n";
  } else {
    std::cout << "Firmware " << FirmwareText(keyboard.FirmwareVersion) << ", active profile " << active + 1 << " ("
              << Utf16ToUtf8(keyboard.Profiles().Profile(active)->Name()) << "), G mode " << (gmode ? "on" : "off")
              << "\n";
    PrintLabels(context, keyboard, active, nullptr);
  }
  return Finish(session, EXIT_OK);
}

// The connection work inside Connect is the whole command; no other write follows.
int Sync(DeviceSession& session) {
  if (!ConnectUsable(session)) return Finish(session, EXIT_USAGE);
  std::cout << "Synchronised with the keyboard.\n";
  return Finish(session, EXIT_OK);
}

// Writes profile `profile` (the active one when unset) to the keyboard and makes it the
// active profile.
int WriteProfile(const CliContext& context, DeviceSession& session, std::optional<int> profile) {
  // The profiles as edited on disk; connecting adopts the keyboard's data first, as the
  // program does when it starts, and the edits are applied over it afterwards.
  const ProfileStore edited = ReadProfiles(context);
  if (!ConnectUsable(session)) return Finish(session, EXIT_USAGE);
  TClassDeviceR36& keyboard = session.Keyboard();
  // Only the profile array is taken from disk; which profile becomes active falls back to the
  // keyboard's ActiveProfile, not to the one in the settings file.
  keyboard.Profiles().Profiles = edited.Profiles;
  // Header and images go out as one transaction, so that another program writing the
  // keyboard meanwhile cannot leave it holding half of each profile. All four images are
  // written: what the connection read may have changed since.
  const TransactionLock lock(keyboard);
  // When the transaction cannot be taken, nothing is written and the exit is 1.
  if (!lock) return Finish(session, EXIT_FAILED);
  // Selecting the profile writes its settings header, as choosing it in the window does.
  keyboard.SelectProfile(profile.value_or(keyboard.ActiveProfile));
  keyboard.SavedProfile = keyboard.CurrentProfile;
  const Status written = keyboard.WriteAll(true, true);
  // Removal is checked before the write status, so an unplug gets its own message instead of the
  // write error.
  if (!keyboard.IsAlive()) {
    // The profiles are saved all the same; what did not reach the keyboard is written the
    // next time it is connected.
    std::cerr << "r36ctl: the keyboard was removed while it was being written; the profiles are saved and "
                 "are written to it when it is connected again\n";
    return Finish(session, EXIT_FAILED);
  }
  if (!written.Ok()) {
    std::cerr << "r36ctl: " << written.ErrorText() << "\n";
    return Finish(session, EXIT_FAILED);
  }
  return Finish(session, EXIT_OK);
}

// Accepts nothing or exactly "--profile N". "--profile" alone, or followed by more than one word,
// is reported as an unexpected argument, and "--profile 0" fails the profile-number check.
int Apply(const CliContext& context, DeviceSession& session, std::span<const std::string_view> args) {
  std::optional<int> profile;
  if (args.size() == 2 && args[0] == "--profile") {
    profile = ParseProfileNumber(args[1]);
    if (!profile) return Fail("apply: '" + std::string(args[1]) + "' is not a profile number 1-5");
  } else if (!args.empty()) {
    return Fail("apply: unexpected argument '" + std::string(args[0]) + "'");
  }
  return WriteProfile(context, session, profile);
}

int GMode(DeviceSession& session, std::span<const std::string_view> args) {
  // The word is checked before connecting, so a wrong one never reaches the keyboard.
  if (args.size() != 1 || (args[0] != "on" && args[0] != "off")) return Fail("gmode: say 'on' or 'off'");
  if (!ConnectUsable(session)) return Finish(session, EXIT_USAGE);
  TClassDeviceR36& keyboard = session.Keyboard();
  keyboard.SetGMode(args[0] == "on");
  // The changed profile is then saved through the profile store.
  const Status saved = keyboard.Profiles().SaveProfiles(keyboard.CurrentProfile);
  if (!saved.Ok()) return Fail(saved.ErrorText());
  return Finish(session, EXIT_OK);
}

int ResetProfile(DeviceSession& session) {
  if (!ConnectUsable(session)) return Finish(session, EXIT_USAGE);
  session.Keyboard().RestoreDefaults();
  return Finish(session, EXIT_OK);
}

// The first byte chooses the text, and an empty report counts as byte 0; any other report gives an
// empty string, which Watch does not print. For SYNC the second byte holds the G mode, nonzero
// meaning on.
std::string ReportText(std::span<const std::uint8_t> data) {
  switch (data.empty() ? 0 : data[0]) {
    case SYNC:
      return std::string("settings changed: G mode ") + (data[1] != 0 ? "on" : "off");
    case R36_REPORT_DATA_CHANGED:
      return "stored data changed";
    default:
      return {};
  }
}

// Lines on standard input that make the virtual keyboard act by itself, and "quit".
void VirtualInput(DeviceSession& session, const std::string& line) {
  // Empty lines are ignored and "quit" only sets g_stop; anything else goes to ApplyVirtualInput,
  // and a line it rejects is reported without ending the watch.
  if (line == "quit") {
    g_stop = 1;
  } else if (!line.empty() &&
             !ApplyVirtualInput(session.Simulation(), *session.VirtualDevice(), session.VirtualKeyboard(), line)) {
    std::cerr << "r36ctl: watch: unknown input '" << line << "'\n";
  }
}

int Watch(DeviceSession& session) {
  // Replies to the program's own commands arrive while a transaction runs; only what the
  // keyboard sends by itself is shown.
  session.OnReport = [&session](std::uint8_t, std::span<const std::uint8_t> data) {
    if (session.Keyboard().Busy) return;
    if (const std::string text = ReportText(data); !text.empty()) std::cout << text << "\n" << std::flush;
  };
  session.OnHostAction = [](std::uint32_t wParam) {
    // Only the low byte of wParam is the code: 0x1234 prints 52.
    std::cout << "key with a program-executed function: code " << (wParam & 0xFF) << "\n" << std::flush;
  };
  // These callbacks are installed before Connect, so an arrival found by the first connection is
  // already printed.
  session.OnDeviceChanged = [](RefreshResult result) {
    if (result == RefreshResult::CONNECTED) std::cout << "keyboard arrived\n" << std::flush;
    if (result == RefreshResult::LOST) std::cout << "keyboard removed\n" << std::flush;
  };
  // No keyboard is not an error here; the loop keeps running and reports a later arrival.
  if (!session.Connect()) std::cout << "waiting for a keyboard\n" << std::flush;
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  // Without --virtual, standard input is not read; the loop only processes events and checks
  // g_stop between rounds.
  if (!session.IsVirtual()) {
    while (!g_stop) session.Loop().processEvents(100);
    std::cout << "stopped\n";
    return Finish(session, EXIT_OK);
  }
  // Lines on standard input are taken one at a time, each followed by a short pause, so
  // that what a line makes the keyboard send is shown before the next line acts.
  std::string pending;
  // Each read takes up to 256 bytes, which may hold several lines or part of one; everything is
  // appended to pending and split by the main loop. A failed read is handled like the end of
  // input.
  const WatchId input = session.Loop().watchFd(STDIN_FILENO, [&] {
    char buffer[256];
    const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (n <= 0) {  // input closed: keep watching the keyboard
      session.Loop().unwatchFd(input);
      return;
    }
    pending.append(buffer, static_cast<std::size_t>(n));
  });
  while (!g_stop) {
    session.Loop().processEvents(100);
    // One line is acted on per round: with pending "plug\nquit\n", the first round runs "plug" and
    // keeps "quit\n", and the next round sets g_stop. A line without its newline waits for more
    // input.
    const std::size_t end = pending.find('\n');
    if (end == std::string::npos) continue;
    VirtualInput(session, pending.substr(0, end));
    pending.erase(0, end + 1);
    WaitWithMessages(session.Loop(), 20);
  }
  std::cout << "stopped\n";
  return Finish(session, EXIT_OK);
}

}  // namespace

// Exact names only. RunDeviceCommand sends any name it does not recognise to Watch, so it relies
// on callers checking with this first.
bool IsDeviceCommand(std::string_view command) {
  for (std::string_view name : {"devices", "info", "sync", "apply", "gmode", "reset-profile", "watch"})
    if (command == name) return true;
  return false;
}

// Exit 2 with no live keyboard means no keyboard was found to write, which gets the extra
// explanation; other failures keep only their own messages.
int MakeProfileActive(const CliContext& context, int index) {
  auto session = DeviceSession::Open(context);
  if (!session) return Fail(session.ErrorText());
  const int rc = WriteProfile(context, *session.Value(), index);
  if (rc == EXIT_USAGE && !session.Value()->Keyboard().IsAlive())
    std::cerr << "r36ctl: profile active: the active profile is the one the keyboard runs, so it changes only "
                 "when the keyboard is written: connect it and run this again\n";
  return rc;
}

int RunDeviceCommand(const CliContext& context, std::string_view command, std::span<const std::string_view> args) {
  // --help anywhere wins, even for commands that take no arguments.
  if (std::ranges::any_of(args, IsHelp)) {
    std::cout << HELP;
    return EXIT_OK;
  }
  const bool takesArguments = command == "apply" || command == "gmode";
  // Only apply and gmode take arguments; the others refuse the first extra word, e.g. "info x".
  if (!takesArguments && !args.empty())
    return Fail(std::string(command) + ": unexpected argument '" + std::string(args[0]) + "'");
  auto session = DeviceSession::Open(context);
  if (!session) return Fail(session.ErrorText());
  DeviceSession& s = *session.Value();
  if (command == "devices") return Devices(context, s);
  if (command == "info") return Info(context, s);
  if (command == "sync") return Sync(s);
  if (command == "apply") return Apply(context, s, args);
  if (command == "gmode") return GMode(s, args);
  if (command == "reset-profile") return ResetProfile(s);
  return Watch(s);
}

}  // namespace r36::cli
