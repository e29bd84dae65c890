/*
 * Gives skin windows and their drawn controls a presence in Qt's accessibility. An installed
 * factory makes an interface for each SkinWidget, whose children are its real child widgets
 * followed by one interface per control of its current screen. SkinWidget::ControlAccessible
 * creates and registers the control interfaces on demand, caches their ids for one screen, and
 * deletes them all when the screen changes. Each control interface holds the widget, the screen
 * and an index, and turns invalid once the widget is gone or shows another screen. AnnounceChanges
 * compares each control's present snapshot with the last one heard and sends state, value and name
 * events for what differs.
 */
#include "qt/skin_accessible.h"

#include <QAccessibleWidget>
#include <QPointer>
#include <QWindow>
#include <filesystem>

#include "qt/colour_panel_widget.h"
#include "qt/skin_overlay.h"
#include "qt/skin_widget.h"
#include "skin/skin_control_role.h"
#include "skin/skin_model.h"

namespace r36 {

namespace {

// The control whose caption, when not empty, names the whole window.
constexpr std::string_view TITLE_CONTROL = "Caption Title";
constexpr std::string_view SKIN_FILE_PREFIX = "skin_";

QString ToQString(const std::u16string& text) { return QString::fromStdU16String(text); }

// Any value not matched below falls back to Button.
QAccessible::Role QtRole(SkinRole role) {
  switch (role) {
    case SkinRole::PUSH_BUTTON:
      return QAccessible::Button;
    case SkinRole::CHECK_BOX:
      return QAccessible::CheckBox;
    case SkinRole::RADIO_BUTTON:
      return QAccessible::RadioButton;
    case SkinRole::SPIN_BOX:
      return QAccessible::SpinBox;
    case SkinRole::SLIDER:
      return QAccessible::Slider;
    case SkinRole::PROGRESS_BAR:
      return QAccessible::ProgressBar;
    case SkinRole::PICTURE:
      return QAccessible::Graphic;
    case SkinRole::LABEL:
      return QAccessible::StaticText;
  }
  return QAccessible::Button;
}

// A window control shown over the control speaks for it instead.
bool CoveredByWidget(const QWidget& window, const TSkinButton& button) {
  // Compares the control's name with the hosted-control property of each visible direct child;
  // widgets nested deeper are not searched.
  const QString name = QString::fromStdString(button.Name);
  for (const QObject* child : window.children()) {
    const auto* widget = qobject_cast<const QWidget*>(child);
    if (widget != nullptr && !widget->isHidden() && widget->property(HOSTED_CONTROL_PROPERTY).toString() == name)
      return true;
  }
  return false;
}

// One control of the screen a skin window shows, for as long as it shows that screen.
class SkinControlAccessible : public QAccessibleInterface,
                              public QAccessibleActionInterface,
                              public QAccessibleValueInterface {
 public:
  // Keeps the screen shown at creation so that isValid can tell when the widget moves on to
  // another screen. index is the control's place in that screen's Buttons.
  SkinControlAccessible(SkinWidget& widget, std::size_t index)
      : widget_(&widget), skin_(widget.Skin()), index_(index) {}

  // Qt may keep this interface after the widget is destroyed (the QPointer turns null) or given a
  // new screen, so most methods check this first.
  bool isValid() const override {
    return !widget_.isNull() && skin_ != nullptr && widget_->Skin() == skin_ && index_ < skin_->Buttons().size();
  }
  // No QObject backs a drawn control, and it has no children.
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return isValid() ? widget_->window()->windowHandle() : nullptr; }
  QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(widget_.data()); }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  // Names are read-only: any request to set text is ignored.
  void setText(QAccessible::Text, const QString&) override {}

  QString text(QAccessible::Text kind) const override {
    if (!isValid()) return {};
    const TSkinButton& button = Button();
    SkinValue value;
    switch (kind) {
      case QAccessible::Name:
        return ToQString(AccessibleName(*skin_, button));
      case QAccessible::Description:
        return ToQString(button.HintText);
      case QAccessible::Value:
        // Value text exists only for controls that ValueOf gives a value for; otherwise it is an
        // empty string.
        return ValueOf(button, value) ? QString::number(value.Value) : QString();
      default:
        return {};
    }
  }

