/*
 * Implements r36ctl key: showing, listing and assigning the functions of the macro buttons in a
 * profile. RunKeyCommand parses the shared options once with ParseOptions and then dispatches on
 * the subcommand word. Show reads the profiles and prints each button's label, function kind and
 * fire settings, as text or JSON. Assign loads the profiles for change, reads the macro store only
 * for macro: functions, hands the parsing to AssignFunctionArgument and saves the profile. Profile
 * indexes into the store are 0-based and are printed plus one.
 */
#include "cli/key_command.h"

#include <algorithm>
#include <iostream>
#include <optional>
#include <string>
#include <utility>

#include "base/utf.h"
#include "cli/cli_output.h"
#include "cli/cli_storage.h"
#include "cli/function_argument.h"
#include "cli/json_writer.h"
#include "device/default_assignments.h"
#include "device/host_action.h"
#include "macro/key_labels.h"
#include "macro/macro_encodings.h"

namespace r36::cli {

namespace {

constexpr std::string_view HELP =
    "Usage: r36ctl key <command> [--profile N] [--config-dir DIR] [--json]\n"
    "\n"
    "The functions of the macro keys P1-P4 (BUTTON 1-4) in profile N (default: the active one).\n"
    "\n"
    "Commands:\n"
    "  show                       the label and kind of each key\n"
    "  functions                  the NAMEs that assign takes, one a line\n"
    "  assign BUTTON FUNCTION     give a key a function; FUNCTION is one of:\n"
    "      NAME                   a function of the assignment menu: MediaCenter, PreviousTrack,\n"
    "                             NextTrack, PlayPause, Stop, Mute, VolInc, VolDec, Calculator,\n"
    "                             Email, Favorites, WebForward, WebBackward, WebStop, MyComputer,\n"
    "                             WebRefresh, ACHome, WebSearch, Desktop, LockPC, Cut, Copy,\n"
    "                             Paste, Cancel, SelectAll, Search, New, Save, Open, KeyDisabled\n"
    "      launch:PATH            start a program (needs r36plus running)\n"
    "      text:STRING            type a text (needs r36plus running)\n"
    "      combo:Ctrl+Alt+A       a key combination; modifiers Ctrl, Shift, Alt, Win\n"
    "      fire-mouse:left|right|middle:SPEED:TIMES\n"
    "                             a repeating mouse button; SPEED 1-255 ms, TIMES 0-255 (0: while held)\n"
    "      fire-key:KEY:SPEED:TIMES   a repeating key\n"
    "      macro:NAME             a stored macro; repeat with --repeat N (1-255, default 1),\n"
    "                             --until-press (until the key is pressed again) or --while-held\n"
    "  Key names are those of 'r36ctl macro --help' (A, F5, NPAD 7, Spacebar, L-CTRL, ...).\n";

// Options shared by the key subcommands; Words collects, in order, every argument that is not an
// option, for the subcommand to check.
struct KeyOptions {
  std::optional<int> Profile;
  MacroRepeat Repeat;
  std::vector<std::string_view> Words;
};

// Options may appear anywhere among the words. --repeat replaces the whole Repeat value, so a
// --until-press or --while-held given before it is lost. One given after it changes only Mode.
Result<KeyOptions> ParseOptions(std::span<const std::string_view> args) {
  KeyOptions options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--profile") {
      if (i + 1 == args.size()) return Error{"--profile needs a profile number 1-5"};
      // An empty result means the word is not a profile number; the message names the range 1-5.
      options.Profile = ParseProfileNumber(args[++i]);
      if (!options.Profile) return Error{"'" + std::string(args[i]) + "' is not a profile number 1-5"};
    } else if (args[i] == "--repeat") {
      // The count is read ahead rather than consumed, so a missing or out-of-range count fails
      // before i moves.
      const auto times = i + 1 < args.size() ? ParseNumber(args[i + 1], 1, 255) : std::nullopt;
      if (!times) return Error{"--repeat needs a count 1-255"};
      options.Repeat = {0, *times};
      ++i;
    } else if (args[i] == "--until-press") {
      options.Repeat.Mode = 1;
    } else if (args[i] == "--while-held") {
      options.Repeat.Mode = 2;
    } else {
      options.Words.push_back(args[i]);
    }
  }
  return options;
}

// Maps a function kind to the word printed after a key's label; kinds not listed print "unknown".
const char* KindName(FunctionKind kind) {
  switch (kind) {
    case KIND_MOUSE:
      return "mouse";
    case KIND_MOUSE_FIRE:
      return "mouse fire";
    case KIND_COMBINATION:
      return "key combination";
    case KIND_KEY_FIRE:
      return "key fire";
    case KIND_MULTIMEDIA:
      return "multimedia";
    case KIND_EDITING:
      return "editing";
    case KIND_SYSTEM:
      return "system";
    case KIND_MACRO:
      return "macro";
    case KIND_DEVICE_FUNCTION:
      return "device function";
    default:
      return "unknown";
  }
}

// Speed and times of a repeating key or mouse button; nothing for other functions.
std::optional<std::pair<int, int>> FireSetting(const KeyAssignmentRecord& record, const KeyNames& keyNames) {
  // Mouse fire and key fire are read with their own readers; both give a speed and a times value.
  if (record.Function().Kind() == KIND_MOUSE_FIRE) {
    const MouseFireChoices fire = ReadMouseFire(record);
    return std::pair{fire.Speed, fire.Times};
  }
  if (record.Function().Kind() == KIND_KEY_FIRE) {
    const KeyFireChoices fire = ReadKeyFire(record, keyNames);
    return std::pair{fire.Speed, fire.Times};
  }
  return std::nullopt;
}

