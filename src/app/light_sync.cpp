// Light synchronisation from the main window: the settings sent to the devices and the
// dialog that edits them.

#include "app/light_sync.h"

#include "app/dialogs/light_sync_dialog.h"
#include "base/utf.h"
#include "skin/dialog_captions.h"

namespace r36 {

LightSync::LightSync(DeviceTable& devices, DeviceEvents& events, const MainWindowSetup& setup, TFormLightSync* dialog)
    : devices_(devices), events_(events), setup_(setup), dialog_(dialog) {}

// The saved and working settings both take the loaded values; when the repair failed, its error
// text is returned with those settings still in place.
std::optional<std::u16string> LightSync::Load() {
  const LightSyncLoad light = LoadLightSync(setup_.ConfigFolder);
  lightSaved_ = light.Settings;
  lightWork_ = lightSaved_;
  if (!light.Repair) return Utf8ToUtf16(light.Repair.ErrorText());
  return std::nullopt;
}

void LightSync::Broadcast(const LightSyncSettings* settings, int confirmed, int preview, int zone) {
  for (int i = 0; i < devices_.DeviceCount(); ++i) {
    TClassDevice* device = devices_.DeviceAt(i);
    if (!device->IsAvailable(false) || !device->SupportsLightSync()) continue;
    const std::uint32_t zones = device->LightSyncZones();
    // With zone >= 0 only devices having that bit take part: zone 2 tests mask 4.
    if (zone >= 0 && (zones & (1u << zone)) == 0) continue;
    // A device sharing no zone with the settings gets a null frame with 0 and 0; a null settings
    // pointer goes to every device as it is.
    if (settings == nullptr || (settings->Zones() & zones) != 0)
      device->ApplyLightSyncFrame(settings, confirmed, preview);
    else
      device->ApplyLightSyncFrame(nullptr, 0, 0);
  }
}

std::uint32_t LightSync::LightSyncZones() {
  std::uint32_t zones = 0;
  for (int i = 0; i < devices_.DeviceCount(); ++i) {
    TClassDevice* device = devices_.DeviceAt(i);
    if (device->IsAvailable(false) && device->SupportsLightSync()) zones |= device->LightSyncZones();
  }
  return zones;
}

void LightSync::DevicesChanged() {
  if (dialog_) dialog_->SetZones(LightSyncZones());
}

void LightSync::LightSyncClicked() {
  TClassDevice* device = devices_.CurrentDeviceObject();
  if (dialog_ && device != nullptr && device->SupportsLightSync()) {
    // The dialog edits a fresh copy, so a cancel keeps the saved settings; on OK they are sealed,
    // saved and sent to every zone.
    lightWork_ = lightSaved_;
    if (dialog_->Execute(LIGHT_SYNC_SKIN, lightWork_) == DIALOG_OK) {
      lightSaved_ = lightWork_;
      lightSaved_.SealChecksum();
      SaveLightSync(setup_.ConfigFolder, lightSaved_);
      Broadcast(&lightSaved_, 1, 0, -1);
    }
  }
  // The heartbeat goes out whether or not the dialog ran.
  events_.SendHeartbeat(-1);
}

}  // namespace r36
