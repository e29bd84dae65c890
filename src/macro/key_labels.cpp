#include "macro/key_labels.h"

#include <array>

#include "macro/macro_encodings.h"
#include "text/languages.h"
#include "text/text_ids.h"

namespace r36 {

namespace {

std::u16string CombinationText(const KeyAssignmentRecord& record, const KeyNames& keyNames) {
  static constexpr std::array<std::u16string_view, 4> MODIFIER_NAMES = {u"Ctrl", u"Shift", u"Alt", u"Win"};
  const KeyCombinationChoices choices = ReadKeyCombination(record, keyNames);
  std::u16string text;
  const auto append = [&text](std::u16string_view part) {
    if (!text.empty()) text += u'+';
    text += part;
  };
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
    default:
      return GetText(TEXT_LB_CLICK);
  }
}

}  // namespace

std::u16string_view FileNamePart(std::u16string_view path) {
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
  return record.Name();
}

std::u16string ButtonLabel(const KeyAssignmentRecord& record, std::u16string_view launchPath,
                           std::u16string_view sendText, const KeyNames& keyNames) {
  const ConstFunctionView function = record.Function();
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
  if (function.FunctionId() == TEXT_LAUNCH_PROGRAM)
    return launchPath.empty() ? GetText(TEXT_LAUNCH_PROGRAM) : std::u16string(FileNamePart(launchPath));
  if (function.FunctionId() == TEXT_ASSIGN_A_STRING)
    return sendText.empty() ? GetText(TEXT_ASSIGN_A_STRING) : std::u16string(sendText);
  return GetText(function.FunctionId());
}

}  // namespace r36
