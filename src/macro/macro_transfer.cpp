/*
 * Brings macros into the store from three sources: an exported file through the edit session, a
 * macro read from the keyboard, and a macro found in a profile. The keyboard and profile paths
 * first reload the store from disk and look for an existing macro by events or by name. They save
 * only when a macro was appended, and their answer joins the load error with any later one.
 */
#include "macro/macro_transfer.h"

#include <algorithm>
#include <optional>
#include <string>

#include "base/utf.h"
#include "macro/macro_edit_session.h"
#include "macro/macro_files.h"
#include "macro/macro_naming.h"
#include "macro/macro_store.h"

namespace r36 {

namespace {

constexpr int MERGE_SUFFIX_LIMIT = 100;
constexpr std::size_t TAKE_OVER_CLEARED_HEADER = 41;  // name, repeat count and modes

// Both messages when both steps failed.
Status Combined(const Status& first, const Status& second) {
  if (first && second) return {};
  if (first) return second;
  if (second) return first;
  return Error{first.ErrorText() + "; " + second.ErrorText()};
}

bool IsMacroWithEvents(const KeyAssignmentRecord& record) {
  const ConstFunctionView function = record.Function();
  return function.Kind() == KIND_MACRO && function.EventCount() > 0;
}

Error StoreFull() { return Error{"the macro store already holds " + std::to_string(MACRO_STORE_CAPACITY) + " macros"}; }

std::string Quoted(std::u16string_view name) { return "\"" + Utf16ToUtf8(name) + "\""; }

// Appends `record` under `name` with the record's header; the record takes the name.
Result<bool> AddUnderName(KeyAssignmentRecord& record, std::u16string_view name, MacroStore& store) {
  if (store.Full()) return StoreFull();
  record.SetName(name);
  store.Append(record);
  return true;
}

// The header a macro read from the keyboard gets: the default options and the repeat mode
// that the block plays.
void RewriteDeviceHeader(KeyAssignmentRecord& record) {
  // The first 41 bytes are zeroed before the defaults are applied, so nothing of the keyboard's
  // name and options survives.
  std::fill_n(record.Bytes.begin(), TAKE_OVER_CLEARED_HEADER, std::uint8_t{0});
  const KeyAssignmentRecord defaults = DefaultMacroRecord();
  record.SetRecordFlags(defaults.RecordFlags());
  record.SetFixedDelayMs(defaults.FixedDelayMs());
  const ConstFunctionView function = std::as_const(record).Function();
  record.SetRepeatCount(function.RepeatCount() != 0 ? function.RepeatCount() : 1);
  // Mode 1 loops until a press, 0 plays a set count, and 2 goes with a count of 0. Count 3 without
  // a loop gives mode 0 and repeat count 3; count 0 gives mode 2 and repeat count 1.
  record.SelectRepeatMode(function.LoopUntilPress() ? 1 : function.RepeatCount() != 0 ? 0 : 2);
}

}  // namespace

Result<int> ImportMacro(MacroEditSession& session, const std::filesystem::path& path) {
  const MacroStore& store = session.Store();
  if (store.Full()) return StoreFull();
  const auto file = ReadMacroFile(path);
  if (!file) return Error{file.ErrorText()};

  const std::u16string fileName = file.Value().Name();
  std::u16string name = fileName;
  // Tries Name#1, Name#2 and on while the name is taken, at most as many times as there are stored
  // macros. The check after the loop reports the case where all of them were taken.
  for (int n = 0; n < store.Count() && store.NameInUse(name);) name = SuffixedName(fileName, ++n);
  if (store.NameInUse(name))
    return Error{path.string() + ": the name " + Quoted(fileName) + " and its numbered variants are in use"};

  // The session's header is copied before NewMacro and the edit below, so the imported macro keeps
  // the session's header rather than the file's.
  const KeyAssignmentRecord header = session.EditRecord();
  // An unnamed macro already in the store is taken as the target before a new one is made.
  int target = store.FindByName(u"");
  if (target < 0) target = session.NewMacro(name);
  if (target < 0) return StoreFull();

  KeyAssignmentRecord& edit = session.EditRecord();
  edit = file.Value();
  edit.SetHeader(header);
  edit.SetName(name);
  // An unnamed file macro is stored all the same; NameUnnamed gives it a name below.
  session.StoreEdit(target);
  session.NameUnnamed(true);
  session.LoadForEdit(target);
  return target;
}

Status TakeOverDeviceMacro(KeyAssignmentRecord& record, MacroStore& store, const std::filesystem::path& configFolder) {
  // Records that are not macros, or that hold no events, are left alone and answer success.
  if (!IsMacroWithEvents(record)) return {};
  const Status loaded = LoadStore(configFolder, store);
  // The record as read is kept: the stored copy keeps its own bytes with the default header, while
  // `record` gets the rewritten one.
  const KeyAssignmentRecord asRead = record;
  RewriteDeviceHeader(record);

  // If a stored macro plays the same events, no entry is added. The record only takes that macro's
  // name, and nothing is saved.
  const int same = store.FindBySequence(std::as_const(record).Function(), 0);
  if (same >= 0) {
    record.SetName(store.Name(same));
    return loaded;
  }
  const std::u16string name = FirstFreeName(store, DEVICE_MACRO_NAMES);
  if (name.empty()) return Combined(loaded, Error{"every name from [00000] to [00099] is in use"});
  if (store.Full()) return Combined(loaded, StoreFull());
  KeyAssignmentRecord stored = asRead;
  stored.SetHeader(DefaultMacroRecord());
  stored.SetName(name);
  store.Append(stored);
  record.SetName(name);
  return Combined(loaded, SaveStore(configFolder, store));
}

Result<bool> MergeMacroInto(KeyAssignmentRecord& record, MacroStore& store) {
  if (!IsMacroWithEvents(record)) return false;
  const std::u16string name = record.Name();
  const int named = store.FindByName(name);
  if (named < 0) return AddUnderName(record, name, store);

  // The search starts at the named macro. If that macro itself plays the same events, nothing is
  // added.
  const int same = store.FindBySequence(std::as_const(record).Function(), named);
  if (same == named) return false;
  // The first free variant from Name#1 to Name#100 gets the macro. Reaching the variant that
  // already holds these events stops the search: with Name#1 taken by another macro and Name#2 by
  // an equal one, the record takes Name#2.
  for (int n = 1; n <= MERGE_SUFFIX_LIMIT; ++n) {
    const std::u16string candidate = SuffixedName(name, n);
    if (!store.NameInUse(candidate)) return AddUnderName(record, candidate, store);
    if (same >= 0 && store.Name(same) == candidate) break;
  }
  if (same < 0) return Error{"no free numbered variant of the name " + Quoted(name)};
  record.SetName(store.Name(same));
  return false;
}

Status MergeProfileMacro(KeyAssignmentRecord& record, MacroStore& store, const std::filesystem::path& configFolder) {
  if (!IsMacroWithEvents(record)) return {};
  const Status loaded = LoadStore(configFolder, store);
  const auto added = MergeMacroInto(record, store);
  if (!added) return Combined(loaded, Error{added.ErrorText()});
  // Saves only when a macro was appended. `false` means the record took an existing macro's name.
  return Combined(loaded, added.Value() ? SaveStore(configFolder, store) : Status());
}

}  // namespace r36
