// Ids files: text anyone with write access to /etc/r36plus/ or the configuration folder
// may have written.
#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "drivers/ids_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace r36;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  DeviceIdsRegistry ids({{"R36", BuildDeviceIds({0x1209, 0x0001})}});
  const std::size_t lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
  for (const std::string& refusal : ids.AddText("f", text)) {
    // Every refusal names a line of the text.
    const std::size_t line = std::strtoul(refusal.c_str() + 2, nullptr, 10);
    if (!refusal.starts_with("f:") || line < 1 || line > lines) __builtin_trap();
  }
  // What was taken reads back the same once written out.
  for (const KnownKeyboard& keyboard : ids.Keyboards()) {
    const auto again = ParseIdsLine(FormatIdsLine({keyboard.ClassName, keyboard.Keyboard, {}}));
    if (!again || !again.Value() || again.Value()->Keyboard != keyboard.Keyboard) __builtin_trap();
  }
  return 0;
}
