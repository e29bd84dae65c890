/*
 * Runs "firmware check" and "firmware flash". RunFirmwareCommand parses the subcommand and its
 * arguments before it opens a DeviceSession, so usage errors never reach a device. Check then
 * reports the running and built-in versions and whether an update is pending. Flash writes an
 * image through the session's FirmwareUpdater, with a TerminalUpdateWindow for prompts and status.
 * Both end by closing the session, and a failed close turns the exit status into EXIT_FAILED.
 */
#include "cli/firmware_command.h"

#include <unistd.h>

#include <iostream>

#include "base/text_helpers.h"
#include "base/utf.h"
#include "cli/cli_output.h"
#include "cli/device_session.h"
#include "cli/json_writer.h"
#include "cli/terminal_update_window.h"
#include "firmware/pending_updates.h"
#include "text/text_ids.h"

namespace r36::cli {

namespace {

constexpr std::string_view HELP =
    "Usage: r36ctl [--virtual[=STATEFILE]] firmware <command>\n"
    "\n"
    "  check                          the keyboard's firmware, the built-in firmware and whether\n"
    "                                 an update is pending, and why\n"
    "  flash FILE|--builtin [--yes]   write a release HEX file or the built-in image to the keyboard\n"
    "                                 through its bootloader; asks first unless --yes\n"
    "\n"
    "The exit status of flash is 0 only when the keyboard came back with the new firmware.\n"
    "With --virtual, --virtual-firmware=VERSION sets the virtual keyboard's firmware (e.g. 0010).\n";

// Negative means no version is known, and zero is shown as bootloader. Only positive values are
// formatted by VersionText, as 16-bit numbers.
std::string VersionOrNone(int version) {
  if (version < 0) return "none";
  if (version == 0) return "bootloader";
  return Utf16ToUtf8(VersionText(static_cast<std::uint16_t>(version)));
}

int Check(const CliContext& context, DeviceSession& session) {
  session.Connect();
  TClassDeviceR36& keyboard = session.Keyboard();
  const UpdateNeed need = FirmwareUpdateNeed(keyboard);
  // Outdated, unusable and bootloader-mode keyboards count as pending. Every other UpdateNeed
  // value is reported as not pending, and its reason text is still printed.
  const bool pending =
      need == UpdateNeed::OUTDATED || need == UpdateNeed::UNUSABLE || need == UpdateNeed::BOOTLOADER_MODE;
  if (context.Json) {
    JsonWriter json;
    json.BeginObject().Key("devices").BeginArray();
    // With no live keyboard the JSON output still holds an empty "devices" array.
    if (keyboard.IsAlive())
      json.BeginObject()
          .Key("name")
          .String(keyboard.DisplayName())
          .Key("firmware")
          .String(VersionOrNone(keyboard.FirmwareVersion))
          .Key("builtin")
          .String(VersionOrNone(keyboard.BuiltInFirmwareVersion))
          .Key("builtinFile")
          .String(keyboard.BuiltInFirmwareName)
          .Key("pending")
          .Bool(pending)
          .Key("reason")
          .String(UpdateNeedText(need))
          .EndObject();
    std::cout << json.EndArray().EndObject().Text() << "\n";
  } else if (!keyboard.IsAlive()) {
    std::cout << "No keyboard found.\n";
    TellUnconfigured(session, std::cout);
  } else {
    std::cout << Utf16ToUtf8(keyboard.DisplayName()) << "  firmware " << VersionOrNone(keyboard.FirmwareVersion)
              << "  built-in " << VersionOrNone(keyboard.BuiltInFirmwareVersion) << "  update "
              << (pending ? "pending" : "not pending") << " (" << UpdateNeedText(need) << ")\n";
    if (!keyboard.BuiltInFirmwareName.empty()) std::cout << "  built-in file " << keyboard.BuiltInFirmwareName << "\n";
  }
  // The result depends only on closing the session, so finding no keyboard still gives EXIT_OK.
  return session.Close().Ok() ? EXIT_OK : EXIT_FAILED;
}

struct FlashArguments {
  std::optional<std::filesystem::path> File;
  bool BuiltIn = false;
  bool Yes = false;
};

// Flags may repeat. The first bare word becomes the file. A second bare word, or any unknown "--"
// option, is an error that names that argument.
std::optional<FlashArguments> ParseFlashArguments(std::span<const std::string_view> args, std::string& error) {
  FlashArguments parsed;
  for (std::string_view arg : args) {
    if (arg == "--builtin") {
      parsed.BuiltIn = true;
    } else if (arg == "--yes") {
      parsed.Yes = true;
    } else if (!arg.starts_with("--") && !parsed.File) {
      parsed.File = std::filesystem::path(arg);
    } else {
      error = "firmware flash: unexpected argument '" + std::string(arg) + "'";
      return std::nullopt;
    }
  }
  // The equality is true both when neither a file nor --builtin is given and when both are, so
  // exactly one source passes.
  if (parsed.BuiltIn == parsed.File.has_value()) {
    error = "firmware flash: give a HEX file or --builtin";
    return std::nullopt;
  }
  // Without --yes the updater asks for confirmation, so stdin must be a terminal. Piped or
  // scripted runs must pass --yes.
  if (!parsed.Yes && ::isatty(STDIN_FILENO) == 0) {
    error = "firmware flash: confirm on a terminal or pass --yes";
    return std::nullopt;
  }
  return parsed;
}

int Flash(DeviceSession& session, const FlashArguments& arguments) {
  // A failed connect returns before Close is called, unlike every later path.
  if (!session.Connect()) {
    // A keyboard known by its collections alone may be another device that looks alike:
    // it gets no firmware until its ids are added.
    const std::vector<UnconfiguredDevice> unconfigured = session.Unconfigured();
    if (unconfigured.empty()) {
      std::cerr << "r36ctl: no keyboard found\n";
    } else {
      for (const UnconfiguredDevice& device : unconfigured)
        std::cerr << "r36ctl: firmware is not offered to the keyboard at " << UsbIdText(device.Id)
                  << ", known only by its collections; add its ids first: " << AddCommandFor(device) << "\n";
    }
    return EXIT_FAILED;
  }
  TClassDeviceR36& keyboard = session.Keyboard();
  // --builtin is refused before any window or updater is set up when this build names no image.
  if (arguments.BuiltIn && keyboard.BuiltInFirmwareName.empty()) {
    std::cerr << "r36ctl: this build carries no firmware image for the keyboard\n";
    return EXIT_FAILED;
  }
  TerminalUpdateWindow window(arguments.File, arguments.Yes);
  FirmwareUpdater& updater = session.Updater(window);
  // The window asks the updater for its refusal reason only when it reports an error. The lambda
  // holds a reference to an updater owned by the session, so it must not be called after the
  // session is gone.
  window.ErrorDetail = [&updater] { return updater.RefusalReason(); };
  const int result =
      updater.RunFirmwareUpdate(keyboard, nullptr, {.Confirm = !arguments.Yes, .BuiltIn = arguments.BuiltIn});
  // All four conditions must hold: the updater reports a flash, the window's last status is the
  // success text, the keyboard answers again, and its version equals the image's version. A
  // keyboard that comes back still on its old version gets the message below and EXIT_FAILED.
  const bool cameBack = result == UPDATE_FLASHED && window.LastStatus() == TEXT_FIRMWARE_UPDATE_IS_SUCCESSFUL &&
                        keyboard.IsAlive() && keyboard.FirmwareVersion == updater.ImageVersion();
  if (cameBack) {
    std::cout << Utf16ToUtf8(keyboard.DisplayName()) << "  firmware " << VersionOrNone(keyboard.FirmwareVersion)
              << "\n";
  } else if (result == UPDATE_FLASHED) {
    std::cerr << "r36ctl: the firmware update did not complete; the keyboard runs firmware "
              << VersionOrNone(keyboard.FirmwareVersion) << "\n";
  }
  // A failed close fails the command even after a good flash.
  const bool saved = session.Close().Ok();
  return cameBack && saved ? EXIT_OK : EXIT_FAILED;
}

}  // namespace

int RunFirmwareCommand(const CliContext& context, std::span<const std::string_view> args) {
  if (auto answered = AnswerHelp(args, HELP)) return *answered;
  const std::string_view command = args[0];
  const std::span<const std::string_view> rest = args.subspan(1);
  std::optional<FlashArguments> flash;
  if (command == "flash") {
    std::string error;
    flash = ParseFlashArguments(rest, error);
    if (!flash) return UsageError(error);
  } else if (command != "check") {
    return UsageError("firmware: unknown command '" + std::string(command) + "' (try 'r36ctl firmware --help')");
  } else if (!rest.empty()) {
    return UsageError("firmware check: unexpected argument '" + std::string(rest[0]) + "'");
  }
  // The session is opened only after every argument has been accepted.
  auto session = DeviceSession::Open(context);
  if (!session) return UsageError(session.ErrorText());
  return flash ? Flash(*session.Value(), *flash) : Check(context, *session.Value());
}

}  // namespace r36::cli
