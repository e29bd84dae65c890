#pragma once
// Light synchronisation from the main window: the saved settings, sending them to the
// devices that take part, and the dialog that edits them.

#include <cstdint>
#include <optional>
#include <string>

#include "app/device_events.h"
#include "app/main_window_setup.h"
#include "device/device_table.h"
#include "device/light_sync_settings.h"

namespace r36 {

class TFormLightSync;

class LightSync {
 public:
  // `dialog` may be null (no dialog then); `events` sends the heartbeat after it.
  LightSync(DeviceTable& devices, DeviceEvents& events, const MainWindowSetup& setup, TFormLightSync* dialog);

  // Reads the saved settings; a missing or damaged file gives the defaults, and a damaged
  // one is kept as a copy. What the user should be told of the repair, else nothing.
  std::optional<std::u16string> Load();
  // Gives every available device that takes part in light synchronisation, and whose zones
  // hold bit `zone` (every such device for a negative zone), the settings when they share a
  // zone with it, else "stop"; no settings sends every one of them "stop".
  void Broadcast(const LightSyncSettings* settings, int confirmed, int preview, int zone);
  // The OR of the zones of the available devices that take part.
  std::uint32_t LightSyncZones();
  // Tells the dialog the zones after the devices changed.
  void DevicesChanged();
  // "Light Sync": the dialog on a copy of the saved settings; confirmed, the copy is saved
  // and sent to the devices.
  void LightSyncClicked();
  const LightSyncSettings& SavedLightSync() const { return lightSaved_; }

 private:
  DeviceTable& devices_;
  DeviceEvents& events_;
  const MainWindowSetup& setup_;
  TFormLightSync* dialog_;
  // The light settings as saved, and the copy the dialog edits.
  LightSyncSettings lightSaved_;
  LightSyncSettings lightWork_;
};

}  // namespace r36
