#pragma once
// The driver's main loop: the keyboard on the bus through a transport, control lines on
// standard input, what happens on standard output (one line each, for scripts to wait on).
//
// Control lines: "key CODE", "gmode on|off", "data" (the keyboard reports by itself),
// "unplug", "plug", "unplug-at N" (leave the bus at the N-th command from now, without
// answering it), "outputs" (print how many commands the keyboard interface took), "quit". End of input quits too; so do
// SIGINT and SIGTERM.
//
// Output lines: "plugged firmware XXXX", "unplugged", "unplugged at command N",
// "restarting", "outputs N", "error: ...".

#include <cstdint>

#include "emulator/kernel/kernel_driver.h"

namespace r36 {

// How long the keyboard stays off the bus when it restarts after a flash.
inline constexpr int RESTART_GONE_MS = 300;

// Serves until told to quit; the exit status for main().
int ServeKeyboard(KernelKeyboard& keyboard, KernelDriver& driver);

}  // namespace r36
