#pragma once
// Which devices are offered a firmware update, and the row a device shows in the update list.

#include <functional>
#include <string>

#include "device/class_device.h"
#include "device/device_table.h"

namespace r36 {

enum class UpdateNeed {
  NOT_PRESENT,        // no device connected
  NOT_SUPPORTED,      // the device class updates no firmware
  NO_BUILT_IN_IMAGE,  // the program carries no image for it
  BOOTLOADER_MODE,    // found in its bootloader
  UNUSABLE,           // firmware outside the supported range
  OUTDATED,           // older than the built-in image
  UP_TO_DATE,
};

// Why `device` is or is not offered the built-in firmware.
UpdateNeed FirmwareUpdateNeed(TClassDevice& device);
// A short English text for `need`, for r36ctl.
std::string UpdateNeedText(UpdateNeed need);

// Marks every present device that supports updates and is unusable or older than its
// built-in image as pending (pending devices stay pending until they disappear), then hands
// the number of pending devices, plus one when a software update is known, to
// `setUpdateCount`. Refused (false, nothing marked) while `refused` holds: a download or an
// update pass is in progress.
bool MarkPendingUpdates(const DeviceTable& devices, bool refused, bool softwareUpdateKnown,
                        const std::function<void(int)>& setUpdateCount);

// "<DisplayName>(<FirmwareFileCaption>, V: <built-in version>)", e.g. "...(R36 F/W file, V: 0.20)".
std::u16string RowText(TClassDevice& device);

}  // namespace r36
