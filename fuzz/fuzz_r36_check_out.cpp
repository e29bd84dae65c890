// Any device offered to the R36 device object's check-out: whatever it claims to be, a
// device taken must be the keyboard or a bootloader, and an unusable one is never sent a
// command.
#include <algorithm>
#include <cstring>

#include "device/usb_ids.h"
#include "drivers/r36/r36_fixture.h"

namespace {

std::uint16_t U16(const std::uint8_t* data, std::size_t size, std::size_t at) {
  return at + 1 < size ? static_cast<std::uint16_t>(data[at] | (data[at + 1] << 8)) : 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace r36;
  if (size < 16) return 0;
  test::R36Rig rig;
  SimDeviceDescription description;
  // Ids and usages mostly near the real ones, so that every check is reached.
  description.Attributes = {static_cast<std::uint16_t>(data[0] & 1 ? R36_VID : U16(data, size, 1)),
                            static_cast<std::uint16_t>(data[0] & 2 ? R36_PID : U16(data, size, 3)), U16(data, size, 5)};
  const std::uint16_t usage = data[0] & 4 ? R36_USAGE : (data[0] & 8 ? 0xFE08 : U16(data, size, 7));
  description.Caps = {usage, usage, static_cast<std::uint16_t>(data[0] & 16 ? 64 : data[9]),
                      static_cast<std::uint16_t>(data[0] & 16 ? 64 : data[10]), static_cast<std::uint16_t>(data[11])};
  description.InputIds = {data[12]};
  description.OutputIds = {data[13]};
  description.FeatureIds = {data[14]};
  std::vector<std::uint8_t> feature(data + 15, data + size);
  description.OnGetFeature = [feature](std::span<std::uint8_t> buffer) {
    std::copy_n(feature.begin(), std::min(feature.size(), buffer.size()), buffer.begin());
    return !feature.empty();
  };
  int commands = 0;
  description.OnOutput = [&commands](std::span<const std::uint8_t>) {
    ++commands;
    return std::optional<std::array<std::uint8_t, 63>>();
  };
  rig.Device = &rig.Controller.Plug(std::move(description));
  rig.R36 = std::make_unique<TClassDeviceR36>(rig.Host, rig.Controller, rig.Window, rig.Config.Path());
  rig.R36->Refresh();
  if (rig.R36->IsAlive()) {
    const bool bootloader = rig.R36->FirmwareVersion == 0;
    if (bootloader && rig.R36->Usable) __builtin_trap();
    if (!rig.R36->Usable && commands != 0) __builtin_trap();
  }
  return 0;
}