// Times 0 means repeat while held: speed 20 with times 3 gives ", speed 20, 3 times", and with
// times 0 gives ", speed 20, while held".
std::string FireText(int speed, int times) {
  return ", speed " + std::to_string(speed) + ", " +
         (times == 0 ? std::string("while held") : std::to_string(times) + " times");
}

int Show(const CliContext& context, const KeyOptions& options) {
  const ProfileStore store = ReadProfiles(context);
  // Without --profile the store's active profile is used.
  const int index = options.Profile.value_or(store.ActiveProfile);
  const ProfileData& profile = store.Profiles[static_cast<std::size_t>(index)];
  JsonWriter json;
  // Profile and button numbers are printed 1-based.
  json.BeginObject().Key("profile").Number(index + 1).Key("keys").BeginArray();
  for (int b = 0; b < MACRO_BUTTON_COUNT; ++b) {
    const KeyAssignmentRecord record = profile.KeyRecord(b);
    const std::u16string label = ButtonLabel(profile, b, context.Keys);
    const char* kind = KindName(record.Function().Kind());
    const auto fire = FireSetting(record, context.Keys);
    if (context.Json) {
      json.BeginObject().Key("button").Number(b + 1).Key("label").String(label).Key("kind").String(kind);
      if (fire) json.Key("speed").Number(fire->first).Key("times").Number(fire->second);
      // What the key starts or types in full, whatever its label says.
      if (const auto action = HostActionOf(record.Function()); action && action->Button < MACRO_BUTTON_COUNT) {
        // TypesText picks the text field over the program path. The action's Button selects which
        // stored string of the profile is printed; a Button outside the macro range prints
        // neither.
        if (action->TypesText)
          json.Key("text").String(profile.SendText(action->Button));
        else
          json.Key("program").String(profile.LaunchPath(action->Button));
      }
      json.EndObject();
    } else {
      std::cout << "P" << b + 1 << "  " << Utf16ToUtf8(label) << "  (" << kind
                << (fire ? FireText(fire->first, fire->second) : std::string()) << ")\n";
    }
  }
  if (context.Json) std::cout << json.EndArray().EndObject().Text() << "\n";
  return EXIT_OK;
}

// Words must be exactly BUTTON and FUNCTION; the button is checked as 1 to MACRO_BUTTON_COUNT and
// passed on 0-based. The macro store is read only for macro: functions, so other assignments do
// not depend on it; otherwise an empty store is passed.
int Assign(const CliContext& context, const KeyOptions& options) {
  if (options.Words.size() != 2) return UsageError("key assign: needs BUTTON and FUNCTION (try 'r36ctl key --help')");
  const auto button = ParseNumber(options.Words[0], 1, MACRO_BUTTON_COUNT);
  if (!button) return UsageError("key assign: '" + std::string(options.Words[0]) + "' is not a key 1-4");
  MacroStore macros;
  if (options.Words[1].starts_with("macro:")) {
    auto read = ReadMacroStore(context);
    if (!read) return UsageError("key assign: " + read.ErrorText());
    macros = std::move(read).Value();
  }
  auto store = LoadProfilesForChange(context);
  if (!store) return UsageError(store.ErrorText());
  const int index = options.Profile.value_or(store.Value().ActiveProfile);
  ProfileData& profile = store.Value().Profiles[static_cast<std::size_t>(index)];
  const Status assigned =
      AssignFunctionArgument(profile, *button - 1, options.Words[1], context.Keys, macros, options.Repeat);
  if (!assigned.Ok()) return UsageError("key assign: " + assigned.ErrorText());
  // Only the changed profile's index is passed to SaveProfiles, and NoteKeyboardKeepsOldKeys runs
  // only after a successful save.
  const Status saved = store.Value().SaveProfiles(index);
  if (!saved.Ok()) return UsageError(saved.ErrorText());
  NoteKeyboardKeepsOldKeys(store.Value(), index);
  return EXIT_OK;
}

// Text mode prints one name a line; JSON puts the names in a "functions" array of strings.
int ListFunctions(const CliContext& context) {
  if (!context.Json) {
    for (const std::string_view name : AssignableFunctionNames()) std::cout << name << "\n";
    return EXIT_OK;
  }
  JsonWriter json;
  json.BeginObject().Key("functions").BeginArray();
  for (const std::string_view name : AssignableFunctionNames()) json.String(name);
  std::cout << json.EndArray().EndObject().Text() << "\n";
  return EXIT_OK;
}

}  // namespace

int RunKeyCommand(const CliContext& context, std::span<const std::string_view> args) {
  if (const auto answered = AnswerHelp(args, HELP)) return *answered;
  // Options are parsed from everything after the subcommand word before the word is checked, so an
  // option error is reported even for an unknown subcommand.
  const auto options = ParseOptions(args.subspan(1));
  if (!options) return UsageError("key " + std::string(args[0]) + ": " + options.ErrorText());
  if (args[0] == "show") {
    if (!options.Value().Words.empty())
      return UsageError("key show: unexpected argument '" + std::string(options.Value().Words[0]) + "'");
    return Show(context, options.Value());
  }
  // assign checks its own word count inside Assign.
  if (args[0] == "assign") return Assign(context, options.Value());
  if (args[0] == "functions") {
    if (!options.Value().Words.empty())
      return UsageError("key functions: unexpected argument '" + std::string(options.Value().Words[0]) + "'");
    return ListFunctions(context);
  }
  return UsageError("key: unknown command '" + std::string(args[0]) + "' (try 'r36ctl key --help')");
}

}  // namespace r36::cli
