#include "tray/status_notifier_watch.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>

namespace r36 {
namespace {

const QString WATCHER_SERVICE = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString WATCHER_PATH = QStringLiteral("/StatusNotifierWatcher");
// A watcher may take its name before it answers on its object: it is asked again a few
// times after each sign of it.
constexpr int RETRY_MS = 300;
constexpr int TRIES = 10;

}  // namespace

// Asked the way Qt asks when it makes the icon (the property as the watcher's introspection
// describes it), so that the answer is the one Qt will get.
bool StatusNotifierWatch::HostRegistered() {
  const QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected() || !bus.interface()->isServiceRegistered(WATCHER_SERVICE)) return false;
  QDBusInterface watcher(WATCHER_SERVICE, WATCHER_PATH, WATCHER_SERVICE, bus);
  return watcher.isValid() && watcher.property("IsStatusNotifierHostRegistered").toBool();
}

StatusNotifierWatch::StatusNotifierWatch(std::function<void()> ready)
    : ready_(std::move(ready)),
      services_(WATCHER_SERVICE, QDBusConnection::sessionBus(), QDBusServiceWatcher::WatchForRegistration) {
  trigger_.setSingleShot(true);
  trigger_.setInterval(0);
  QObject::connect(&trigger_, &QTimer::timeout, [this] { CheckSoon(); });
  retry_.setInterval(RETRY_MS);
  QObject::connect(&retry_, &QTimer::timeout, [this] { Check(); });
  QObject::connect(&services_, &QDBusServiceWatcher::serviceRegistered, [this] { CheckSoon(); });
  QDBusConnection::sessionBus().connect(WATCHER_SERVICE, WATCHER_PATH, WATCHER_SERVICE,
                                        QStringLiteral("StatusNotifierHostRegistered"), &trigger_, SLOT(start()));
}

void StatusNotifierWatch::CheckSoon() {
  triesLeft_ = TRIES;
  Check();
}

void StatusNotifierWatch::Check() {
  if (done_) return;
  if (HostRegistered()) {
    done_ = true;
    retry_.stop();
    ready_();
    return;
  }
  if (--triesLeft_ > 0) {
    if (!retry_.isActive()) retry_.start();
  } else {
    retry_.stop();
  }
}

}  // namespace r36
