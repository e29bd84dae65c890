/*
 * Turns the argument words into CommandLineOptions in one pass over them, then applies a single
 * rule that ties "DestroyDelete" to "Destroy".
 */
#include "program/command_line.h"

namespace r36 {

CommandLineOptions ParseCommandLine(std::span<const std::string_view> words) {
  CommandLineOptions options;
  for (std::string_view word : words) {
    if (word == "Destroy")
      options.DestroyMode = true;
    else if (word == "DestroyDelete")
      options.DeleteConfigOnExit = true;
    else if (word == "Hide")
      options.ShowAtStart = false;
    else if (word == "Demo")
      options.AppDemoMode = true;
    else if (word == "Beta")
      options.BetaMode = true;
  }
  // Running after the loop makes the order of words irrelevant: {"DestroyDelete", "Destroy"} keeps
  // the flag, while "DestroyDelete" alone clears it.
  if (!options.DestroyMode) options.DeleteConfigOnExit = false;
  return options;
}

}  // namespace r36
