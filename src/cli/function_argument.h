#pragma once
// The FUNCTION argument of `r36ctl key assign`, applied to one button of a profile:
//   NAME                          a function of the assignment menu, by component name
//   launch:PATH | text:STRING     launch a program, type a text
//   combo:[Ctrl+][Shift+][Alt+][Win+]KEY     a key combination (KEY may be left out)
//   fire-mouse:left|right|middle:SPEED:TIMES a repeating mouse button
//   fire-key:KEY:SPEED:TIMES      a repeating key
//   macro:NAME                    a macro of the store, repeated as `repeat` says

#include <string_view>
#include <vector>

#include "base/result.h"
#include "device/profile_data.h"
#include "macro/macro_store.h"
#include "skin/key_names.h"

namespace r36::cli {

// Repeat mode of a macro assignment: 0 `Times` times, 1 until the key is pressed again,
// 2 while the key is held.
struct MacroRepeat {
  int Mode = 0;
  int Times = 1;
};

// Changes nothing and answers an error that says what is wrong when the argument is not
// understood or refused.
Status AssignFunctionArgument(ProfileData& profile, int button, std::string_view argument, const KeyNames& keyNames,
                              const MacroStore& macros, MacroRepeat repeat);

// The NAMEs the argument takes, in menu order: the assignment menu's functions that need
// no details.
std::vector<std::string_view> AssignableFunctionNames();

}  // namespace r36::cli
