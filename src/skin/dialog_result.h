#pragma once
// The answers of a skinned dialog, as the modal wait returns them.

namespace r36 {

inline constexpr int DIALOG_OK = 1;
// Cancel, Exit, or a wait that ended otherwise (the window closed, the program ends).
inline constexpr int DIALOG_CANCEL = 2;

}  // namespace r36
