#pragma once
// The start-up check of the single-instance rule: whether this start runs as the program's
// instance, or hands a request to the running instance and quits.

#include <chrono>
#include <ostream>

#include "platform/linux/single_instance.h"
#include "program/command_line.h"

namespace r36 {

// FAILED: this start quits after saying why (on `debug`): a "Destroy" found no instance
// to end, or the single-instance folder is not this user's alone.
enum class InstanceDecision { RUN, QUIT, FAILED };

// How long a "Destroy" start waits for the running instance to end before killing it.
inline constexpr std::chrono::milliseconds INSTANCE_END_TIMEOUT{5000};
// How much longer it waits for an instance that finishes a firmware update first: the
// update's own waits end well within this (a few writing attempts of 3 s replies, then the
// restart's two phases of 30 s).
inline constexpr std::chrono::milliseconds UPDATE_END_TIMEOUT{120000};

// A plain start runs when it is the first instance (it then holds the lock and listens);
// with another instance running it sends that instance MSG_SHOW_REQUEST and quits. A
// "Destroy" start always quits: with an instance running it first sends MSG_CLOSE_REQUEST
// (REQUEST_DELETE with "DestroyDelete", else REQUEST_NORMAL) and waits up to waitTimeout
// for that process to end, killing it after that; without one it fails. An
// instance that answers it finishes a firmware update first is given updateTimeout more,
// and the wait says so. Debug lines, the wait's outcome among them, go to `debug`.
//
// options.DeleteConfigOnExit only chooses the code sent here: a start that runs has it
// false already, as the word takes effect only together with "Destroy".
InstanceDecision DecideInstance(SingleInstance& instance, const CommandLineOptions& options, std::ostream& debug,
                                std::chrono::milliseconds waitTimeout = INSTANCE_END_TIMEOUT,
                                std::chrono::milliseconds updateTimeout = UPDATE_END_TIMEOUT);

}  // namespace r36
