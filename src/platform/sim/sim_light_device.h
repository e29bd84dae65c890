#pragma once
// The light test device as a simulated HID device.

#include "emulator/virtual_light_device.h"
#include "platform/sim/sim_hid_device.h"

namespace r36 {

// Ids LIGHT_TEST_VID/LIGHT_TEST_PID, its usage page and usage, the frame as output report
// and the tick and zones as feature reports; the handlers refer to `device`, which must
// outlive the simulated one.
SimDeviceDescription VirtualLightDescription(VirtualLightDevice& device);

}  // namespace r36
