#pragma once
// The application's Host: Qt's event loop with QTimer timers and QSocketNotifier fd
// watches. A QCoreApplication must exist before it is used.

#include <QElapsedTimer>
#include <QObject>

#include <map>
#include <memory>

#include "base/host.h"

class QSocketNotifier;
class QTimer;

namespace r36 {

class QtHost : public Host {
 public:
  QtHost();
  ~QtHost() override;

  std::uint32_t tickMs() const override;
  void processEvents(std::uint32_t maxWaitMs = 0) override;
  bool terminating() const override { return terminating_; }
  void terminate() override { terminating_ = true; }
  void post(std::function<void()> fn) override;
  TimerId startTimer(std::uint32_t intervalMs, std::function<void()> fn) override;
  void stopTimer(TimerId id) override;
  WatchId watchFd(int fd, std::function<void()> onReadable) override;
  void unwatchFd(WatchId id) override;

 private:
  // Parent of the timers and notifiers, and the receiver of posted calls.
  QObject context_;
  QElapsedTimer clock_;
  std::map<TimerId, QTimer*> timers_;
  std::map<WatchId, QSocketNotifier*> watches_;
  std::uint64_t nextId_ = 1;
  bool terminating_ = false;
};

}  // namespace r36
