/*
 * Carries out the "profile" subcommands on the five profiles in the configuration folder.
 * RunProfileCommand answers help first and handles list and active itself. For every other
 * subcommand it finds the exact argument count in a table, checks it, and parses the profile
 * number into a 0-based index, which is printed as index + 1. Reading commands load the store with
 * ReadProfiles. Changes go through LoadProfilesForChange, alter one profile and save only that
 * profile's index. Import also merges the macros of the imported keys into the macro store, which
 * is saved after the profile.
 */
#include "cli/profile_command.h"

#include <algorithm>
#include <iostream>
#include <vector>

#include "base/utf.h"
#include "cli/cli_output.h"
#include "cli/cli_storage.h"
#include "cli/device_command.h"
#include "cli/json_writer.h"
#include "device/default_assignments.h"
#include "macro/key_labels.h"
#include "macro/macro_files.h"
#include "macro/macro_store.h"
#include "macro/macro_transfer.h"
#include "macro/stored_file_names.h"

namespace r36::cli {

namespace {

constexpr std::string_view HELP =
    "Usage: r36ctl profile <command> [--config-dir DIR] [--json]\n"
    "\n"
    "The five profiles of the keyboard, numbered 1-5, as kept in the configuration folder.\n"
    "\n"
    "Commands:\n"
    "  list                     number, name, linked program, automatic switching, active marker\n"
    "  show N                   name, the labels of keys P1-P4, G mode\n"
    "  export N FILE            write profile N to FILE (a .R36 file)\n"
    "  import N FILE            read FILE into profile N; a damaged file is refused\n"
    "  reset N                  give profile N its factory settings\n"
    "  rename N NAME            name profile N (at most 20 characters)\n"
    "  link N PATH              link profile N to a program for automatic switching (\"\" unlinks)\n"
    "  autoswitch N on|off      let profile N take part in automatic switching or not\n"
    "  active [N]               show the profile the keyboard runs, or write profile N to the\n"
    "                           keyboard and make it the active one (needs the keyboard)\n";

std::string Text(std::u16string_view text) { return Utf16ToUtf8(text); }

// The key names from the context give the labels of keys that send a key.
std::u16string Label(const ProfileData& profile, int button, const CliContext& context) {
  return ButtonLabel(profile, button, context.Keys);
}

// Prints one JSON object with a "profiles" array, or a table with a "*" before the active profile.
int List(const CliContext& context) {
  const ProfileStore store = ReadProfiles(context);
  if (context.Json) {
    JsonWriter json;
    json.BeginObject().Key("profiles").BeginArray();
    for (int i = 0; i < PROFILE_COUNT; ++i) {
      const ProfileData& p = store.Profiles[static_cast<std::size_t>(i)];
      json.BeginObject()
          .Key("number")
          .Number(i + 1)
          .Key("name")
          .String(p.Name())
          .Key("program")
          .String(p.ProgramPath())
          .Key("autoswitch")
          .Bool(store.AutoSwitchEnabled(i))
          .Key("active")
          .Bool(i == store.ActiveProfile)
          .EndObject();
    }
    std::cout << json.EndArray().EndObject().Text() << "\n";
    return EXIT_OK;
  }
  std::cout << "   NO  NAME                  AUTO  PROGRAM\n";
  for (int i = 0; i < PROFILE_COUNT; ++i) {
    const ProfileData& p = store.Profiles[static_cast<std::size_t>(i)];
    std::string name = Text(p.Name());
    // The name column is padded to 22 characters counted in UTF-8 bytes: "Work" gets 18 spaces,
    // and a name of 22 bytes or more gets just one.
    std::cout << (i == store.ActiveProfile ? " * " : "   ") << i + 1 << "   " << name
              << std::string(name.size() < 22 ? 22 - name.size() : 1, ' ')
              << (store.AutoSwitchEnabled(i) ? "on    " : "off   ") << Text(p.ProgramPath()) << "\n";
  }
  return EXIT_OK;
}

// index is already checked to be 0-4 by the caller.
int Show(const CliContext& context, int index) {
  const ProfileStore store = ReadProfiles(context);
  const ProfileData& p = store.Profiles[static_cast<std::size_t>(index)];
  if (context.Json) {
    JsonWriter json;
    json.BeginObject().Key("number").Number(index + 1).Key("name").String(p.Name());
    json.Key("program").String(p.ProgramPath()).Key("autoswitch").Bool(store.AutoSwitchEnabled(index));
    json.Key("active").Bool(index == store.ActiveProfile).Key("gmode").Bool(p.GMode());
    json.Key("keys").BeginArray();
    // The labels are in button order, P1 first, as the text output below numbers them b + 1.
    for (int b = 0; b < MACRO_BUTTON_COUNT; ++b) json.String(Label(p, b, context));
    std::cout << json.EndArray().EndObject().Text() << "\n";
    return EXIT_OK;
  }
  std::cout << "Profile " << index + 1 << ": " << Text(p.Name()) << (index == store.ActiveProfile ? " (active)" : "")
            << "\n";
  for (int b = 0; b < MACRO_BUTTON_COUNT; ++b)
    std::cout << "  P" << b + 1 << "  " << Text(Label(p, b, context)) << "\n";
  std::cout << "  G mode: " << (p.GMode() ? "on (Windows key locked)" : "off") << "\n";
  if (p.HasProgramPath()) std::cout << "  Linked program: " << Text(p.ProgramPath()) << "\n";
  return EXIT_OK;
}

// A failed status is reported as a usage error with its text; a good one gives EXIT_OK.
int Failed(const Status& status) {
  if (status.Ok()) return EXIT_OK;
  return UsageError(status.ErrorText());
}

// RefuseStoredFile checks the target against the configuration folder first; when it refuses,
// nothing is exported.
int Export(const CliContext& context, int index, const std::filesystem::path& file) {
  ProfileStore store = ReadProfiles(context);
  if (const Status free = RefuseStoredFile(context.ConfigFolder, file); !free)
    return UsageError("profile export: " + free.ErrorText());
  return Failed(store.ExportProfile(index, file));
}

// Takes the macros of an imported profile into `macros`, as the program does, in memory;
// answers whether the store gained one.
Result<bool> MergeMacros(ProfileData& profile, MacroStore& macros) {
  bool added = false;
  for (int b = 0; b < MACRO_BUTTON_COUNT; ++b) {
    // Each button's record is copied out, merged and written back with SetKeyRecord, so whatever
    // the merge changed in the record reaches the profile.
    KeyAssignmentRecord record = profile.KeyRecord(b);
    const auto merged = MergeMacroInto(record, macros);
    if (!merged) return Error{merged.ErrorText()};
    // Once any button has added a macro, the answer stays true.
    added = added || merged.Value();
    profile.SetKeyRecord(b, record);
  }
  return added;
}

// Every file is read and checked first; the profile is written before the macro store, so
// that a failure leaves the store as it was.
int Import(const CliContext& context, int index, const std::filesystem::path& file) {
  // The file, the macro store and the profiles are all read before anything changes, so a failure
  // here leaves every file as it was.
  const auto checked = ReadProfileFile(file);
  if (!checked) return UsageError("profile import: " + checked.ErrorText());
  auto macros = ReadMacroStore(context);
  if (!macros) return UsageError("profile import: " + macros.ErrorText());
  auto store = LoadProfilesForChange(context);
  if (!store) return UsageError(store.ErrorText());
  ProfileData& profile = store.Value().Profiles[static_cast<std::size_t>(index)];
  // The whole profile slot, name and link included, is replaced by the file's contents.
  profile = checked.Value();
  const auto added = MergeMacros(profile, macros.Value());
  if (!added) return UsageError("profile import: " + added.ErrorText());
  if (const Status saved = store.Value().SaveProfiles(index); !saved.Ok()) return UsageError(saved.ErrorText());
  // The macro store is written only when the merge added a macro; otherwise it is left untouched.
  if (added.Value())
    if (const Status saved = SaveStore(context.ConfigFolder, macros.Value()); !saved.Ok())
      return UsageError(saved.ErrorText());
  const std::vector<std::u16string> actions = HostActionLines(profile);
  if (!actions.empty()) std::cout << "Keys of the imported profile that start programs or type texts:\n";
  for (const std::u16string& line : actions) std::cout << "  " << Text(line) << "\n";
  NoteKeyboardKeepsOldKeys(store.Value(), index);
  return EXIT_OK;
}

// Loads the profiles, applies `change` to profile `index` and saves that profile.
template <class Change>
int ChangeProfile(const CliContext& context, int index, Change change) {
  // The lambda receives the store as well as the profile, because resetting and automatic
  // switching are changed through the store, by index.
  auto store = LoadProfilesForChange(context);
  if (!store) return UsageError(store.ErrorText());
  change(store.Value(), store.Value().Profiles[static_cast<std::size_t>(index)]);
  return Failed(store.Value().SaveProfiles(index));
}

int Active(const CliContext& context, std::span<const std::string_view> args) {
  if (args.empty()) {
    // Without a number, the active profile is printed 1-based, either bare or as {"active": N}.
    const ProfileStore store = ReadProfiles(context);
    if (context.Json)
      std::cout << JsonWriter().BeginObject().Key("active").Number(store.ActiveProfile + 1).EndObject().Text() << "\n";
    else
      std::cout << store.ActiveProfile + 1 << "\n";
    return EXIT_OK;
  }
  const auto index = ParseProfileNumber(args[0]);
  if (!index) return UsageError("profile active: '" + std::string(args[0]) + "' is not a profile number 1-5");
  // index is 0-based here; writing to the keyboard is left to MakeProfileActive.
  return MakeProfileActive(context, *index);
}

// Callers return the result when it is nonzero and go on when it is not. "Missing" points to the
// help; "too many" does not.
int NeedArguments(std::string_view command, std::size_t count, std::size_t wanted) {
  if (count < wanted)
    return UsageError("profile " + std::string(command) + ": missing arguments (try 'r36ctl profile --help')");
  if (count > wanted) return UsageError("profile " + std::string(command) + ": too many arguments");
  return EXIT_OK;
}

}  // namespace

int RunProfileCommand(const CliContext& context, std::span<const std::string_view> args) {
  if (const auto answered = AnswerHelp(args, HELP)) return *answered;
  const std::string_view command = args[0];
  const auto rest = args.subspan(1);
  if (command == "list") {
    if (const int rc = NeedArguments(command, rest.size(), 0)) return rc;
    return List(context);
  }
  // active takes zero or one argument. With more, NeedArguments is asked for exactly one, which
  // gives "too many arguments".
  if (command == "active") return rest.size() > 1 ? NeedArguments(command, rest.size(), 1) : Active(context, rest);

  struct Shape {
    std::string_view Name;
    std::size_t Arguments;
  };
  // Counts include the profile number: "rename 2 Work" leaves rest = {"2", "Work"}, which matches
  // the 2 for rename.
  constexpr Shape SHAPES[] = {{"show", 1},   {"export", 2}, {"import", 2},    {"reset", 1},
                              {"rename", 2}, {"link", 2},   {"autoswitch", 2}};
  const auto shape = std::ranges::find(SHAPES, command, &Shape::Name);
  if (shape == std::end(SHAPES))
    return UsageError("profile: unknown command '" + std::string(command) + "' (try 'r36ctl profile --help')");
  if (const int rc = NeedArguments(command, rest.size(), shape->Arguments)) return rc;
  // Every count in the table is at least 1, so rest[0] exists and is always the profile number.
  const auto index = ParseProfileNumber(rest[0]);
  if (!index)
    return UsageError("profile " + std::string(command) + ": '" + std::string(rest[0]) +
                      "' is not a profile number 1-5");

  if (command == "show") return Show(context, *index);
  if (command == "export") return Export(context, *index, std::filesystem::path(rest[1]));
  if (command == "import") return Import(context, *index, std::filesystem::path(rest[1]));
  if (command == "reset") {
    const int rc =
        ChangeProfile(context, *index, [&](ProfileStore& store, ProfileData&) { store.ResetProfile(*index); });
    // After a successful reset the profiles are read again, so the note sees the saved state.
    if (rc == EXIT_OK) NoteKeyboardKeepsOldKeys(ReadProfiles(context), *index);
    return rc;
  }
  if (command == "rename") {
    const std::u16string name = Utf8ToUtf16(rest[1]);
    if (name.empty()) return UsageError("profile rename: the name is empty");
    // The length is counted in UTF-16 units, so a character outside the Basic Multilingual Plane
    // counts as two.
    if (name.size() > PROFILE_NAME_MAX_CHARS)
      return UsageError("profile rename: the name is longer than 20 characters");
    return ChangeProfile(context, *index, [&](ProfileStore&, ProfileData& p) { p.SetName(name); });
  }
  if (command == "link") {
    // An empty argument stores an empty path, which unlinks. Any other path is made absolute
    // against the current folder before it is stored, and the 520 limit applies to that absolute
    // form.
    const std::u16string path = rest[1].empty()
                                    ? std::u16string()
                                    : Utf8ToUtf16(std::filesystem::absolute(std::filesystem::path(rest[1])).string());
    if (path.size() > 520) return UsageError("profile link: the path is longer than 520 characters");
    return ChangeProfile(context, *index, [&](ProfileStore&, ProfileData& p) { p.SetProgramPath(path); });
  }
  // autoswitch
  if (rest[1] != "on" && rest[1] != "off") return UsageError("profile autoswitch: say 'on' or 'off'");
  // The flag lives in the store by index, so the profile argument of the change is unused.
  return ChangeProfile(context, *index,
                       [&](ProfileStore& store, ProfileData&) { store.SetAutoSwitch(*index, rest[1] == "on"); });
}

}  // namespace r36::cli
