#pragma once
// What every skinned dialog takes from the main window: where the skins are, the event
// loop for the screens' timers, caption text and font, where to centre itself, whom to
// tell that a modal dialog is open, and the window a dialog belongs to.

#include <QRect>

#include <functional>
#include <string>

#include "base/host.h"
#include "skin/text_renderer.h"

class QWidget;

namespace r36 {

struct SkinDialogContext {
  // Ends with '/'; skin file names are joined to it as they stand.
  std::string SkinsFolder;
  Host* TimerHost = nullptr;
  TextRenderer* Text = nullptr;
  // The main window's font face and the current language's character set.
  std::string FontFace;
  int Charset = 1;
  // The main window's outer rectangle in screen coordinates; a dialog without it, or with an
  // empty one, centres itself on the primary screen.
  std::function<QRect()> MainWindowRect;
  // Called with true before a dialog starts and with false when it has ended (the main
  // window counts nested modal dialogs).
  std::function<void(bool open)> ModalNotify;
  // The main window: on Wayland, where the compositor places the windows, a dialog opens as
  // its transient child (over it) while it is shown.
  QWidget* Owner = nullptr;
};

}  // namespace r36
