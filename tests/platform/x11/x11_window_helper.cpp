// A small X client that the window-watch tests start as another program. It reads one
// command per line from stdin and answers "ok <window id>" once the server has handled it:
//   map pid|nopid|override|transient|remote   creates and maps a new window
//   remap <index>                              withdraws window <index> and maps it again
// It ends at the end of its input.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

void SetPid(Display* display, Window window) {
  const long pid = ::getpid();
  XChangeProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&pid), 1);
}

Window MapNewWindow(Display* display, const std::string& kind, const std::vector<Window>& windows) {
  const Window root = DefaultRootWindow(display);
  XSetWindowAttributes attributes{};
  attributes.override_redirect = kind == "override" ? True : False;
  const Window window = XCreateWindow(display, root, 10, 10, 120, 80, 0, CopyFromParent, InputOutput, CopyFromParent,
                                      CWOverrideRedirect, &attributes);
  XStoreName(display, window, ("helper " + kind).c_str());
  if (kind != "nopid") SetPid(display, window);
  if (kind == "transient") XSetTransientForHint(display, window, windows.empty() ? root : windows.front());
  if (kind == "remote") {
    char machine[] = "elsewhere.invalid";
    char* list[] = {machine};
    XTextProperty text{};
    if (XStringListToTextProperty(list, 1, &text) != 0) {
      XSetWMClientMachine(display, window, &text);
      XFree(text.value);
    }
  }
  XMapWindow(display, window);
  return window;
}

}  // namespace

int main() {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::cerr << "x11_window_helper: no display\n";
    return 1;
  }
  std::vector<Window> windows;
  std::string line;
  while (std::getline(std::cin, line)) {
    std::istringstream words(line);
    std::string command;
    std::string argument;
    words >> command >> argument;
    Window window = None;
    if (command == "map") {
      window = MapNewWindow(display, argument, windows);
      windows.push_back(window);
    } else if (command == "remap") {
      const std::size_t index = std::stoul(argument);
      if (index >= windows.size()) return 2;
      window = windows[index];
      XWithdrawWindow(display, window, DefaultScreen(display));
      XMapWindow(display, window);
    } else {
      std::cerr << "x11_window_helper: unknown command " << line << "\n";
      return 2;
    }
    XSync(display, False);
    std::cout << "ok " << window << std::endl;
  }
  XCloseDisplay(display);
  return 0;
}
