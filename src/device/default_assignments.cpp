#include "device/default_assignments.h"

namespace r36 {

namespace {

struct DefaultAssignment {
  FunctionKind Kind;
  std::uint8_t FunctionId;
  std::uint16_t Event;
};

// Kind, text id of the name, consumer-control press.
constexpr DefaultAssignment DEFAULTS[MACRO_BUTTON_COUNT] = {
    {KIND_SYSTEM, 47, 0x1223},      // www Home
    {KIND_SYSTEM, 64, 0x118A},      // E-Mail
    {KIND_MULTIMEDIA, 22, 0x1183},  // Open player
    {KIND_SYSTEM, 63, 0x1192},      // Calculator
};

}  // namespace

KeyAssignmentRecord DefaultKeyRecord(int button) {
  const DefaultAssignment& d = DEFAULTS[button >= 0 && button < MACRO_BUTTON_COUNT ? button : 0];
  KeyAssignmentRecord record;
  const FunctionView function = record.Function();
  function.SetKindByte(d.Kind);
  function.SetFunctionId(d.FunctionId);
  function.SetEventCount(1);
  function.SetEvent(0, d.Event);
  return record;
}

}  // namespace r36
