/*
 * Implements the setup dialog's desktop side with Qt. DialogEnvironment makes a fresh SkinDialog
 * from the context source and creates three hidden line edits on it. ShowField later places those
 * edits over named screen controls, and the text calls read and write them. PlaceDialog,
 * DialogOrigin, RunModal and EndModal pass through to the dialog window, and with no window they
 * do nothing, give an empty point or report cancel. ForgetScreen hides and destroys the window,
 * and while SetKeyFilter is on, an application-wide event filter offers each key press and release
 * to OnKey.
 */
#include "qt/setup_dialog_window.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>

#include "qt/skin_overlay.h"

namespace r36 {

namespace {

// Object name and length limit of one field. The place in FIELDS is the SetupField value in both
// directions (IndexOf and the cast in CreateFields), so the order here must follow that enum.
struct FieldLook {
  const char* ObjectName;
  int MaxLength;
};
// The fields by SetupField: the key field shows a name and is not typed into.
constexpr std::array<FieldLook, 3> FIELDS = {{{"TntCenterEditKeyboard", 64},
                                              {"CenterEditSpeed", 3},
                                              {"CenterEditRepeat", 3}}};

std::size_t IndexOf(SetupField field) { return static_cast<std::size_t>(field); }

}  // namespace

SetupDialogWindow::SetupDialogWindow(std::function<SkinDialogContext()> context,
                                     std::function<int(const PopupRequest&)> popup)
    : contextSource_(std::move(context)), popup_(std::move(popup)) {}

// Takes the event filter off the application before the object goes, then hides the window and
// frees its screen.
SetupDialogWindow::~SetupDialogWindow() {
  SetKeyFilter(false);
  ForgetScreen();
}

// The fields are children of the window and die with it, so a QPointer here turns null once
// ForgetScreen has destroyed the window, and every caller checks for that.
QLineEdit* SetupDialogWindow::Field(SetupField field) const { return fields_[IndexOf(field)].data(); }

// Each call starts over: the old window is forgotten, the context is read again, and a new dialog
// with new fields is made. The environment handed back draws on the new window and carries an
// empty event handler.
SkinEnvironment SetupDialogWindow::DialogEnvironment() {
  ForgetScreen();
  context_ = contextSource_();
  window_ = std::make_unique<SkinDialog>(context_);
  window_->setObjectName(QStringLiteral("TFormSetup"));
  CreateFields();
  return {context_.TimerHost, window_.get(), context_.Text, {}};
}

// Fields start hidden until ShowField places one. Number fields accept only digits, at most three
// of them. textEdited fires only on user edits and not on setText, so SetFieldText never calls
// OnFieldEdited.
void SetupDialogWindow::CreateFields() {
  for (std::size_t i = 0; i < FIELDS.size(); ++i) {
    auto* field = new QLineEdit(window_.get());
    field->setObjectName(QString::fromLatin1(FIELDS[i].ObjectName));
    field->setMaxLength(FIELDS[i].MaxLength);
    field->setAlignment(Qt::AlignCenter);
    field->setFrame(false);
    field->setContextMenuPolicy(Qt::NoContextMenu);
    field->hide();
    const auto which = static_cast<SetupField>(i);
    // The key field is read-only and gets neither a validator nor an edit callback.
    if (which == SetupField::KEY) {
      field->setReadOnly(true);
    } else {
      field->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), field));
      connect(field, &QLineEdit::textEdited, this, [this, which] {
        if (OnFieldEdited) OnFieldEdited(which);
      });
    }
    fields_[i] = field;
  }
}

std::string SetupDialogWindow::DialogFontFace() const { return context_.FontFace; }

void SetupDialogWindow::PlaceDialog(TSkin& skin) {
  if (!window_) return;
  window_->ShowScreen(skin);
  window_->CentreOverMainWindow();
}

SkinPoint SetupDialogWindow::DialogOrigin() const {
  if (!window_) return {};
  const QPoint origin = window_->geometry().topLeft();
  return {origin.x(), origin.y()};
}

void SetupDialogWindow::ForgetScreen() {
  if (!window_) return;
  window_->hide();
  window_->FreeScreen();
  window_.reset();
}

void SetupDialogWindow::ShowField(SetupField field, std::string_view control) {
  QLineEdit* edit = Field(field);
  if (edit == nullptr) return;
  // A non-null field implies its owning window still exists, so window_ is set here.
  PlaceOverlay(window_->Skin(), control, *edit, field == SetupField::KEY, context_.FontFace);
}

void SetupDialogWindow::SetFieldText(SetupField field, const std::u16string& text) {
  if (QLineEdit* edit = Field(field)) edit->setText(QString::fromStdU16String(text));
}

std::u16string SetupDialogWindow::FieldText(SetupField field) const {
  const QLineEdit* edit = Field(field);
  return edit != nullptr ? edit->text().toStdU16String() : std::u16string();
}

bool SetupDialogWindow::KeyFieldFocused() const {
  const QLineEdit* edit = Field(SetupField::KEY);
  // True only while the key field is both shown and holding keyboard focus.
  return edit != nullptr && edit->isVisible() && edit->hasFocus();
}

bool SetupDialogWindow::DialogActive() const {
  // True only when the dialog is Qt's active window, not merely shown.
  return window_ != nullptr && QApplication::activeWindow() == window_.get();
}

bool SetupDialogWindow::ApplicationActive() const {
  return QGuiApplication::applicationState() == Qt::ApplicationActive;
}

void SetupDialogWindow::SetKeyFilter(bool on) {
  // Asking for the state already in force does nothing, so the filter is installed at most once.
  // Without a QCoreApplication there is nothing to install on.
  if (on == filtering_ || QCoreApplication::instance() == nullptr) return;
  filtering_ = on;
  if (on)
    QCoreApplication::instance()->installEventFilter(this);
  else
    QCoreApplication::instance()->removeEventFilter(this);
}

bool SetupDialogWindow::eventFilter(QObject* watched, QEvent* event) {
  // Returning true stops Qt from delivering the event. Non-key events, and all keys while OnKey is
  // unset, pass on untouched.
  const bool key = event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease;
  // A key event travels up from the focus widget to its parents; the first delivery counts.
  if (!key || !watched->isWidgetType() || !OnKey) return false;
  return OnKey(static_cast<const QKeyEvent&>(*event));
}

// Gives -1 when no popup handler was supplied.
int SetupDialogWindow::PopupMenu(const PopupRequest& request) { return popup_ ? popup_(request) : -1; }

int SetupDialogWindow::RunModal() { return window_ ? window_->RunModal() : DIALOG_CANCEL; }

void SetupDialogWindow::EndModal(int result) {
  if (window_) window_->Finish(result);
}

}  // namespace r36
