/*
 * Queues window reports for the event loop: Report and Close store their news and add to the
 * eventfd's counter, and ProcessPending empties the counter, then hands over the queued paths
 * oldest first.
 */
#include "platform/linux/reported_window_watch.h"

#include <sys/eventfd.h>

#include <cstdint>

namespace r36 {

ReportedWindowWatch::ReportedWindowWatch() : wakeUp_(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

bool ReportedWindowWatch::ProcessPending(const NewWindowHandler& onNewWindow) {
  std::uint64_t count = 0;
  if (wakeUp_.Valid()) (void)::read(wakeUp_.Get(), &count, sizeof count);
  while (!reported_.empty()) {
    const std::string programPath = std::move(reported_.front());
    reported_.pop_front();
    onNewWindow(programPath);
  }
  // False ends the watch: after Close, or when no eventfd could be made.
  return !closed_ && wakeUp_.Valid();
}

void ReportedWindowWatch::Report(std::string programPath) {
  if (closed_ || programPath.empty()) return;
  reported_.push_back(std::move(programPath));
  WakeUp();
}

void ReportedWindowWatch::Close() {
  closed_ = true;
  WakeUp();
}

void ReportedWindowWatch::WakeUp() {
  const std::uint64_t one = 1;
  if (wakeUp_.Valid()) (void)::write(wakeUp_.Get(), &one, sizeof one);
}

}  // namespace r36