  QRect rect() const override {
    if (!isValid()) return {};
    // The control's main area, or its base rectangle when that area is empty, is in widget
    // coordinates and is mapped to global screen coordinates as Qt expects.
    SkinRect place = Button().MainArea.Rect();
    if (place.Empty()) place = Button().BaseRect;
    return QRect(widget_->mapToGlobal(QPoint(place.Left, place.Top)), QSize(place.Width(), place.Height()));
  }

  // The label just before the control names it too ("P2" for the field of key 2).
  QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(QAccessible::Relation match) const override {
    // Answers only queries that include the Label relation. The label control's index is searched
    // so that its interface comes from the widget's cache.
    if (!isValid() || (match & QAccessible::Label) == 0) return {};
    const auto& screen = skin_->Buttons();
    const TSkinButton* label = LabelOf(screen, Button());
    for (std::size_t index = 0; label != nullptr && index < screen.size(); ++index)
      if (screen[index].get() == label) return {{widget_->ControlAccessible(index), QAccessible::Label}};
    return {};
  }

  QAccessible::Role role() const override { return isValid() ? QtRole(RoleOf(Button())) : QAccessible::NoRole; }

  QAccessible::State state() const override {
    QAccessible::State state;
    if (!isValid()) {
      state.invalid = true;
      return state;
    }
    const TSkinButton& button = Button();
    const SkinRole role = RoleOf(button);
    // A control is reported invisible when it is hidden, not Audible, its window is hidden, or a
    // hosted widget covers it.
    state.invisible = !button.Visible || !Audible(button) || widget_->isHidden() || CoveredByWidget(*widget_, button);
    // Labels are never reported disabled.
    state.disabled = role != SkinRole::LABEL && !button.EffectivelyEnabled();
    state.checkable = role == SkinRole::CHECK_BOX || role == SkinRole::RADIO_BUTTON;
    state.checked = state.checkable && button.Checked;
    state.focusable = TakesFocus(button);
    SkinFocus& focus = widget_->KeyboardFocus();
    const auto* top = dynamic_cast<const SkinWidget*>(widget_->window());
    // Focus is looked up among the screens placed on the top-level skin window. When the top
    // window is no SkinWidget, no control is focused.
    const auto current = top != nullptr ? focus.Current(top->PlacedScreens()) : std::nullopt;
    // A focus that is known but not marked (MarkShown false) is not reported.
    state.focused = focus.MarkShown() && current && current->Button == &button;
    return state;
  }

  // The action interface is always offered. The value interface is offered only for a valid
  // control that has a value, so readers treat the others as having no value.
  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::ActionInterface) return static_cast<QAccessibleActionInterface*>(this);
    SkinValue value;
    if (type == QAccessible::ValueInterface && isValid() && ValueOf(Button(), value))
      return static_cast<QAccessibleValueInterface*>(this);
    return nullptr;
  }

  // Actions.
  QStringList actionNames() const override {
    if (!isValid()) return {};
    switch (RoleOf(Button())) {
      case SkinRole::PUSH_BUTTON:
      case SkinRole::RADIO_BUTTON:
        return {pressAction()};
      case SkinRole::CHECK_BOX:
        return {toggleAction()};
      case SkinRole::SPIN_BOX:
      case SkinRole::SLIDER:
        return {increaseAction(), decreaseAction()};
      default:
        return {};
    }
  }
  // Names not in actionNames are ignored. Increase and decrease become a StepByKey of +1 or -1,
  // and press or toggle becomes a ClickByKey, each passed to ActLater as a callback on the screen
  // and control.
  void doAction(const QString& name) override {
    if (!isValid() || !actionNames().contains(name)) return;
    if (name == increaseAction() || name == decreaseAction()) {
      const int steps = name == increaseAction() ? 1 : -1;
      widget_->ActLater(Button(), [steps](TSkin& skin, TSkinButton& button) { skin.StepByKey(button, steps); });
    } else {
      widget_->ActLater(Button(), [](TSkin& skin, TSkinButton& button) { skin.ClickByKey(button); });
    }
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

  // The value of spin boxes, sliders and progress bars.
  QVariant currentValue() const override { return Value().Value; }
  // Sets by stepping from the current value: wanted 7 with current 4 gives one StepByKey of 3, and
  // a lower wanted value gives a negative count.
  void setCurrentValue(const QVariant& wanted) override {
    if (!isValid()) return;
    const int steps = wanted.toInt() - Value().Value;
    widget_->ActLater(Button(), [steps](TSkin& skin, TSkinButton& button) { skin.StepByKey(button, steps); });
  }
  QVariant maximumValue() const override { return Value().Max; }
  QVariant minimumValue() const override { return Value().Min; }
  QVariant minimumStepSize() const override { return 1; }

 private:
  // Only meaningful after isValid, which checks index_ against the screen's control count.
  TSkinButton& Button() const { return *skin_->Buttons()[index_]; }
  // An invalid control, or one without a value, gives a default SkinValue.
  SkinValue Value() const {
    SkinValue value;
    if (isValid()) ValueOf(Button(), value);
    return value;
  }

  // skin_ is a plain pointer. isValid compares it with the widget's screen before dereferencing
  // it.
  QPointer<SkinWidget> widget_;
  TSkin* skin_;
  std::size_t index_;
};

