#pragma once
// The watch for new top-level windows of other programs, with a backend per kind of
// desktop (X11, wlroots compositors). Each holds a connection of its own to the display
// server, whose descriptor the host's event loop waits on.

#include <functional>
#include <string>

namespace r36 {

class WindowWatch {
 public:
  // Called with the path of the program that opened a new top-level window.
  using NewWindowHandler = std::function<void(const std::string& programPath)>;

  virtual ~WindowWatch() = default;

  // The connection's descriptor: the caller calls ProcessPending once after opening and
  // then whenever it is readable.
  virtual int ConnectionFd() const = 0;

  // Handles what has arrived and reports each new top-level window of another program, in
  // order. False when the display server closed the connection or ended the watch: the
  // watch has closed then and its descriptor is no longer to be waited on.
  virtual bool ProcessPending(const NewWindowHandler& onNewWindow) = 0;
};

}  // namespace r36
