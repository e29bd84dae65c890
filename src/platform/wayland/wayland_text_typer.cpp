/*
 * Types text through the Wayland virtual-keyboard protocol, on a connection that the constructor
 * opens and that lasts as long as the typer. Connect binds the first seat and the keyboard manager
 * in one round trip, creates the keyboard, and then checks with a second round trip that the
 * compositor kept the connection. Any failure leaves keyboard_ null and puts a reason in
 * unavailable_. TypeText gets keymaps for the text from TextKeymaps. For each one it uploads the
 * keymap and then presses and releases that keymap's keys, so every key is read against the keymap
 * sent just before it. A final round trip checks the connection, and Disconnect releases each
 * proxy and nulls it.
 */
#include "platform/wayland/wayland_text_typer.h"

#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <chrono>
#include <cstring>

// Generated from the protocol description into the build folder.
#include <virtual-keyboard-unstable-v1-client-protocol.h>

#include "platform/wayland/text_keymap.h"

namespace r36 {
namespace {

constexpr const char* NO_PROTOCOL =
    "This Wayland compositor offers no virtual keyboards (zwp_virtual_keyboard_manager_v1) as "
    "sway and the other wlroots compositors do.";

constexpr wl_registry_listener REGISTRY_LISTENER = {WaylandTextTyper::OnGlobal, WaylandTextTyper::OnGlobalRemove};

std::uint32_t NowMs() {
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

}  // namespace

WaylandTextTyper::WaylandTextTyper() { Connect(); }

WaylandTextTyper::~WaylandTextTyper() { Disconnect(); }

void WaylandTextTyper::OnGlobal(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                                std::uint32_t /*version*/) {
  auto* typer = static_cast<WaylandTextTyper*>(data);
  // Only the first seat is bound.
  if (std::strcmp(interface, wl_seat_interface.name) == 0 && typer->seat_ == nullptr) {
    typer->seat_ = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
  } else if (std::strcmp(interface, zwp_virtual_keyboard_manager_v1_interface.name) == 0) {
    typer->manager_ = static_cast<zwp_virtual_keyboard_manager_v1*>(
        wl_registry_bind(registry, name, &zwp_virtual_keyboard_manager_v1_interface, 1));
  }
}

void WaylandTextTyper::OnGlobalRemove(void* /*data*/, wl_registry* /*registry*/, std::uint32_t /*name*/) {}

void WaylandTextTyper::Connect() {
  display_ = wl_display_connect(nullptr);
  if (display_ == nullptr) {
    unavailable_ = "Typing a text needs the Wayland compositor, which does not answer at $WAYLAND_DISPLAY.";
    return;
  }
  registry_ = wl_display_get_registry(display_);
  wl_registry_add_listener(registry_, &REGISTRY_LISTENER, this);
  wl_display_roundtrip(display_);
  // When both are missing, the message names the protocol; proxies already bound stay until
  // Disconnect in the destructor.
  if (manager_ == nullptr || seat_ == nullptr) {
    unavailable_ = manager_ == nullptr ? NO_PROTOCOL : "Typing a text needs a seat of the Wayland compositor.";
    return;
  }
  keyboard_ = zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(manager_, seat_);
  // A compositor that refuses the keyboard (a client it does not trust) ends the connection.
  if (wl_display_roundtrip(display_) < 0) {
    unavailable_ = "The Wayland compositor refused r36plus a virtual keyboard to type texts with.";
    // Disconnect nulls keyboard_, so Available() turns false for every later call.
    Disconnect();
  }
}

void WaylandTextTyper::Disconnect() {
  if (keyboard_ != nullptr) zwp_virtual_keyboard_v1_destroy(keyboard_);
  if (manager_ != nullptr) zwp_virtual_keyboard_manager_v1_destroy(manager_);
  if (seat_ != nullptr) wl_seat_destroy(seat_);
  if (registry_ != nullptr) wl_registry_destroy(registry_);
  if (display_ != nullptr) wl_display_disconnect(display_);
  keyboard_ = nullptr;
  manager_ = nullptr;
  seat_ = nullptr;
  registry_ = nullptr;
  display_ = nullptr;
}

Status WaylandTextTyper::TypeText(std::u16string_view text) {
  if (!Available()) return Error{unavailable_};
  Result<std::vector<TextKeymap>> keymaps = TextKeymaps(text);
  if (!keymaps) return Error{keymaps.ErrorText()};
  for (const TextKeymap& keymap : keymaps.Value()) {
    // The keymap has to go out before its keys, because the key numbers are evdev codes into that
    // keymap.
    if (!UploadKeymap(keymap.Text)) return Error{"No memory file for the keymap of the text"};
    // These requests are only buffered by libwayland; at the latest, the round trip below sends
    // them.
    for (const std::uint32_t key : keymap.Keys) PressAndRelease(key);
  }
  // A failed round trip means the connection broke; the typer disconnects and stays unavailable
  // from then on.
  if (wl_display_roundtrip(display_) < 0) {
    unavailable_ = "The Wayland compositor closed the connection r36plus types texts through.";
    Disconnect();
    return Error{unavailable_};
  }
  return {};
}

// The compositor maps the keymap from a memory file; the request takes a copy of the
// descriptor, so ours is closed at once.
bool WaylandTextTyper::UploadKeymap(const std::string& keymap) {
  const int fd = memfd_create("r36plus-keymap", MFD_CLOEXEC);
  if (fd < 0) return false;
  // The terminating zero is included, so whoever maps the file finds a zero-terminated string.
  const std::size_t size = keymap.size() + 1;  // with its terminating zero
  std::size_t written = 0;
  // write may accept fewer bytes than asked, so the loop resumes where it stopped; an error or a
  // zero-byte write abandons the file.
  while (written < size) {
    const ssize_t n = write(fd, keymap.c_str() + written, size - written);
    if (n <= 0) {
      close(fd);
      return false;
    }
    written += static_cast<std::size_t>(n);
  }
  zwp_virtual_keyboard_v1_keymap(keyboard_, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd, static_cast<std::uint32_t>(size));
  close(fd);
  return true;
}

void WaylandTextTyper::PressAndRelease(std::uint32_t key) {
  // Each key is pressed and released at once, with each event stamped separately by NowMs.
  zwp_virtual_keyboard_v1_key(keyboard_, NowMs(), key, WL_KEYBOARD_KEY_STATE_PRESSED);
  zwp_virtual_keyboard_v1_key(keyboard_, NowMs(), key, WL_KEYBOARD_KEY_STATE_RELEASED);
}

}  // namespace r36
