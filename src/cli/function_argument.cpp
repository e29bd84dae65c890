/*
 * Turns the FUNCTION argument of "key assign" into a change to one button's KeyAssignmentRecord in
 * a ProfileData. AssignFunctionArgument splits off the kind before the first colon and dispatches
 * on it. Launch and text write a string into the profile's byte area for the button. Bare names go
 * through the assignment menu. Combo, fire-mouse, fire-key and macro each build a work record from
 * SetupWorkRecord and copy it back only when the builder accepts it. ForOfferedItems walks the
 * visible menu for both Offered and AssignableFunctionNames.
 */
#include "cli/function_argument.h"

#include <array>
#include <charconv>
#include <filesystem>
#include <system_error>

#include "assign/assign_function.h"
#include "assign/assignment_menu.h"
#include "assign/function_catalogue.h"
#include "base/utf.h"
#include "macro/macro_edit_session.h"
#include "macro/macro_encodings.h"

namespace r36::cli {

namespace {

Error Refused(std::string_view what) { return Error{std::string(what)}; }

// A program path as r36plus will find it, which runs in a folder of its own: relative to
// the working folder of this command. Addresses ("https://...") go to the opener as they are.
Result<std::string> AbsoluteLaunchPath(std::string_view value) {
  // Anything containing "://" is passed on unchanged. Any other value is resolved against the
  // current working folder, so "bin/tool" run from /work becomes /work/bin/tool.
  if (value.find("://") != std::string_view::npos) return std::string(value);
  std::error_code ec;
  const std::filesystem::path path = std::filesystem::absolute(std::filesystem::path(value), ec);
  if (ec) return Refused("launch: cannot tell where " + std::string(value) + " is: " + ec.message());
  return path.string();
}

// Accepts only a whole decimal number within min and max. "12x", an empty text, a leading space or
// plus, overflow, and "300" with a max of 255 all give nullopt.
std::optional<int> Number(std::string_view text, int min, int max) {
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value < min || value > max) return std::nullopt;
  return value;
}

Result<std::uint16_t> KeyPress(std::string_view name, const KeyNames& keyNames) {
  const auto usage = keyNames.UsageFromTableName(Utf8ToUtf16(name));
  // Names are matched against the skin's key table after conversion to UTF-16, so they must be
  // spelled as in that table.
  if (!usage) return Refused("unknown key name '" + std::string(name) + "' (names as 'A', 'F5', 'NPAD 7')");
  return EventFromUsage(*usage, false);
}

// Splits "a:b:c" from the right into the part before the last two colons and those two.
bool SplitSpeedTimes(std::string_view text, std::string_view& head, int& speed, int& times) {
  // Worked example: "NPAD 7:10:3" gives head "NPAD 7", speed 10 and times 3. Because the split
  // runs from the right, any earlier colons stay in head.
  const std::size_t second = text.rfind(':');
  if (second == std::string_view::npos) return false;
  // If the only colon is at position 0, second - 1 wraps to npos and rfind finds that same colon
  // again. The second == 0 test then rejects it.
  const std::size_t first = text.rfind(':', second - 1);
  if (first == std::string_view::npos || second == 0) return false;
  head = text.substr(0, first);
  const auto s = Number(text.substr(first + 1, second - first - 1), FIRE_SPEED_MIN, FIRE_SPEED_MAX);
  const auto t = Number(text.substr(second + 1), 0, FIRE_TIMES_MAX);
  if (!s || !t) return false;
  speed = *s;
  times = *t;
  return true;
}

// Visits the items of the menu that a keyboard is offered; a hidden sub-menu hides its items.
template <class Visit>
void ForOfferedItems(const std::vector<AssignmentMenuItem>& items, const Visit& visit) {
  for (const AssignmentMenuItem& item : items) {
    // Visibility is judged with default DeviceCapabilities. The continue also skips the recursion,
    // so nothing under a hidden sub-menu is visited.
    if (!MenuItemVisible(item, DeviceCapabilities{})) continue;
    visit(item);
    ForOfferedItems(item.Children, visit);
  }
}

bool Offered(std::string_view name) {
  bool offered = false;
  // Walks the whole visible menu without stopping early, and is true if any visible item carries
  // the name.
  ForOfferedItems(AssignmentMenu(), [&](const AssignmentMenuItem& item) { offered = offered || item.Name == name; });
  return offered;
}

Status AssignMenuItem(KeyAssignmentRecord& record, std::string_view name) {
  const AssignmentMenuItem* item = FindMenuItem(name);
  // An item whose Entry is negative is refused as unknown, the same as a name that is not found.
  if (item == nullptr || item->Entry < 0)
    return Refused("unknown function '" + std::string(name) + "' (see 'r36ctl key --help')");
  if (!Offered(name)) return Refused("'" + std::string(name) + "' is not offered for this keyboard");
  // Functions that need details are refused here, so they can only be set through their own kinds.
  // This also keeps them out of AssignableFunctionNames.
  if (SetupModeOfItem(name) || item->Entry == CATALOGUE_LAUNCH_PROGRAM || item->Entry == CATALOGUE_SEND_STRING)
    return Refused("'" + std::string(name) + "' needs its details: use launch:, text:, combo:, fire-key: or macro:");
  AssignCatalogueFunction(record, item->Entry);
  return {};
}

Status AssignCombination(KeyAssignmentRecord& record, std::string_view description, const KeyNames& keyNames) {
  static constexpr std::array<std::string_view, 4> MODIFIERS = {"Ctrl", "Shift", "Alt", "Win"};
  KeyCombinationChoices choices;
  bool anyModifier = false;
  // Trace of "Ctrl+Shift+A": pass one strips "Ctrl+", pass two strips "Shift+", and pass three
  // matches nothing, so the loop ends and "A" is looked up as a key. Modifiers may come in any
  // order. For "Ctrl+Alt" the last match empties the text, so no key is set. Matching is
  // case-sensitive, so "ctrl+A" is looked up whole as a key name.
  for (bool more = true; more;) {
    more = false;
    for (std::size_t i = 0; i < MODIFIERS.size(); ++i) {
      const std::string_view modifier = MODIFIERS[i];
      // A modifier counts only as the whole text or when followed by '+'. "CtrlX" therefore falls
      // through to the key lookup.
      const bool last = description == modifier;
      if (last || (description.starts_with(modifier) && description.size() > modifier.size() &&
                   description[modifier.size()] == '+')) {
        choices.Modifiers[i] = anyModifier = true;
        description.remove_prefix(last ? description.size() : modifier.size() + 1);
        more = !last;
        break;
      }
    }
  }
  if (!description.empty()) {
    const auto key = KeyPress(description, keyNames);
    if (!key) return Refused(key.ErrorText());
    choices.KeyEvent = key.Value();
  }
  // None is set whenever no modifier was given, even when a key was. Neither a modifier nor a key
  // ends in the refusal below.
  choices.None = !anyModifier;
  // The build works on a copy, so a refused combination leaves the caller's record untouched.
  KeyAssignmentRecord work = SetupWorkRecord(&record, SetupMode::COMBINATION, CATALOGUE_COMBINATION);
  if (!BuildKeyCombination(work, choices)) return Refused("a key combination needs a key or a modifier");
  record = work;
  return {};
}

Status AssignMouseFire(KeyAssignmentRecord& record, std::string_view description) {
  std::string_view button;
  MouseFireChoices choices;
  if (!SplitSpeedTimes(description, button, choices.Speed, choices.Times))
    return Refused("fire-mouse needs BUTTON:SPEED:TIMES with SPEED 1-255 and TIMES 0-255");
  // Button names are accepted in lower case only.
  if (button == "left")
    choices.Button = MOUSE_LEFT;
  else if (button == "right")
    choices.Button = MOUSE_RIGHT;
  else if (button == "middle")
    choices.Button = MOUSE_MIDDLE;
  else
    return Refused("fire-mouse: the button is left, right or middle");
  KeyAssignmentRecord work = SetupWorkRecord(&record, SetupMode::MOUSE_FIRE, CATALOGUE_MOUSE_FIRE);
  if (!BuildMouseFire(work, choices)) return Refused("fire-mouse was refused");
  record = work;
  return {};
}

Status AssignKeyFire(KeyAssignmentRecord& record, std::string_view description, const KeyNames& keyNames) {
  std::string_view keyName;
  KeyFireChoices choices;
  if (!SplitSpeedTimes(description, keyName, choices.Speed, choices.Times))
    return Refused("fire-key needs KEY:SPEED:TIMES with SPEED 1-255 and TIMES 0-255");
  const auto key = KeyPress(keyName, keyNames);
  if (!key) return Refused(key.ErrorText());
  choices.KeyEvent = key.Value();
  KeyAssignmentRecord work = SetupWorkRecord(&record, SetupMode::KEY_FIRE, CATALOGUE_KEY_FIRE);
  if (!BuildKeyFire(work, choices)) return Refused("fire-key was refused for this key");
  record = work;
  return {};
}

// As the macro choice of the setup dialog: the key keeps its header, takes the macro's
// name and events, and the repeat mode chosen.
Status AssignMacro(KeyAssignmentRecord& record, std::string_view name, const MacroStore& macros, MacroRepeat repeat,
                   const KeyNames& keyNames) {
  const int index = macros.FindByName(Utf8ToUtf16(name));
  // An empty name is refused even if the store could match it.
  if (name.empty() || index < 0) return Refused("no macro named '" + std::string(name) + "' (see 'r36ctl macro list')");
  MacroEditSession session;
  // The session gets its own copy of the store. The work record and repeat mode are set before the
  // macro is loaded, and the count is set after the event list is filled. The record is copied
  // back only if BuildMacroBlock succeeds.
  session.Store() = macros;
  session.EditRecord() = SetupWorkRecord(&record, SetupMode::MACRO_CHOICE, CATALOGUE_MACRO);
  session.EditRecord().SelectRepeatMode(repeat.Mode);
  session.LoadForEdit(index);
  session.FillListFromBlock(keyNames);
  session.SetRepeatCount(repeat.Times);
  if (!session.BuildMacroBlock()) return Refused("the macro could not be assigned");
  record = session.EditRecord();
  return {};
}

}  // namespace

