// Drags with a pointer of its own on a wlroots compositor, as a hand on a mouse would: moves
// to a point of the output, presses the left button, moves by steps and releases. The
// compositor gets a pointer from it even where it has no input devices (headless).
//   wayland_pointer_drag OUTPUT_WIDTH OUTPUT_HEIGHT X Y DX DY STEPS

#include <linux/input-event-codes.h>
#include <wayland-client.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include <wlr-virtual-pointer-unstable-v1-client-protocol.h>

namespace {

struct Globals {
  wl_seat* Seat = nullptr;
  zwlr_virtual_pointer_manager_v1* Manager = nullptr;
};

void OnGlobal(void* data, wl_registry* registry, std::uint32_t name, const char* interface, std::uint32_t) {
  auto* globals = static_cast<Globals*>(data);
  if (std::strcmp(interface, wl_seat_interface.name) == 0 && globals->Seat == nullptr) {
    globals->Seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
  } else if (std::strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0) {
    globals->Manager = static_cast<zwlr_virtual_pointer_manager_v1*>(
        wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
  }
}

void OnGlobalRemove(void*, wl_registry*, std::uint32_t) {}

std::uint32_t NowMs() {
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

// Each event reaches the compositor, and the client under the pointer has time to answer,
// before the next.
void Send(wl_display* display, zwlr_virtual_pointer_v1* pointer) {
  zwlr_virtual_pointer_v1_frame(pointer);
  wl_display_roundtrip(display);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 8) {
    std::fprintf(stderr, "usage: wayland_pointer_drag OUTPUT_WIDTH OUTPUT_HEIGHT X Y DX DY STEPS\n");
    return 2;
  }
  int values[7];
  for (int i = 0; i < 7; ++i) values[i] = std::atoi(argv[i + 1]);
  const auto [width, height, x, y, dx, dy, steps] = values;
  wl_display* display = wl_display_connect(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "wayland_pointer_drag: no compositor\n");
    return 1;
  }
  Globals globals;
  static const wl_registry_listener listener = {OnGlobal, OnGlobalRemove};
  wl_registry_add_listener(wl_display_get_registry(display), &listener, &globals);
  wl_display_roundtrip(display);
  if (globals.Manager == nullptr || steps <= 0) {
    std::fprintf(stderr, "wayland_pointer_drag: the compositor offers no virtual pointer\n");
    return 1;
  }
  zwlr_virtual_pointer_v1* pointer =
      zwlr_virtual_pointer_manager_v1_create_virtual_pointer(globals.Manager, globals.Seat);
  const auto at = [](int value) { return static_cast<std::uint32_t>(value); };
  zwlr_virtual_pointer_v1_motion_absolute(pointer, NowMs(), at(x), at(y), at(width), at(height));
  Send(display, pointer);
  // The client under the pointer first learns that the seat now has one.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  zwlr_virtual_pointer_v1_button(pointer, NowMs(), BTN_LEFT, WL_POINTER_BUTTON_STATE_PRESSED);
  Send(display, pointer);
  for (int step = 1; step <= steps; ++step) {
    zwlr_virtual_pointer_v1_motion_absolute(pointer, NowMs(), at(x + dx * step / steps), at(y + dy * step / steps),
                                            at(width), at(height));
    Send(display, pointer);
  }
  zwlr_virtual_pointer_v1_button(pointer, NowMs(), BTN_LEFT, WL_POINTER_BUTTON_STATE_RELEASED);
  Send(display, pointer);
  zwlr_virtual_pointer_v1_destroy(pointer);
  wl_display_roundtrip(display);
  wl_display_disconnect(display);
  return 0;
}
