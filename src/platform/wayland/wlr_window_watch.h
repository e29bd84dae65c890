#pragma once
// The window watch on wlroots compositors (sway, Hyprland, labwc, river, Wayfire, niri):
// the compositor's list of toplevels (zwlr_foreign_toplevel_manager_v1) over a Wayland
// connection of its own. Toplevels carry an app id and no process id, so a window's
// program is found through the desktop entries (ProgramOfAppId).

#include <list>
#include <string>
#include <vector>

#include "platform/linux/window_watch.h"

struct wl_display;
struct wl_registry;
struct zwlr_foreign_toplevel_manager_v1;
struct zwlr_foreign_toplevel_handle_v1;

namespace r36 {

class WlrWindowWatch : public WindowWatch {
 public:
  WlrWindowWatch() = default;
  ~WlrWindowWatch() override;
  WlrWindowWatch(const WlrWindowWatch&) = delete;
  WlrWindowWatch& operator=(const WlrWindowWatch&) = delete;

  // Connects to the compositor of $WAYLAND_DISPLAY and starts watching; toplevels that
  // exist already count as seen. False when no compositor answers or it offers no toplevel
  // list.
  bool Open();
  void Close();
  bool IsOpen() const { return display_ != nullptr; }

  // -1 when closed.
  int ConnectionFd() const override;

  // Reports each toplevel that appeared since Open, once its app id is known, with the
  // program found for the app id. Skipped: toplevels whose app id leads to no program, and
  // those of this program. False once the compositor has gone or ended the list.
  bool ProcessPending(const NewWindowHandler& onNewWindow) override;

 private:
  struct Toplevel {
    WlrWindowWatch* Owner = nullptr;
    zwlr_foreign_toplevel_handle_v1* Handle = nullptr;
    std::string AppId;
    bool Seen = false;
  };

  static void OnGlobal(void* data, wl_registry* registry, unsigned name, const char* interface, unsigned version);
  static void OnToplevel(void* data, zwlr_foreign_toplevel_manager_v1* manager,
                         zwlr_foreign_toplevel_handle_v1* handle);
  static void OnFinished(void* data, zwlr_foreign_toplevel_manager_v1* manager);
  static void OnAppId(void* data, zwlr_foreign_toplevel_handle_v1* handle, const char* appId);
  static void OnDone(void* data, zwlr_foreign_toplevel_handle_v1* handle);
  static void OnClosed(void* data, zwlr_foreign_toplevel_handle_v1* handle);

  // Reads and handles what the connection holds without waiting; false when it broke.
  bool Dispatch();
  void Report(const NewWindowHandler& onNewWindow);

  wl_display* display_ = nullptr;
  wl_registry* registry_ = nullptr;
  zwlr_foreign_toplevel_manager_v1* manager_ = nullptr;
  std::list<Toplevel> toplevels_;
  // App ids of toplevels that appeared, waiting to be reported after the dispatch.
  std::vector<std::string> appeared_;
  // Toplevels count as new once the ones present at Open have been announced.
  bool started_ = false;
  bool finished_ = false;
};

}  // namespace r36
