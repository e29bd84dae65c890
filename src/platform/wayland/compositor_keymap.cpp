/*
 * Fetches the XKB keymap that a Wayland compositor hands to keyboards on its first advertised
 * seat, over a short-lived connection of its own. CompositorKeymap makes up to three round trips
 * in a fixed order. The first collects the globals and binds the first wl_seat, and the second
 * delivers that seat's capabilities. The third, made only when the seat has a keyboard, delivers
 * the keyboard's keymap. All listeners write into one Session on the stack, and every proxy is
 * destroyed before the display's unique_ptr disconnects.
 */
#include "platform/wayland/compositor_keymap.h"

#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <cstring>
#include <memory>

namespace r36 {
namespace {

// State for one CompositorKeymap call; Keymap stays empty unless a keymap event in XKB format is
// mapped successfully.
struct Session {
  wl_seat* Seat = nullptr;
  wl_keyboard* Keyboard = nullptr;
  bool HasKeyboard = false;
  std::string Keymap;
};

void OnGlobal(void* data, wl_registry* registry, std::uint32_t name, const char* interface, std::uint32_t) {
  auto* session = static_cast<Session*>(data);
  // Only the first seat is bound. Version 1 already carries capabilities and get_keyboard.
  if (std::strcmp(interface, wl_seat_interface.name) == 0 && session->Seat == nullptr) {
    session->Seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
  }
}
// The connection ends right after the round trips, so removals need no handling.
void OnGlobalRemove(void*, wl_registry*, std::uint32_t) {}
constexpr wl_registry_listener REGISTRY_LISTENER = {OnGlobal, OnGlobalRemove};

void OnCapabilities(void* data, wl_seat*, std::uint32_t capabilities) {
  // Each capabilities event replaces the flag, so the latest one decides.
  static_cast<Session*>(data)->HasKeyboard = (capabilities & WL_SEAT_CAPABILITY_KEYBOARD) != 0;
}
void OnSeatName(void*, wl_seat*, const char*) {}
constexpr wl_seat_listener SEAT_LISTENER = {OnCapabilities, OnSeatName};

// The compositor shares the keymap as a memory file that the client maps.
void OnKeymap(void* data, wl_keyboard*, std::uint32_t format, std::int32_t fd, std::uint32_t size) {
  // Other formats and a zero size leave Keymap empty, and the descriptor is still closed below.
  if (format == WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 && size > 0) {
    void* mapped = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    if (mapped != MAP_FAILED) {
      // strnlen stops at the terminating zero inside the mapping, so Keymap excludes it; a mapping
      // without a zero is taken whole.
      static_cast<Session*>(data)->Keymap.assign(static_cast<const char*>(mapped),
                                                 strnlen(static_cast<const char*>(mapped), size));
      munmap(mapped, size);
    }
  }
  // The received descriptor is the client's to close, on every path.
  close(fd);
}
// A listener needs every slot filled; apart from the keymap, these keyboard events carry nothing
// needed here.
void OnEnter(void*, wl_keyboard*, std::uint32_t, wl_surface*, wl_array*) {}
void OnLeave(void*, wl_keyboard*, std::uint32_t, wl_surface*) {}
void OnKey(void*, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t) {}
void OnModifiers(void*, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t) {}
void OnRepeatInfo(void*, wl_keyboard*, std::int32_t, std::int32_t) {}
constexpr wl_keyboard_listener KEYBOARD_LISTENER = {OnKeymap, OnEnter, OnLeave, OnKey, OnModifiers, OnRepeatInfo};

}  // namespace

Result<std::string> CompositorKeymap() {
  const std::unique_ptr<wl_display, decltype(&wl_display_disconnect)> display(wl_display_connect(nullptr),
                                                                              wl_display_disconnect);
  if (!display) return Error{"no Wayland compositor answers at $WAYLAND_DISPLAY"};
  Session session;
  wl_registry* registry = wl_display_get_registry(display.get());
  wl_registry_add_listener(registry, &REGISTRY_LISTENER, &session);
  // Each round trip returns only after the compositor has answered everything sent so far, so the
  // next step can read what the listeners stored.
  wl_display_roundtrip(display.get());
  if (session.Seat != nullptr) {
    wl_seat_add_listener(session.Seat, &SEAT_LISTENER, &session);
    wl_display_roundtrip(display.get());
  }
  if (session.HasKeyboard) {
    session.Keyboard = wl_seat_get_keyboard(session.Seat);
    wl_keyboard_add_listener(session.Keyboard, &KEYBOARD_LISTENER, &session);
    wl_display_roundtrip(display.get());
  }
  // Proxies are destroyed before the display unique_ptr disconnects on return.
  if (session.Keyboard != nullptr) wl_keyboard_destroy(session.Keyboard);
  if (session.Seat != nullptr) wl_seat_destroy(session.Seat);
  wl_registry_destroy(registry);
  if (session.Keymap.empty()) return Error{"the Wayland compositor gave no keymap of its keyboard"};
  return std::move(session.Keymap);
}

}  // namespace r36
