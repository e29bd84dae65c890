#pragma once
// Typing a text into the focused window of a Wayland compositor through a virtual keyboard
// (the virtual-keyboard-unstable-v1 protocol of wlroots compositors such as sway). Each
// text is typed on a keymap of its own (TextKeymaps), so any character types whatever the
// user's layout.

#include <string>
#include <string_view>

#include "base/result.h"
#include "platform/text_typer.h"

struct wl_display;
struct wl_registry;
struct wl_seat;
struct zwp_virtual_keyboard_manager_v1;
struct zwp_virtual_keyboard_v1;

namespace r36 {

class WaylandTextTyper : public TextTyper {
 public:
  // Connects to $WAYLAND_DISPLAY and makes the virtual keyboard of the first seat. The
  // keyboard lasts as long as the typer: a new one can lose its first key.
  WaylandTextTyper();
  ~WaylandTextTyper() override;
  WaylandTextTyper(const WaylandTextTyper&) = delete;
  WaylandTextTyper& operator=(const WaylandTextTyper&) = delete;

  bool Available() const { return keyboard_ != nullptr; }
  // Why typing cannot work here and what would make it work; empty when Available().
  const std::string& UnavailableReason() const { return unavailable_; }

  // Uploads each keymap of the text and presses and releases its keys.
  Status TypeText(std::u16string_view text) override;

  // wl_registry listener.
  static void OnGlobal(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                       std::uint32_t version);
  static void OnGlobalRemove(void* data, wl_registry* registry, std::uint32_t name);

 private:
  void Connect();
  bool UploadKeymap(const std::string& keymap);
  void PressAndRelease(std::uint32_t key);
  void Disconnect();

  wl_display* display_ = nullptr;
  wl_registry* registry_ = nullptr;
  wl_seat* seat_ = nullptr;
  zwp_virtual_keyboard_manager_v1* manager_ = nullptr;
  zwp_virtual_keyboard_v1* keyboard_ = nullptr;
  std::string unavailable_;
};

}  // namespace r36