// A skin window: its widgets (inner skin windows, edit fields, lists), then its controls.
class SkinWidgetAccessible : public QAccessibleWidget {
 public:
  // A top-level skin window is a Window, and one nested in another window is a Pane.
  explicit SkinWidgetAccessible(SkinWidget* widget)
      : QAccessibleWidget(widget, widget->isWindow() ? QAccessible::Window : QAccessible::Pane) {}

  // The name is tried in this order: the non-empty title caption, the window title of a top-level
  // window, then the skin file's name. Other text kinds come from Qt.
  QString text(QAccessible::Text kind) const override {
    if (kind != QAccessible::Name) return QAccessibleWidget::text(kind);
    const TSkin* skin = Widget().Skin();
    if (skin != nullptr) {
      if (const TSkinButton* title = skin->FindButton(TITLE_CONTROL); title != nullptr && !title->Caption.empty())
        return ToQString(AccessibleName(*title));
    }
    if (Widget().isWindow() && !Widget().windowTitle().isEmpty()) return Widget().windowTitle();
    if (skin == nullptr) return QAccessibleWidget::text(kind);
    // The skin file's name as words, less the "skin_" every skin file begins with.
    std::string stem = std::filesystem::path(skin->File().Location.IniPath).stem().string();
    // For example, skin_setup_dialog.ini has the stem skin_setup_dialog, which becomes
    // setup_dialog and then "setup dialog".
    if (stem.starts_with(SKIN_FILE_PREFIX)) stem.erase(0, SKIN_FILE_PREFIX.size());
    for (char& c : stem)
      if (c == '_') c = ' ';
    return QString::fromStdString(stem);
  }

  // Controls follow the real child widgets, so control i has child index widgets + i.
  int childCount() const override { return QAccessibleWidget::childCount() + ControlCount(); }

  // With 2 widgets and 5 controls, index 3 is control 1, and index 7 or more is null.
  QAccessibleInterface* child(int index) const override {
    const int widgets = QAccessibleWidget::childCount();
    if (index < widgets) return QAccessibleWidget::child(index);
    if (index - widgets >= ControlCount()) return nullptr;
    return Widget().ControlAccessible(static_cast<std::size_t>(index - widgets));
  }

  // Controls are tried first by comparing with each cached interface, which also creates any
  // control interface not yet made.
  int indexOfChild(const QAccessibleInterface* child) const override {
    const int widgets = QAccessibleWidget::childCount();
    for (int control = 0; control < ControlCount(); ++control)
      if (Widget().ControlAccessible(static_cast<std::size_t>(control)) == child) return widgets + control;
    return QAccessibleWidget::indexOfChild(child);
  }

 private:
  SkinWidget& Widget() const { return *static_cast<SkinWidget*>(widget()); }
  int ControlCount() const {
    const TSkin* skin = Widget().Skin();
    return skin != nullptr ? static_cast<int>(skin->Buttons().size()) : 0;
  }
};

// Qt asks this for each object, and null lets Qt use its own interfaces. Colour panels get only
// the colour chooser role.
QAccessibleInterface* SkinAccessibleFactory(const QString&, QObject* object) {
  if (auto* widget = dynamic_cast<SkinWidget*>(object)) return new SkinWidgetAccessible(widget);
  if (auto* panel = dynamic_cast<ColourPanelWidget*>(object))
    return new QAccessibleWidget(panel, QAccessible::ColorChooser);
  return nullptr;
}

