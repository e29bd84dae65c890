// The R36 device object fed with any input report, then given time to act on it.
#include "drivers/r36/r36_fixture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace r36;
  static test::R36Rig* rig = [] {
    auto* created = new test::R36Rig();
    created->Plug();
    created->Connect();
    return created;
  }();
  if (size < 2) return 0;
  const std::uint8_t reportId = data[0];
  rig->R36->HandleInputReport(*rig->Device, reportId, std::span(data + 1, size - 1));
  rig->Host.AdvanceBy(data[1] % 4 == 0 ? 250 : 1);
  if (rig->Window.UiDepth != 0) __builtin_trap();
  return 0;
}
