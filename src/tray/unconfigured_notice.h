#pragma once
// Tells the user, once per ids, of a keyboard that looks like one of ours by its
// collections but reports ids the program was not given, and which command adds them.

#include <functional>
#include <set>
#include <string>

#include "device/hid.h"
#include "drivers/ids_files.h"
#include "drivers/unconfigured_devices.h"
#include "platform/linux/hidraw_controller.h"

namespace r36 {

class UnconfiguredNotice {
 public:
  // `hidraw` is null for the virtual keyboard; its nodes are read even where this user may
  // not open them (as a keyboard at unknown ids mostly is).
  UnconfiguredNotice(HidController& controller, const HidrawController* hidraw, const DeviceIdsRegistry& ids,
                     std::function<void(const std::string& hint)> say);

  // Looks at the devices there now; says each new one.
  void Check();

 private:
  std::vector<UnconfiguredDevice> Find() const;

  HidController& controller_;
  const HidrawController* hidraw_;
  const DeviceIdsRegistry& ids_;
  std::function<void(const std::string&)> say_;
  std::set<UsbId> said_;
};

}  // namespace r36
