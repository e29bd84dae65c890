#pragma once
// r36ctl prints names, paths and texts that come from files: a profile name or a file name
// can hold escape sequences that a terminal would act on. Everything the tool prints goes
// through this filter, which writes such characters as visible escapes instead.

#include <memory>
#include <ostream>
#include <string>
#include <string_view>

namespace r36::cli {

// The text with control characters other than line feed and tab (C0, DEL, C1) written as
// \u00XX and bytes that are not UTF-8 as \xHH. Inside a JSON string \u00XX means the same
// character, so JSON output stays valid.
std::string EscapeForTerminal(std::string_view text);

// While it lives, std::cout and std::cerr escape what they print, line by line.
class TerminalSafeOutput {
 public:
  TerminalSafeOutput();
  ~TerminalSafeOutput();
  TerminalSafeOutput(const TerminalSafeOutput&) = delete;
  TerminalSafeOutput& operator=(const TerminalSafeOutput&) = delete;

  // Standard output unfiltered, after what std::cout holds: for the progress bar, which
  // redraws its line with a carriage return.
  static std::ostream& Raw();

 private:
  class EscapingBuffer;
  std::unique_ptr<EscapingBuffer> out_;
  std::unique_ptr<EscapingBuffer> err_;
};

}  // namespace r36::cli
