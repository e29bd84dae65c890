#pragma once
// A window watch fed by someone else: the desktop reports new windows to an object of ours
// (over D-Bus), which passes each window's program here. An eventfd wakes the event loop.

#include <deque>
#include <string>

#include "platform/linux/posix_fd.h"
#include "platform/linux/window_watch.h"

namespace r36 {

class ReportedWindowWatch final : public WindowWatch {
 public:
  ReportedWindowWatch();

  int ConnectionFd() const override { return wakeUp_.Get(); }
  bool ProcessPending(const NewWindowHandler& onNewWindow) override;

  // A new window of `programPath`, handled at the next ProcessPending.
  void Report(std::string programPath);
  // The desktop went away: the next ProcessPending hands over what is left and ends the watch.
  void Close();

 private:
  void WakeUp();

  UniqueFd wakeUp_;
  std::deque<std::string> reported_;
  bool closed_ = false;
};

}  // namespace r36
