#pragma once
// The arguments r36plus is started with: the start words of the single-instance rule
// (passed on untouched) and the options of this program, which start with "-".

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "device/device_ids.h"

namespace r36 {

struct StartArguments {
  enum class Action { RUN, HELP, VERSION, USAGE_ERROR };
  Action What = Action::RUN;
  std::string Error;               // with USAGE_ERROR: the refused argument and why
  std::vector<std::string> Words;  // start words: Hide, Demo, Beta, Destroy, DestroyDelete
  bool Virtual = false;
  std::string VirtualState;         // empty: the default file in the configuration folder
  std::string VirtualControl;       // empty: no control pipe
  std::string VirtualLight;         // non-empty: a light test device writes its frames there
  std::optional<UsbId> VirtualIds;  // the virtual keyboard presents itself under these ids
};

// args are the arguments after the program name.
StartArguments ReadStartArguments(const std::vector<std::string>& args);

extern const std::string_view START_USAGE;

}  // namespace r36
