/*
 * Decides for each device whether the built-in firmware is offered, testing presence, update
 * support, bootloader mode, usability and then the version in that order. MarkPendingUpdates sets
 * the pending flag on present, updatable devices that are unusable or older, and reports the
 * count. RowText builds a device's line in the update list.
 */
#include "firmware/pending_updates.h"

#include "base/text_helpers.h"

namespace r36 {

UpdateNeed FirmwareUpdateNeed(TClassDevice& device) {
  if (!device.IsAlive()) return UpdateNeed::NOT_PRESENT;
  if (!device.SupportsFirmwareUpdate()) return UpdateNeed::NOT_SUPPORTED;
  // A firmware version of 0 means the bootloader; tested before Usable so such a device reports
  // BOOTLOADER_MODE.
  if (device.FirmwareVersion == 0) return UpdateNeed::BOOTLOADER_MODE;
  if (!device.Usable) return UpdateNeed::UNUSABLE;
  // A negative built-in version means no image and is tested before the comparison.
  if (device.BuiltInFirmwareVersion < 0) return UpdateNeed::NO_BUILT_IN_IMAGE;
  return device.FirmwareVersion < device.BuiltInFirmwareVersion ? UpdateNeed::OUTDATED : UpdateNeed::UP_TO_DATE;
}

std::string UpdateNeedText(UpdateNeed need) {
  switch (need) {
    case UpdateNeed::NOT_PRESENT:
      return "not connected";
    case UpdateNeed::NOT_SUPPORTED:
      return "firmware updates not supported";
    case UpdateNeed::NO_BUILT_IN_IMAGE:
      return "this build carries no firmware image";
    case UpdateNeed::BOOTLOADER_MODE:
      return "in bootloader mode";
    case UpdateNeed::UNUSABLE:
      return "firmware outside the supported range";
    case UpdateNeed::OUTDATED:
      return "older than the built-in firmware";
    case UpdateNeed::UP_TO_DATE:
      return "up to date";
  }
  return {};
}

bool MarkPendingUpdates(const DeviceTable& devices, bool refused, bool softwareUpdateKnown,
                        const std::function<void(int)>& setUpdateCount) {
  if (refused) return false;
  int pending = 0;
  for (int index = 0; index < devices.DeviceCount(); ++index) {
    TClassDevice& device = *devices.DeviceAt(index);
    // A device already pending is left alone, and an unusable device is marked whatever its
    // version.
    if (!device.FirmwareUpdatePending && device.IsAlive() && device.SupportsFirmwareUpdate() &&
        (!device.Usable || device.FirmwareVersion < device.BuiltInFirmwareVersion)) {
      device.FirmwareUpdatePending = true;
    }
    // Counts every pending device, including those marked by earlier calls.
    pending += device.FirmwareUpdatePending ? 1 : 0;
  }
  // E.g. two pending devices with a known software update give 3.
  if (setUpdateCount) setUpdateCount(pending + (softwareUpdateKnown ? 1 : 0));
  return true;
}

std::u16string RowText(TClassDevice& device) {
  return device.DisplayName() + u"(" + device.FirmwareFileCaption() + u", V: " +
         VersionText(static_cast<std::uint16_t>(device.BuiltInFirmwareVersion)) + u")";
}

}  // namespace r36