Status AssignFunctionArgument(ProfileData& profile, int button, std::string_view argument, const KeyNames& keyNames,
                              const MacroStore& macros, MacroRepeat repeat) {
  KeyAssignmentRecord record = profile.KeyRecord(button);
  const std::size_t colon = argument.find(':');
  // With no colon, the whole argument is a menu NAME and kind is empty. Otherwise value is
  // everything after the first colon, so "fire-key:A:10:2" gives kind "fire-key" and value
  // "A:10:2".
  const std::string_view kind = colon == std::string_view::npos ? std::string_view() : argument.substr(0, colon);
  const std::string_view value = colon == std::string_view::npos ? argument : argument.substr(colon + 1);
  Status status;
  if (kind == "launch" || kind == "text") {
    if (value.empty()) return Refused(std::string(kind) + ": the text is empty");
    const auto given = kind == "launch" ? AbsoluteLaunchPath(value) : Result<std::string>(std::string(value));
    if (!given) return Error{given.ErrorText()};
    const std::u16string text = Utf8ToUtf16(given.Value());
    // Length is counted in UTF-16 code units after conversion, and launch paths are counted after
    // they are made absolute.
    if (text.size() > KEY_TEXT_MAX_CHARS) return Refused(std::string(kind) + ": longer than 520 characters");
    const bool launch = kind == "launch";
    // The text and the key record are both written into a copy, which then replaces the profile as
    // a whole.
    ProfileData changed = profile;
    AssignTextFunction(record, launch ? changed.LaunchPathBytes(button) : changed.SendTextBytes(button), button,
                       launch ? CATALOGUE_LAUNCH_PROGRAM : CATALOGUE_SEND_STRING, text);
    changed.SetKeyRecord(button, record);
    profile = changed;
    return {};
  }
  if (kind.empty())
    status = AssignMenuItem(record, argument);
  else if (kind == "combo")
    status = AssignCombination(record, value, keyNames);
  else if (kind == "fire-mouse")
    status = AssignMouseFire(record, value);
  else if (kind == "fire-key")
    status = AssignKeyFire(record, value, keyNames);
  else if (kind == "macro")
    status = AssignMacro(record, value, macros, repeat, keyNames);
  else
    return Refused("unknown kind of function '" + std::string(kind) + ":'");
  // Only a successful assignment is written back. On a refusal the profile stays as it was.
  if (status.Ok()) profile.SetKeyRecord(button, record);
  return status;
}

std::vector<std::string_view> AssignableFunctionNames() {
  std::vector<std::string_view> names;
  // Each visible item with a catalogue entry is tried on a scratch record. Only names that
  // AssignMenuItem accepts are listed.
  ForOfferedItems(AssignmentMenu(), [&names](const AssignmentMenuItem& item) {
    KeyAssignmentRecord scratch;
    if (item.Entry >= 0 && AssignMenuItem(scratch, item.Name).Ok()) names.push_back(item.Name);
  });
  return names;
}

}  // namespace r36::cli
