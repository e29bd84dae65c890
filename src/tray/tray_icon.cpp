#include "tray/tray_icon.h"

#include <QGuiApplication>

namespace r36 {

namespace {

QIcon LoadIcon(const std::filesystem::path& path) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return {};
  QIcon icon(QString::fromStdString(path.string()));
  return icon.availableSizes().isEmpty() ? QIcon() : icon;
}

}  // namespace

TrayIcon::TrayIcon(const std::filesystem::path& iconFolder)
    : normal_(LoadIcon(iconFolder / "Icon.ico")), unplugged_(LoadIcon(iconFolder / "IconUnplug.ico")) {
  // The popup menus' look wherever Qt draws the menu; a tray that shows menus itself
  // (StatusNotifierItem) draws them in the desktop's look.
  menu_.setStyle(&menuStyle_);
  config_ = menu_.addAction(QStringLiteral("Config"));
  menu_.setDefaultAction(config_);
  menu_.addSeparator();
  exit_ = menu_.addAction(QStringLiteral("Exit"));
  QObject::connect(config_, &QAction::triggered, this, [this] {
    if (eventsEnabled_ && config_->isEnabled() && OnConfig) OnConfig();
  });
  QObject::connect(exit_, &QAction::triggered, this, [this] {
    if (OnExit) OnExit();
  });
  // On X11 Qt also follows a tray of the older kind (XEmbed) that appears later.
  if (QGuiApplication::platformName() == QStringLiteral("xcb") || StatusNotifierWatch::HostRegistered()) {
    CreateIcon();
  } else {
    trayWatch_ = std::make_unique<StatusNotifierWatch>([this] { CreateIcon(); });
  }
}

void TrayIcon::CreateIcon() {
  icon_ = std::make_unique<QSystemTrayIcon>();
  QObject::connect(icon_.get(), &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
    if (reason == QSystemTrayIcon::DoubleClick && eventsEnabled_ && config_->isEnabled() && OnConfig) OnConfig();
  });
  icon_->setContextMenu(&menu_);
  icon_->setToolTip(QStringLiteral("R36 Plus"));
  if (!normal_.isNull()) icon_->setIcon(CurrentIcon());
  icon_->setVisible(visible_);
}

void TrayIcon::SetVisible(bool visible) {
  visible_ = visible;
  if (icon_) icon_->setVisible(visible);
}

void TrayIcon::SetPlugged(bool plugged) {
  plugged_ = plugged;
  // Without a normal icon the tray keeps what it shows.
  if (icon_ && !normal_.isNull()) icon_->setIcon(CurrentIcon());
}

void TrayIcon::ShowMessage(const QString& text) {
  if (icon_) icon_->showMessage(QStringLiteral("R36 Plus"), text);
}

void TrayIcon::SetConfigEnabled(bool enabled) { config_->setEnabled(enabled); }

void TrayIcon::SetTexts(const QString& config, const QString& exit) {
  config_->setText(config);
  exit_->setText(exit);
}

}  // namespace r36
