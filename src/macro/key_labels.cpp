/*
 * Builds the texts shown for a key's assignment. ButtonLabel tries a launch or typing action
 * first, then by function kind falls back to AssignmentText, and last to the text of the
 * function's name id. AssignmentText shows a combination as modifier names joined by '+', a mouse
 * fire as a click text, a key fire as its key name, and macros by the record's name. ShortenedText
 * and FileNamePart keep long targets short, and HostActionLines lists each key that starts a
 * program or types a text.
 */
#include "macro/key_labels.h"

#include <array>

#include "assign/assignment_menu.h"
#include "device/default_assignments.h"
#include "device/host_action.h"
#include "macro/macro_encodings.h"
#include "text/languages.h"
#include "text/text_ids.h"

namespace r36 {

namespace {

std::u16string CombinationText(const KeyAssignmentRecord& record, const KeyNames& keyNames) {
  // Modifiers[i] is named by MODIFIER_NAMES[i].
  static constexpr std::array<std::u16string_view, 4> MODIFIER_NAMES = {u"Ctrl", u"Shift", u"Alt", u"Win"};
  const KeyCombinationChoices choices = ReadKeyCombination(record, keyNames);
  std::u16string text;
  const auto append = [&text](std::u16string_view part) {
    // '+' goes only between parts, e.g. Ctrl and Shift with key A give "Ctrl+Shift+A".
    if (!text.empty()) text += u'+';
    text += part;
  };
  // With None set the modifiers are skipped and only the key text can appear.
  if (!choices.None)
    for (std::size_t i = 0; i < MODIFIER_NAMES.size(); ++i)
      if (choices.Modifiers[i]) append(MODIFIER_NAMES[i]);
  if (!choices.KeyText.empty()) append(choices.KeyText);
  return text;
}

std::u16string MouseButtonText(const KeyAssignmentRecord& record) {
  switch (ReadMouseFire(record).Button) {
    case MOUSE_RIGHT:
      return GetText(TEXT_RB_CLICK);
    case MOUSE_MIDDLE:
      return GetText(TEXT_MB_CLICK);
    // Any button other than right and middle is shown as a left click.
    default:
      return GetText(TEXT_LB_CLICK);
  }
}

constexpr std::size_t SHORT_TEXT_CHARS = 24;

// A launch or typing key as the menu makes it; anything else asking for the same is shown
// for what it does.
bool IsMenuHostAction(ConstFunctionView function, const HostAction& action, int button) {
  const int nameId = action.TypesText ? TEXT_ASSIGN_A_STRING : TEXT_LAUNCH_PROGRAM;
  // Only a device function with exactly one event, the name id the menu uses and this same button
  // counts as made by the menu.
  return function.Kind() == KIND_DEVICE_FUNCTION && function.EventCount() == 1 && function.FunctionId() == nameId &&
         action.Button == button;
}

// The label of a key that starts a program or types a text; empty when the button it names
// holds nothing to start or type (the program then does nothing).
std::u16string HostActionLabel(const ProfileData& profile, int button, const HostAction& action) {
  // An out-of-range button gives an empty label, so ButtonLabel falls back to its general rules.
  if (action.Button >= MACRO_BUTTON_COUNT) return {};
  const std::u16string target = action.TypesText ? profile.SendText(action.Button) : profile.LaunchPath(action.Button);
  const KeyAssignmentRecord record = profile.KeyRecord(button);
  const bool fromMenu = IsMenuHostAction(record.Function(), action, button);
  if (action.TypesText) {
    // A menu-made typing key shows its text shortened, or the menu's name when empty; others are
    // prefixed "Type: " and show nothing when there is no text.
    if (fromMenu) return target.empty() ? GetText(TEXT_ASSIGN_A_STRING) : ShortenedText(target);
    return target.empty() ? std::u16string() : u"Type: " + ShortenedText(target);
  }
  // A menu-made launch shows only the file name, any other launch the full path.
  if (fromMenu) return target.empty() ? GetText(TEXT_LAUNCH_PROGRAM) : std::u16string(FileNamePart(target));
  return target.empty() ? std::u16string() : u"Launch: " + target;
}

}  // namespace

std::u16string ShortenedText(std::u16string_view text) {
  std::u16string shown;
  // Control characters and DEL among the first 24 become U+21B5, and an ellipsis marks a cut, e.g.
  // a 30-character text shows 24 characters plus '…'.
  for (const char16_t c : text.substr(0, SHORT_TEXT_CHARS)) shown += (c < u' ' || c == u'\x7F') ? u'\u21B5' : c;
  if (text.size() > SHORT_TEXT_CHARS) shown += u'\u2026';
  return shown;
}

std::vector<std::u16string> HostActionLines(const ProfileData& profile) {
  std::vector<std::u16string> lines;
  for (int button = 0; button < MACRO_BUTTON_COUNT; ++button) {
    const KeyAssignmentRecord record = profile.KeyRecord(button);
    const auto action = HostActionOf(record.Function());
    if (!action || action->Button >= MACRO_BUTTON_COUNT) continue;
    // Keys are named from their index, so button 0 gives "P1".
    const std::u16string key = u"P" + std::u16string(1, static_cast<char16_t>(u'1' + button));
    if (action->TypesText) {
      if (const std::u16string text = profile.SendText(action->Button); !text.empty())
        lines.push_back(key + u" types: " + ShortenedText(text));
    } else if (const std::u16string path = profile.LaunchPath(action->Button); !path.empty()) {
      lines.push_back(key + u" starts " + path);
    }
  }
  return lines;
}

std::u16string_view FileNamePart(std::u16string_view path) {
  // Both '/' and '\' separate, e.g. "C:\Tools\run.exe" gives "run.exe"; without a separator the
  // whole path is returned.
  const std::size_t separator = path.find_last_of(u"/\\");
  return separator == std::u16string_view::npos ? path : path.substr(separator + 1);
}

std::u16string AssignmentText(SetupMode mode, const KeyAssignmentRecord& record, const KeyNames& keyNames) {
  switch (mode) {
    case SetupMode::COMBINATION:
      return CombinationText(record, keyNames);
    case SetupMode::MOUSE_FIRE:
      return MouseButtonText(record);
    case SetupMode::KEY_FIRE:
      return ReadKeyFire(record, keyNames).KeyText;
    case SetupMode::MACRO_MANAGER:
    case SetupMode::MACRO_CHOICE:
      break;
  }
  // Macros, and any mode not handled above, show the record's name.
  return record.Name();
}

std::u16string ButtonLabel(const ProfileData& profile, int button, const KeyNames& keyNames) {
  const KeyAssignmentRecord record = profile.KeyRecord(button);
  const ConstFunctionView function = record.Function();
  // An empty host-action label drops through to the rules below.
  if (const auto action = HostActionOf(function))
    if (std::u16string label = HostActionLabel(profile, button, *action); !label.empty()) return label;
  // Every function the program makes carries the id of its name; one without (written by
  // another tool) is kept as it is and shown for what it is.
  if (function.FunctionId() == 0) return std::u16string(UNKNOWN_FUNCTION_LABEL);
  switch (function.Kind()) {
    case KIND_MOUSE_FIRE:
      return AssignmentText(SetupMode::MOUSE_FIRE, record, keyNames);
    case KIND_COMBINATION:
      return AssignmentText(SetupMode::COMBINATION, record, keyNames);
    case KIND_KEY_FIRE:
      return AssignmentText(SetupMode::KEY_FIRE, record, keyNames);
    case KIND_MACRO:
      return AssignmentText(SetupMode::MACRO_CHOICE, record, keyNames);
    default:
      break;
  }
  // Other kinds show the text of their name id, or the unknown label when it has none.
  const int nameId = NameIdOfFunction(function);
  return nameId == 0 ? std::u16string(UNKNOWN_FUNCTION_LABEL) : GetText(nameId);
}

}  // namespace r36
