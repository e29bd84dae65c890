// The keyboard on a skin window: keys become the skin's keys for the window's focus, which
// spans the window's own screen, the skin windows inside it and the window controls laid
// over its controls; Qt's focus follows the skin's and the other way round.

#include <QFocusEvent>
#include <QKeyEvent>
#include <QPointer>
#include <optional>

#include "qt/skin_overlay.h"
#include "qt/skin_widget.h"
#include "skin/skin_model.h"

namespace r36 {

namespace {

std::optional<SkinKey> SkinKeyOf(const QKeyEvent& event) {
  if ((event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) != 0) return std::nullopt;
  switch (event.key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return SkinKey::ACTIVATE;
    case Qt::Key_Left:
      return SkinKey::LEFT;
    case Qt::Key_Right:
      return SkinKey::RIGHT;
    case Qt::Key_Up:
      return SkinKey::UP;
    case Qt::Key_Down:
      return SkinKey::DOWN;
    case Qt::Key_PageUp:
      return SkinKey::PAGE_UP;
    case Qt::Key_PageDown:
      return SkinKey::PAGE_DOWN;
    case Qt::Key_Escape:
      return SkinKey::ESCAPE;
    default:
      return std::nullopt;
  }
}

// The skin window whose screen a window control lies over: its nearest skin window parent.
SkinWidget* HostOf(const QWidget& control) {
  for (QWidget* parent = control.parentWidget(); parent != nullptr; parent = parent->parentWidget())
    if (auto* skinWindow = dynamic_cast<SkinWidget*>(parent)) return skinWindow;
  return nullptr;
}

TSkinButton* HostedButton(const QWidget& control) {
  const SkinWidget* host = HostOf(control);
  if (host == nullptr || host->Skin() == nullptr) return nullptr;
  return host->Skin()->FindButton(control.property(HOSTED_CONTROL_PROPERTY).toString().toStdString());
}

// The skin windows inside a window. SkinWidget has no meta-object of its own, so Qt's
// typed child search would take every widget for one.
std::vector<SkinWidget*> InnerSkinWindows(const QWidget& window) {
  std::vector<SkinWidget*> inner;
  for (QWidget* child : window.findChildren<QWidget*>())
    if (auto* skinWindow = dynamic_cast<SkinWidget*>(child)) inner.push_back(skinWindow);
  return inner;
}

QList<QWidget*> HostedControls(const QWidget& window) {
  QList<QWidget*> controls;
  for (QWidget* child : window.findChildren<QWidget*>())
    if (child->property(HOSTED_CONTROL_PROPERTY).isValid()) controls.push_back(child);
  return controls;
}

}  // namespace

std::vector<PlacedScreen> SkinWidget::PlacedScreens() const {
  std::vector<PlacedScreen> screens;
  if (skin_ != nullptr) screens.push_back({skin_, {}});
  for (const SkinWidget* inner : InnerSkinWindows(*this)) {
    if (inner->skin_ == nullptr || inner->isHidden()) continue;
    const QPoint at = inner->mapTo(this, QPoint(0, 0));
    screens.push_back({inner->skin_, {at.x(), at.y()}});
  }
  return screens;
}

SkinFocus& SkinWidget::KeyboardFocus() {
  auto* top = dynamic_cast<SkinWidget*>(window());
  return top != nullptr && top != this ? top->KeyboardFocus() : focus_;
}

bool SkinWidget::HandleSkinKey(SkinKey key) {
  auto* top = dynamic_cast<SkinWidget*>(window());
  if (top != nullptr && top != this) return top->HandleSkinKey(key);
  UpdateHostedControls();
  FollowQtFocus();
  const QPointer<SkinWidget> self(this);
  const std::optional<FocusStop> before = focus_.Current(PlacedScreens());
  const bool handled = focus_.HandleKey(PlacedScreens(), key);
  // A key's event may have closed the window's screen.
  if (self.isNull() || !handled) return handled;
  if (focus_.Current(PlacedScreens()) != before) FollowSkinFocus();
  return true;
}

// A key that a widget inside left to the window (an edit field's Enter) is that widget's;
// only Escape still counts for the window.
void SkinWidget::keyPressEvent(QKeyEvent* event) {
  const std::optional<SkinKey> key = SkinKeyOf(*event);
  const QWidget* focused = focusWidget();
  const bool own = focused == nullptr || focused == this || key == SkinKey::ESCAPE;
  if (key && own && HandleSkinKey(*key)) {
    event->accept();
    return;
  }
  QWidget::keyPressEvent(event);
}

// Tab and Shift+Tab pressed anywhere in the window move the skin's focus. They are taken
// before the widget they go to sees them: Qt's own focus chain also moves on when a focused
// widget is hidden or disabled, which is no key of the user's.
bool SkinWidget::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return QWidget::eventFilter(watched, event);
  const auto& press = static_cast<const QKeyEvent&>(*event);
  const bool tab = press.key() == Qt::Key_Tab || press.key() == Qt::Key_Backtab;
  if (!tab || (press.modifiers() & (Qt::ControlModifier | Qt::AltModifier)) != 0) return false;
  if (static_cast<QWidget*>(watched)->window() != this) return false;
  const bool back = press.key() == Qt::Key_Backtab || (press.modifiers() & Qt::ShiftModifier) != 0;
  return HandleSkinKey(back ? SkinKey::BACK_TAB : SkinKey::TAB);
}

