#pragma once
// The program's command-line words. Each word is compared whole and case-sensitively;
// other words are ignored, and order and repetition do not matter.

#include <span>
#include <string_view>

namespace r36 {

struct CommandLineOptions {
  bool DestroyMode = false;         // "Destroy": only ask a running instance to quit
  bool DeleteConfigOnExit = false;  // "DestroyDelete", only together with "Destroy"
  bool ShowAtStart = true;          // cleared by "Hide"
  bool AppDemoMode = false;         // "Demo"
  bool BetaMode = false;            // "Beta"
};

// words are the arguments after the program name.
CommandLineOptions ParseCommandLine(std::span<const std::string_view> words);

}  // namespace r36