// The state a reader was last told of. Visible folds in Audible, like the invisible test in
// state() without the widget checks.
AccessibleSnapshot SnapshotOf(const TSkin& screen, const TSkinButton& button) {
  SkinValue value;
  ValueOf(button, value);
  return {button.Checked, button.EffectivelyEnabled(), button.Visible && Audible(button), value.Value,
          AccessibleName(screen, button)};
}

}  // namespace

void InstallSkinAccessibility() {
  // The function-local static runs its initializer once, even across threads, so repeated calls
  // never add a second factory.
  static const bool installed = [] {
    QAccessible::installFactory(SkinAccessibleFactory);
    return true;
  }();
  (void)installed;
}

// No screen, or an index out of range, gives null. Ids belong to one screen: on a screen change,
// every registered interface is deleted and the cache is resized to the new control count.
QAccessibleInterface* SkinWidget::ControlAccessible(std::size_t index) {
  if (skin_ == nullptr || index >= skin_->Buttons().size()) return nullptr;
  if (accessiblesSkin_ != skin_) {
    ForgetAccessibles();
    accessiblesSkin_ = skin_;
    accessibles_.resize(skin_->Buttons().size());
  }
  AccessibleControl& control = accessibles_[index];
  // Id 0 means not registered yet. The snapshot taken here is the baseline for AnnounceChanges, so
  // a reader hears only later changes.
  if (control.Id == 0) {
    control.Id = QAccessible::registerAccessibleInterface(new SkinControlAccessible(*this, index));
    control.Heard = SnapshotOf(*skin_, *skin_->Buttons()[index]);
  }
  return QAccessible::accessibleInterface(control.Id);
}

// Unregisters every interface made so far. Clearing accessiblesSkin_ makes the next
// ControlAccessible start a new cache.
void SkinWidget::ForgetAccessibles() {
  for (const AccessibleControl& control : accessibles_)
    if (control.Id != 0) QAccessible::deleteAccessibleInterface(control.Id);
  accessibles_.clear();
  accessiblesSkin_ = nullptr;
}

// Screen readers hear of what changed on the controls since they last heard. A screen that
// replaced another has its controls made known from its first picture on, before a reader
// asks for them: nothing tells a reader that the window's children changed, and the second
// screen of a dialog (a flash's progress) would stay silent.
void SkinWidget::AnnounceChanges() {
  // Nothing is tracked while no assistive technology is active.
  if (!QAccessible::isActive() || skin_ == nullptr) return;
  // Registering every control here also sets each baseline to the current state, so the new
  // screen's first pass announces nothing.
  if (accessiblesSkin_ != skin_)
    for (std::size_t index = 0; index < skin_->Buttons().size(); ++index) ControlAccessible(index);
  for (std::size_t index = 0; index < accessibles_.size(); ++index) {
    AccessibleControl& control = accessibles_[index];
    if (control.Id == 0) continue;
    const AccessibleSnapshot now = SnapshotOf(*skin_, *skin_->Buttons()[index]);
    if (now == control.Heard) continue;
    QAccessibleInterface* object = QAccessible::accessibleInterface(control.Id);
    QAccessible::State changed;
    changed.checked = now.Checked != control.Heard.Checked;
    changed.disabled = now.Enabled != control.Heard.Enabled;
    changed.invisible = now.Visible != control.Heard.Visible;
    // One state event covers all three flags. A control that became both checked and enabled sends
    // one event with checked and disabled set.
    if (changed.checked || changed.disabled || changed.invisible) {
      QAccessibleStateChangeEvent event(object, changed);
      QAccessible::updateAccessibility(&event);
    }
    if (now.Value != control.Heard.Value) {
      QAccessibleValueChangeEvent event(object, now.Value);
      QAccessible::updateAccessibility(&event);
    }
    if (now.Name != control.Heard.Name) {
      QAccessibleEvent event(object, QAccessible::NameChanged);
      QAccessible::updateAccessibility(&event);
    }
    // The baseline moves on only after this control's events are sent.
    control.Heard = now;
  }
}

}  // namespace r36
