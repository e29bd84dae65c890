#include "qt/qt_host.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>

namespace r36 {

QtHost::QtHost() { clock_.start(); }

QtHost::~QtHost() {
  // The timers and notifiers are children of context_ and go with it; dropping the maps
  // first keeps a callback from finding a half-destroyed host.
  timers_.clear();
  watches_.clear();
}

std::uint32_t QtHost::tickMs() const { return static_cast<std::uint32_t>(clock_.elapsed()); }

void QtHost::processEvents(std::uint32_t maxWaitMs) {
  QCoreApplication::sendPostedEvents();
  if (maxWaitMs == 0) {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    return;
  }
  // Waiting for more events returns after the first one; the single-shot timer bounds
  // the wait when nothing else arrives.
  QTimer limit;
  limit.setSingleShot(true);
  limit.start(static_cast<int>(std::min<std::uint32_t>(maxWaitMs, INT32_MAX)));
  QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

void QtHost::post(std::function<void()> fn) {
  QMetaObject::invokeMethod(&context_, std::move(fn), Qt::QueuedConnection);
}

TimerId QtHost::startTimer(std::uint32_t intervalMs, std::function<void()> fn) {
  const TimerId id = nextId_++;
  auto* timer = new QTimer(&context_);
  timer->setTimerType(Qt::PreciseTimer);
  QObject::connect(timer, &QTimer::timeout, &context_, std::move(fn));
  timer->start(static_cast<int>(std::clamp<std::uint32_t>(intervalMs, 1, INT32_MAX)));
  timers_.emplace(id, timer);
  return id;
}

void QtHost::stopTimer(TimerId id) {
  const auto found = timers_.find(id);
  if (found == timers_.end()) return;
  // The timer may be the one whose callback is running now.
  found->second->stop();
  found->second->deleteLater();
  timers_.erase(found);
}

WatchId QtHost::watchFd(int fd, std::function<void()> onReadable) {
  const WatchId id = nextId_++;
  auto* notifier = new QSocketNotifier(fd, QSocketNotifier::Read, &context_);
  QObject::connect(notifier, &QSocketNotifier::activated, &context_,
                   [callback = std::move(onReadable)] { callback(); });
  watches_.emplace(id, notifier);
  return id;
}

void QtHost::unwatchFd(WatchId id) {
  const auto found = watches_.find(id);
  if (found == watches_.end()) return;
  found->second->setEnabled(false);
  found->second->deleteLater();
  watches_.erase(found);
}

}  // namespace r36
