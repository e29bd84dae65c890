// Waits until a process shows a window and prints when, for the whole-program benchmark
// (process_bench.sh). It looks for what `xdotool search --onlyvisible --pid PID` finds: a
// viewable window whose _NET_WM_PID is PID, here also at least MIN_WIDTH wide. Starting
// xdotool anew for every look takes tens of milliseconds on a busy machine, so this one
// process keeps its connection and looks every POLL_MS, sending the requests of one level
// of the window tree together so that a look costs a few round trips.
//
//   window_wait PID [MIN_WIDTH] [POLL_MS] [TIMEOUT_MS]
//
// Prints the wall-clock time (microseconds since the epoch, as bash's EPOCHREALTIME
// without its dot) at which a look found the window and ends with 0; ends with 1 on
// time-out or when the process is gone, 2 on wrong arguments or without a display.

#include <signal.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

namespace {

constexpr long DEFAULT_MIN_WIDTH = 100;
constexpr long DEFAULT_POLL_MS = 5;
constexpr long DEFAULT_TIMEOUT_MS = 60000;

struct FreeDeleter {
  void operator()(void* p) const { std::free(p); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeDeleter>;

std::int64_t NowMicroseconds() {
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

long ArgumentOr(int argc, char** argv, int index, long fallback) {
  return argc > index ? std::strtol(argv[index], nullptr, 10) : fallback;
}

xcb_atom_t InternAtom(xcb_connection_t* connection, const char* name) {
  const auto cookie = xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
  Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(connection, cookie, nullptr));
  return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// Every window below the root, one level of the tree per round trip.
std::vector<xcb_window_t> AllWindows(xcb_connection_t* connection, xcb_window_t root) {
  std::vector<xcb_window_t> all;
  std::vector<xcb_window_t> level{root};
  while (!level.empty()) {
    std::vector<xcb_query_tree_cookie_t> cookies;
    cookies.reserve(level.size());
    for (const xcb_window_t window : level) cookies.push_back(xcb_query_tree(connection, window));
    std::vector<xcb_window_t> next;
    for (const auto cookie : cookies) {
      // A window that went away in between has no reply; its error is dropped with it.
      Reply<xcb_query_tree_reply_t> reply(xcb_query_tree_reply(connection, cookie, nullptr));
      if (!reply) continue;
      const xcb_window_t* children = xcb_query_tree_children(reply.get());
      next.insert(next.end(), children, children + xcb_query_tree_children_length(reply.get()));
    }
    all.insert(all.end(), next.begin(), next.end());
    level = std::move(next);
  }
  return all;
}

// Whether one of the windows is viewable, at least minWidth wide and owned by pid.
bool ProcessShowsWindow(xcb_connection_t* connection, const std::vector<xcb_window_t>& windows, xcb_atom_t pidAtom,
                        std::uint32_t pid, long minWidth) {
  std::vector<xcb_get_window_attributes_cookie_t> attributes;
  std::vector<xcb_get_geometry_cookie_t> geometries;
  std::vector<xcb_get_property_cookie_t> owners;
  for (const xcb_window_t window : windows) {
    attributes.push_back(xcb_get_window_attributes(connection, window));
    geometries.push_back(xcb_get_geometry(connection, window));
    owners.push_back(xcb_get_property(connection, 0, window, pidAtom, XCB_ATOM_CARDINAL, 0, 1));
  }
  bool found = false;
  for (std::size_t i = 0; i < windows.size(); ++i) {
    Reply<xcb_get_window_attributes_reply_t> attribute(
        xcb_get_window_attributes_reply(connection, attributes[i], nullptr));
    Reply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(connection, geometries[i], nullptr));
    Reply<xcb_get_property_reply_t> owner(xcb_get_property_reply(connection, owners[i], nullptr));
    if (found || !attribute || !geometry || !owner) continue;
    if (attribute->map_state != XCB_MAP_STATE_VIEWABLE || geometry->width < minWidth) continue;
    if (xcb_get_property_value_length(owner.get()) != 4) continue;
    std::uint32_t owningPid = 0;
    std::memcpy(&owningPid, xcb_get_property_value(owner.get()), sizeof owningPid);
    found = owningPid == pid;
  }
  return found;
}

}  // namespace

int main(int argc, char** argv) {
  const long pid = ArgumentOr(argc, argv, 1, 0);
  const long minWidth = ArgumentOr(argc, argv, 2, DEFAULT_MIN_WIDTH);
  const long pollMs = ArgumentOr(argc, argv, 3, DEFAULT_POLL_MS);
  const long timeoutMs = ArgumentOr(argc, argv, 4, DEFAULT_TIMEOUT_MS);
  if (pid <= 0 || minWidth < 0 || pollMs <= 0 || timeoutMs <= 0) {
    std::fprintf(stderr, "usage: window_wait PID [MIN_WIDTH] [POLL_MS] [TIMEOUT_MS]\n");
    return 2;
  }
  int screenNumber = 0;
  xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
  if (xcb_connection_has_error(connection) != 0) {
    std::fprintf(stderr, "window_wait: cannot connect to the X server\n");
    return 2;
  }
  xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
  for (int i = 0; i < screenNumber && screens.rem > 0; ++i) xcb_screen_next(&screens);
  const xcb_window_t root = screens.data->root;
  const xcb_atom_t pidAtom = InternAtom(connection, "_NET_WM_PID");

  const std::int64_t deadline = NowMicroseconds() + timeoutMs * 1000;
  int status = 1;
  while (NowMicroseconds() < deadline && ::kill(static_cast<pid_t>(pid), 0) == 0) {
    if (ProcessShowsWindow(connection, AllWindows(connection, root), pidAtom, static_cast<std::uint32_t>(pid),
                           minWidth)) {
      std::printf("%lld\n", static_cast<long long>(NowMicroseconds()));
      status = 0;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(pollMs));
  }
  xcb_disconnect(connection);
  return status;
}