// Hidden or disabled window controls leave their places, and the controls under them with
// them: those are disabled for the mouse.
void SkinWidget::UpdateHostedControls() const {
  for (const PlacedScreen& placed : PlacedScreens())
    for (const auto& button : placed.Screen->Buttons()) button->Hosted = false;
  for (QWidget* control : HostedControls(*this))
    if (TSkinButton* button = HostedButton(*control)) button->Hosted = !control->isHidden() && control->isEnabled();
}

void SkinWidget::FollowQtFocus() {
  QWidget* focused = focusWidget();
  if (focused == nullptr || !focused->property(HOSTED_CONTROL_PROPERTY).isValid()) return;
  TSkinButton* button = HostedButton(*focused);
  const SkinWidget* host = HostOf(*focused);
  if (button != nullptr && button->Hosted) focus_.MoveTo(PlacedScreens(), {host->Skin(), button}, false);
}

void SkinWidget::FollowSkinFocus() {
  const std::optional<FocusStop> current = focus_.Current(PlacedScreens());
  if (!current) return;
  if (current->Button->Hosted) {
    for (QWidget* control : HostedControls(*this))
      if (HostOf(*control)->Skin() == current->Screen && HostedButton(*control) == current->Button)
        return control->setFocus(Qt::TabFocusReason);
  }
  setFocus(Qt::TabFocusReason);
  AnnounceFocus();
}

void SkinWidget::AnnounceFocus() {
  const std::optional<FocusStop> current = focus_.Current(PlacedScreens());
  if (!current) return;
  SkinWidget* host = skin_ == current->Screen ? this : nullptr;
  for (SkinWidget* inner : InnerSkinWindows(*this))
    if (inner->skin_ == current->Screen) host = inner;
  if (host == nullptr || !QAccessible::isActive()) return;
  const auto& buttons = current->Screen->Buttons();
  for (std::size_t index = 0; index < buttons.size(); ++index) {
    if (buttons[index].get() != current->Button) continue;
    if (QAccessibleInterface* control = host->ControlAccessible(index)) {
      QAccessibleEvent event(control, QAccessible::Focus);
      QAccessible::updateAccessibility(&event);
    }
  }
}

// The window got the keyboard back from a menu or another window. Qt tells screen readers
// that the window has the focus; after that they hear again which control has the mark.
void SkinWidget::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  const bool back = event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason;
  if (!back || !isWindow()) return;
  QMetaObject::invokeMethod(
      this,
      [this] {
        if (focus_.MarkShown() && hasFocus()) AnnounceFocus();
      },
      Qt::QueuedConnection);
}

void SkinWidget::ActLater(const TSkinButton& button, std::function<void(TSkin&, TSkinButton&)> action) {
  if (skin_ == nullptr) return;
  const auto& buttons = skin_->Buttons();
  for (std::size_t index = 0; index < buttons.size(); ++index) {
    if (buttons[index].get() != &button) continue;
    QMetaObject::invokeMethod(
        this,
        [this, skin = skin_, index, action = std::move(action)] {
          if (skin_ == skin && index < skin_->Buttons().size()) action(*skin_, *skin_->Buttons()[index]);
        },
        Qt::QueuedConnection);
    return;
  }
}

}  // namespace r36
