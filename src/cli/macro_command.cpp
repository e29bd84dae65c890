/*
 * Implements r36ctl macro: listing, showing, creating, exporting, importing, renaming and deleting
 * the macros of the macro store. RunMacroCommand checks the subcommand word and its argument count
 * against a table, reads the store once and passes a copy to the chosen handler. Handlers that
 * change macros copy the store into a MacroEditSession, make the change there and write the
 * session's store back through SaveStore. list, show and export only read. Names typed in UTF-8
 * are converted to UTF-16 before they are compared with stored names.
 */
#include "cli/macro_command.h"

#include <algorithm>
#include <iostream>

#include "base/binary_file.h"
#include "base/utf.h"
#include "cli/cli_output.h"
#include "cli/cli_storage.h"
#include "cli/json_writer.h"
#include "cli/macro_event_syntax.h"
#include "macro/macro_edit_session.h"
#include "macro/macro_files.h"
#include "macro/macro_transfer.h"
#include "macro/stored_file_names.h"

namespace r36::cli {

namespace {

constexpr std::string_view HELP =
    "Usage: r36ctl macro <command> [--config-dir DIR] [--json]\n"
    "\n"
    "The macros stored in macro.kiv (at most 100, each at most 125 events, names of at most\n"
    "15 characters, case counts).\n"
    "\n"
    "Commands:\n"
    "  list                   the stored macros with their number of events\n"
    "  show NAME              the events of a macro\n"
    "  new NAME EVENT...      store a new macro made of the events given\n"
    "  export NAME FILE       write a macro to FILE (a .macro file)\n"
    "  import FILE            add the macro of FILE; a name in use gets a #n suffix\n"
    "  rename OLD NEW         give a macro another name\n"
    "  delete NAME            remove a macro\n"
    "\n"
    "Events, one argument each (quote those with spaces):\n"
    "  'KEY down', 'KEY up', 'KEY click'   a key by its name: A-Z, 0-9, F1-F24, Esc, Enter,\n"
    "                         Spacebar, TAB, Backspace, L-CTRL, R-CTRL, L-SHIFT, R-SHIFT, L-ALT,\n"
    "                         R-ALT, L-WIN, R-WIN, Menu, Up, Down, Left, Right, Home, End,\n"
    "                         PageUp, PageDown, Insert, Delete, 'NPAD 0'-'NPAD 9', 'NPAD +',\n"
    "                         'Play/Pause', 'Volume+', 'Mute', ... (as 'macro show' prints them)\n"
    "  'MS-Left down', ...    mouse buttons MS-Left, MS-Right, MS-Middle, MS-Backward, MS-Forward\n"
    "  '20 ms'                a pause of 1-16383 ms\n"
    "  'click' gives a press and then a release.\n"
    "\n"
    "Example: r36ctl macro new Hello 'H down' '20 ms' 'H up' 'I click'\n";

// An empty name is refused before any match counts; every miss gives the same "no macro named"
// message.
Result<int> FindMacro(const MacroStore& store, std::string_view name) {
  const int index = store.FindByName(Utf8ToUtf16(name));
  if (name.empty() || index < 0) return Error{"no macro named '" + std::string(name) + "'"};
  return index;
}

// The length limit is checked on UTF-16 units, not bytes: 'é' is two bytes in UTF-8 but one unit.
// Names are checked against all stored names.
Status CheckNewName(const MacroStore& store, std::string_view name) {
  const std::u16string text = Utf8ToUtf16(name);
  if (text.empty()) return Error{"the name is empty"};
  if (text.size() > KEY_NAME_MAX_CHARS) return Error{"'" + std::string(name) + "' is longer than 15 characters"};
  if (store.NameInUse(text)) return Error{"a macro named '" + std::string(name) + "' exists already"};
  return {};
}

// Decodes a stored record into an event list. The record is loaded into a throwaway edit session,
// which fills its list from the record's block, with key names resolved through keyNames.
MacroEventList EventsOf(const KeyAssignmentRecord& record, const KeyNames& keyNames) {
  MacroEditSession session;
  session.EditRecord() = record;
  session.FillListFromBlock(keyNames);
  return session.Events();
}

// The count comes from the record's function without decoding its events; int() makes it print as
// digits even if EventCount has a character type.
int List(const CliContext& context, const MacroStore& store) {
  JsonWriter json;
  json.BeginObject().Key("macros").BeginArray();
  for (int i = 0; i < store.Count(); ++i) {
    const KeyAssignmentRecord& record = store.Slot(i);
    if (context.Json)
      json.BeginObject()
          .Key("name")
          .String(record.Name())
          .Key("events")
          .Number(record.Function().EventCount())
          .EndObject();
    else
      std::cout << Utf16ToUtf8(record.Name()) << "  (" << int(record.Function().EventCount()) << " events)\n";
  }
  if (context.Json) std::cout << json.EndArray().EndObject().Text() << "\n";
  return EXIT_OK;
}

int Show(const CliContext& context, const MacroStore& store, std::string_view name) {
  const auto index = FindMacro(store, name);
  if (!index) return UsageError("macro show: " + index.ErrorText());
  const KeyAssignmentRecord& record = store.Slot(index.Value());
  const MacroEventList events = EventsOf(record, context.Keys);
  if (context.Json) {
    JsonWriter json;
    json.BeginObject().Key("name").String(record.Name()).Key("events").BeginArray();
    // Each event is written as the same text form that new accepts back.
    for (int i = 0; i < events.Count(); ++i) json.String(MacroEventText(events.Item(i)));
    std::cout << json.EndArray().EndObject().Text() << "\n";
    return EXIT_OK;
  }
  std::cout << Utf16ToUtf8(record.Name()) << ": " << events.Count() << " events\n";
  // Text mode numbers events from 1.
  for (int i = 0; i < events.Count(); ++i) std::cout << "  " << i + 1 << "  " << MacroEventText(events.Item(i)) << "\n";
  return EXIT_OK;
}

// A save error is turned into a usage error; success returns zero, which callers test as an int.
int Saved(const CliContext& context, const MacroStore& store) {
  const Status saved = SaveStore(context.ConfigFolder, store);
  return saved.Ok() ? EXIT_OK : UsageError(saved.ErrorText());
}

// The store is taken by value, so the caller's copy never changes. The name, the room in the
// store, the parsing of every event and the total count are all checked before a session is made.
// One argument can give several codes: 'I click' gives a press and a release, so the MAX_EVENTS
// limit counts codes, not arguments.
int New(const CliContext& context, MacroStore store, std::span<const std::string_view> args) {
  if (args.empty()) return UsageError("macro new: needs NAME and events");
  if (const Status ok = CheckNewName(store, args[0]); !ok.Ok()) return UsageError("macro new: " + ok.ErrorText());
  if (store.Full()) return UsageError("macro new: the store holds 100 macros already");
  std::vector<std::uint16_t> events;
  for (const std::string_view text : args.subspan(1)) {
    const auto parsed = ParseMacroEvent(text, context.Keys);
    if (!parsed) return UsageError("macro new: " + parsed.ErrorText());
    events.insert(events.end(), parsed.Value().begin(), parsed.Value().end());
  }
  if (events.size() > static_cast<std::size_t>(MAX_EVENTS))
    return UsageError("macro new: " + std::to_string(events.size()) + " events, at most 125");
  MacroEditSession session;
  session.Store() = store;
  // NewMacro adds the named macro and returns its index; that index is loaded for editing so the
  // inserted events go into it.
  const int index = session.NewMacro(Utf8ToUtf16(args[0]));
  session.LoadForEdit(index);
  for (const std::uint16_t event : events) {
    // Each code came from ParseMacroEvent with the same key names; its item supplies the text and
    // kind stored with the event.
    auto item = ItemForEvent(event, context.Keys);
    session.Events().InsertEvent(std::move(item->Text), event, item->Kind(), -1);
  }
  // Builds the record's block from the event list; the store is saved only if that succeeds.
  if (!session.BuildMacroBlock()) return UsageError("macro new: the macro could not be built");
  return Saved(context, session.Store());
}

// The target path goes through RefuseStoredFile with the configuration folder before anything is
// written; a failing check stops the export.
int Export(const CliContext& context, const MacroStore& store, std::string_view name,
           const std::filesystem::path& file) {
  const auto index = FindMacro(store, name);
  if (!index) return UsageError("macro export: " + index.ErrorText());
  if (const Status free = RefuseStoredFile(context.ConfigFolder, file); !free)
    return UsageError("macro export: " + free.ErrorText());
  const Status exported = ExportMacro(store.Slot(index.Value()), file);
  return exported.Ok() ? EXIT_OK : UsageError(exported.ErrorText());
}

// ReadMacroFile only validates the file and reports its error. ImportMacro then reads the file
// again into the session, with the store-full check in between. On success the name the macro was
// stored under, which may carry a #n suffix, is printed.
int Import(const CliContext& context, MacroStore store, const std::filesystem::path& file) {
  if (const auto checked = ReadMacroFile(file); !checked) return UsageError("macro import: " + checked.ErrorText());
  if (store.Full()) return UsageError("macro import: the store holds 100 macros already");
  MacroEditSession session;
  session.Store() = store;
  const auto imported = ImportMacro(session, file);
  if (!imported) return UsageError("macro import: " + imported.ErrorText());
  // Saved returns zero on success, so any nonzero code is passed straight up and no name is
  // printed.
  if (const int rc = Saved(context, session.Store())) return rc;
  std::cout << Utf16ToUtf8(session.Store().Name(imported.Value())) << "\n";
  return EXIT_OK;
}

int Rename(const CliContext& context, MacroStore store, std::string_view from, std::string_view to) {
  const auto index = FindMacro(store, from);
  if (!index) return UsageError("macro rename: " + index.ErrorText());
  // The new name is checked against every name, the macro's own included, so renaming a macro to
  // its current name is refused as in use.
  if (const Status ok = CheckNewName(store, to); !ok.Ok()) return UsageError("macro rename: " + ok.ErrorText());
  MacroEditSession session;
  session.Store() = store;
  session.Rename(index.Value(), Utf8ToUtf16(to), false);
  return Saved(context, session.Store());
}

int Delete(const CliContext& context, MacroStore store, std::string_view name) {
  const auto index = FindMacro(store, name);
  if (!index) return UsageError("macro delete: " + index.ErrorText());
  MacroEditSession session;
  session.Store() = store;
  session.Delete(index.Value());
  return Saved(context, session.Store());
}

}  // namespace

int RunMacroCommand(const CliContext& context, std::span<const std::string_view> args) {
  if (const auto answered = AnswerHelp(args, HELP)) return *answered;
  const std::string_view command = args[0];
  const auto rest = args.subspan(1);
  struct Shape {
    std::string_view Name;
    std::size_t Arguments;  // exact count; `new` takes one or more
  };
  constexpr Shape SHAPES[] = {{"list", 0},   {"show", 1},   {"new", 1},   {"export", 2},
                              {"import", 1}, {"rename", 2}, {"delete", 1}};
  const auto shape = std::ranges::find(SHAPES, command, &Shape::Name);
  if (shape == std::end(SHAPES))
    return UsageError("macro: unknown command '" + std::string(command) + "' (try 'r36ctl macro --help')");
  // 'export A' has one argument where two are needed and fails here, before the store is read.
  if (command == "new" ? rest.empty() : rest.size() != shape->Arguments)
    return UsageError("macro " + std::string(command) + ": wrong number of arguments (try 'r36ctl macro --help')");
  // The store is read only after the command and its arguments pass, and each handler gets it by
  // value.
  auto store = ReadMacroStore(context);
  if (!store) return UsageError(store.ErrorText());
  if (command == "list") return List(context, store.Value());
  if (command == "show") return Show(context, store.Value(), rest[0]);
  if (command == "new") return New(context, store.Value(), rest);
  if (command == "export") return Export(context, store.Value(), rest[0], std::filesystem::path(rest[1]));
  if (command == "import") return Import(context, store.Value(), std::filesystem::path(rest[0]));
  if (command == "rename") return Rename(context, store.Value(), rest[0], rest[1]);
  // Every other command in SHAPES was matched above, so the one left is delete.
  return Delete(context, store.Value(), rest[0]);
}

}  // namespace r36::cli
