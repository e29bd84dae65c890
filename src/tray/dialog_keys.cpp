#include "tray/dialog_keys.h"

#include <QKeyEvent>

#include "app/dialogs/dialog_input.h"
#include "platform/x11/x11_key_events.h"

namespace r36 {

bool PassKeyToDialog(DialogInput& dialog, const QKeyEvent& event) {
  // X11 repeats a held key as release and press pairs; a repeated release is passed as
  // the press it stands between, which the capture then drops as a repeat.
  const bool release = event.type() == QEvent::KeyRelease && !event.isAutoRepeat();
  const HookKeyEvent key = HookEventFromX11(event.nativeScanCode(), event.nativeVirtualKey(), release);
  return dialog.KeyboardEvent(key.VirtualKey, key.ScanCode, key.Flags, static_cast<std::uint32_t>(event.timestamp()));
}

}  // namespace r36
