#include "platform/x11/x11_window_watch.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <vector>

#include "platform/x11/x11_error_trap.h"

namespace r36 {
namespace {

// Levels below a window manager's frame searched for the client window.
constexpr int CLIENT_SEARCH_DEPTH = 3;

std::vector<Window> ChildrenOf(Display* display, Window window) {
  Window root = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  std::vector<Window> result;
  if (XQueryTree(display, window, &root, &parent, &children, &count) != 0 && children != nullptr) {
    result.assign(children, children + count);
  }
  if (children != nullptr) XFree(children);
  return result;
}

// One property of a window as XGetWindowProperty hands it over.
class WindowProperty {
 public:
  WindowProperty(Display* display, Window window, Atom property, long length, Atom type) {
    unsigned long after = 0;
    read_ = XGetWindowProperty(display, window, property, 0, length, False, type, &type_, &format_, &count_, &after,
                               &data_) == Success;
  }
  ~WindowProperty() {
    if (data_ != nullptr) XFree(data_);
  }
  WindowProperty(const WindowProperty&) = delete;
  WindowProperty& operator=(const WindowProperty&) = delete;

  bool Present() const { return read_ && type_ != None; }
  // The first item of a 32-bit CARDINAL property (Xlib hands such items over as longs).
  long Cardinal() const {
    if (!read_ || type_ != XA_CARDINAL || format_ != 32 || count_ < 1 || data_ == nullptr) return 0;
    return *reinterpret_cast<const long*>(data_);
  }

 private:
  bool read_ = false;
  Atom type_ = None;
  int format_ = 0;
  unsigned long count_ = 0;
  unsigned char* data_ = nullptr;
};

bool HasProperty(Display* display, Window window, Atom property) {
  return WindowProperty(display, window, property, 0, AnyPropertyType).Present();
}

long WindowPid(Display* display, Window window, Atom netWmPid) {
  return WindowProperty(display, window, netWmPid, 1, XA_CARDINAL).Cardinal();
}

// A process id is only meaningful on the machine that runs the client; WM_CLIENT_MACHINE
// names it for clients that may run elsewhere.
bool RunsOnThisMachine(Display* display, Window window) {
  XTextProperty machine{};
  if (XGetWMClientMachine(display, window, &machine) == 0 || machine.value == nullptr) return true;
  const std::string name(reinterpret_cast<const char*>(machine.value), machine.nitems);
  XFree(machine.value);
  char host[HOST_NAME_MAX + 1] = {};
  if (gethostname(host, sizeof host - 1) != 0) return true;
  return name == host;
}

}  // namespace

std::string ExecutableOfProcess(long pid) {
  if (pid <= 0) return {};
  const std::string link = "/proc/" + std::to_string(pid) + "/exe";
  std::vector<char> buffer(PATH_MAX);
  const ssize_t length = ::readlink(link.c_str(), buffer.data(), buffer.size());
  if (length <= 0 || static_cast<std::size_t>(length) >= buffer.size()) return {};
  return std::string(buffer.data(), static_cast<std::size_t>(length));
}

X11WindowWatch::~X11WindowWatch() { Close(); }

bool X11WindowWatch::Open() {
  if (display_ != nullptr) return true;
  const char* name = std::getenv("DISPLAY");
  if (name == nullptr || *name == '\0') return false;
  display_ = XOpenDisplay(nullptr);
  if (display_ == nullptr) return false;
  root_ = DefaultRootWindow(display_);
  wmState_ = XInternAtom(display_, "WM_STATE", False);
  netWmPid_ = XInternAtom(display_, "_NET_WM_PID", False);
  XSelectInput(display_, root_, SubstructureNotifyMask);
  RememberExistingWindows();
  // The selections must reach the server before the caller waits on the connection.
  XSync(display_, False);
  return true;
}

void X11WindowWatch::Close() {
  if (display_ != nullptr) XCloseDisplay(display_);
  display_ = nullptr;
  seen_.clear();
}

int X11WindowWatch::ConnectionFd() const { return display_ != nullptr ? ConnectionNumber(display_) : -1; }

// Windows shown again later (after being minimised, say) are not new.
void X11WindowWatch::RememberExistingWindows() {
  X11ErrorTrap trap(display_);
  for (const Window window : ChildrenOf(display_, root_)) Remember(ClientWindow(window));
}

bool X11WindowWatch::ProcessPending(const NewWindowHandler& onNewWindow) {
  if (display_ == nullptr) return false;
  // The trap's closing sync reads what the server sent meanwhile into Xlib's queue, where
  // the connection's fd no longer announces it: go on until the queue stays empty.
  do {
    // The windows asked about belong to other programs and may be gone by now.
    X11ErrorTrap trap(display_);
    while (XPending(display_) > 0) {
      XEvent event;
      XNextEvent(display_, &event);
      HandleEvent(event, onNewWindow);
    }
  } while (XQLength(display_) > 0);
  return true;
}

void X11WindowWatch::HandleEvent(const XEvent& event, const std::function<void(const std::string&)>& onNewWindow) {
  if (event.type == DestroyNotify) {
    seen_.erase(event.xdestroywindow.window);
    return;
  }
  // Map events of the client windows themselves come from watching them for destruction.
  if (event.type != MapNotify || event.xmap.event != root_ || event.xmap.override_redirect) return;
  const Window client = ClientWindow(event.xmap.window);
  if (seen_.contains(client)) return;
  Remember(client);
  if (IsTransient(client) || !RunsOnThisMachine(display_, client)) return;
  const long pid = WindowPid(display_, client, netWmPid_);
  if (pid <= 0 || pid == static_cast<long>(::getpid())) return;
  const std::string exePath = ExecutableOfProcess(pid);
  if (exePath.size() < 2) return;
  onNewWindow(exePath);
}

// A window manager puts each client window into a frame of its own; the client is the
// window below it that carries WM_STATE. The manager may map the frame before it has set
// WM_STATE, so a window below it that carries a process id will do as well. Without a
// frame the window is its own client.
Window X11WindowWatch::ClientWindow(Window window) {
  for (const unsigned long marker : {wmState_, netWmPid_}) {
    if (const std::optional<Window> client = WindowWithProperty(window, marker)) return *client;
  }
  return window;
}

// The window itself or the nearest window below it that has `property`.
std::optional<X11WindowWatch::Window> X11WindowWatch::WindowWithProperty(Window window, unsigned long property) {
  if (HasProperty(display_, window, property)) return window;
  std::vector<Window> level{window};
  for (int depth = 0; depth < CLIENT_SEARCH_DEPTH && !level.empty(); ++depth) {
    std::vector<Window> next;
    for (const Window parent : level) {
      for (const Window child : ChildrenOf(display_, parent)) {
        if (HasProperty(display_, child, property)) return child;
        next.push_back(child);
      }
    }
    level = std::move(next);
  }
  return std::nullopt;
}

bool X11WindowWatch::IsTransient(Window window) {
  Window owner = 0;
  return XGetTransientForHint(display_, window, &owner) != 0;
}

// The window is watched for its destruction, so that a later window with the same id
// counts as new again.
void X11WindowWatch::Remember(Window client) {
  seen_.insert(client);
  XSelectInput(display_, client, StructureNotifyMask);
}

}  // namespace r36
