#pragma once
// The foreground-program watch on X11: reports the executable of every program that puts
// up a new top-level window.

#include <functional>
#include <optional>
#include <string>
#include <unordered_set>

#include "platform/linux/window_watch.h"

// Xlib's connection and event types; Xlib itself stays out of the headers, as its macros
// (Status, None, Bool) clash with other names.
typedef struct _XDisplay Display;
union _XEvent;

namespace r36 {

class X11WindowWatch : public WindowWatch {
 public:
  X11WindowWatch() = default;
  ~X11WindowWatch() override;
  X11WindowWatch(const X11WindowWatch&) = delete;
  X11WindowWatch& operator=(const X11WindowWatch&) = delete;

  // Connects to $DISPLAY and starts watching; windows that exist already count as seen.
  // False without $DISPLAY or when the display cannot be opened.
  bool Open();
  void Close();
  bool IsOpen() const { return display_ != nullptr; }

  // -1 when closed.
  int ConnectionFd() const override;

  // Handles the events that have arrived and reports, in order, each top-level window
  // mapped for the first time with the executable of the process that owns it. Skipped:
  // windows of this process, windows without _NET_WM_PID or whose executable cannot be
  // read, windows whose WM_CLIENT_MACHINE names another machine, transient windows
  // (dialogs of another window) and override-redirect windows (menus, tooltips). True while
  // open: Xlib's handler ends the process when the server goes away.
  bool ProcessPending(const NewWindowHandler& onNewWindow) override;

 private:
  using Window = unsigned long;  // Xlib's Window

  void HandleEvent(const _XEvent& event, const std::function<void(const std::string&)>& onNewWindow);
  Window ClientWindow(Window window);
  std::optional<Window> WindowWithProperty(Window window, unsigned long property);
  bool IsTransient(Window window);
  void Remember(Window client);
  void RememberExistingWindows();

  Display* display_ = nullptr;
  Window root_ = 0;
  unsigned long wmState_ = 0;  // atoms
  unsigned long netWmPid_ = 0;
  std::unordered_set<Window> seen_;
};

// The executable path of a process, or empty text when it cannot be read.
std::string ExecutableOfProcess(long pid);

}  // namespace r36
