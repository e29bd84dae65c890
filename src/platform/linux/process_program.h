#pragma once
// The program a running process is: its executable, or for an interpreter the script it
// runs, read from /proc. Desktops that report a window's process id lead here.

#include <string>
#include <string_view>
#include <vector>

namespace r36 {

// The interpreter family of an executable's file name, its version stripped ("python3.11"
// is "python", "perl5.36" is "perl"), or empty text for a program that runs no script.
std::string InterpreterOf(std::string_view fileName);

// The script that an interpreter of `family` runs with `arguments` (its command line
// without the interpreter itself): the first argument past its options, as written. Empty
// text where the code comes inline (-c, -e), from a module (-m) or from standard input.
std::string ScriptOfArguments(std::string_view family, const std::vector<std::string>& arguments);

// The program of process `pid`: the script an interpreter runs (resolved against the
// process's working folder), else its executable. Empty text when the process is gone or
// not ours to read.
std::string ProgramOfProcess(int pid);

}  // namespace r36
