#include "qt/dialog_window.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>

#include "qt/skin_overlay.h"

namespace r36 {

DialogWindow::DialogWindow(std::function<SkinDialogContext()> context, std::function<int(const PopupRequest&)> popup)
    : contextSource_(std::move(context)), popup_(std::move(popup)) {}

DialogWindow::~DialogWindow() {
  SetKeyFilter(false);
  ForgetScreen();
}

QLineEdit* DialogWindow::Field(std::string_view name) const {
  const auto found = fields_.find(name);
  return found == fields_.end() ? nullptr : found->second.data();
}

SkinEnvironment DialogWindow::DialogEnvironment() {
  if (!window_) {
    context_ = contextSource_();
    window_ = std::make_unique<SkinDialog>(context_);
  }
  return {context_.TimerHost, window_.get(), context_.Text, {}};
}

QLineEdit& DialogWindow::CreateField(const FieldSpec& spec) {
  auto* field = new QLineEdit(window_.get());
  field->setObjectName(QString::fromUtf8(spec.Name.data(), static_cast<qsizetype>(spec.Name.size())));
  field->setMaxLength(spec.MaxLength);
  field->setFrame(false);
  field->setContextMenuPolicy(Qt::NoContextMenu);
  field->setReadOnly(spec.Kind != FieldKind::NUMBER);
  if (spec.Kind != FieldKind::PATH) field->setAlignment(Qt::AlignCenter);
  if (spec.Kind == FieldKind::NUMBER) {
    field->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), field));
    connect(field, &QLineEdit::textEdited, this, [this, name = std::string(spec.Name)] {
      if (OnFieldEdited) OnFieldEdited(name);
    });
  }
  fields_[std::string(spec.Name)] = field;
  return *field;
}

std::string DialogWindow::DialogFontFace() const { return context_.FontFace; }

void DialogWindow::PlaceDialog(TSkin& skin) {
  if (!window_) return;
  for (auto& [name, field] : fields_)
    if (field) field->hide();
  window_->ShowScreen(skin);
  window_->CentreOverMainWindow();
}

SkinPoint DialogWindow::DialogOrigin() const {
  if (!window_) return {};
  const QPoint origin = window_->geometry().topLeft();
  return {origin.x(), origin.y()};
}

void DialogWindow::ForgetScreen() {
  if (!window_) return;
  window_->hide();
  window_->FreeScreen();
  fields_.clear();
  window_.reset();
}

void DialogWindow::ShowField(const FieldSpec& field, std::string_view control) {
  if (!window_) return;
  QLineEdit* edit = Field(field.Name);
  if (edit == nullptr) edit = &CreateField(field);
  PlaceOverlay(window_->Skin(), control, *edit, field.Kind == FieldKind::KEY_NAME, context_.FontFace);
}

void DialogWindow::SetFieldText(std::string_view field, const std::u16string& text) {
  if (QLineEdit* edit = Field(field)) edit->setText(QString::fromStdU16String(text));
}

std::u16string DialogWindow::FieldText(std::string_view field) const {
  const QLineEdit* edit = Field(field);
  return edit != nullptr ? edit->text().toStdU16String() : std::u16string();
}

bool DialogWindow::FieldFocused(std::string_view field) const {
  const QLineEdit* edit = Field(field);
  return edit != nullptr && edit->isVisible() && edit->hasFocus();
}

bool DialogWindow::DialogActive() const { return window_ != nullptr && QApplication::activeWindow() == window_.get(); }

bool DialogWindow::ApplicationActive() const { return QGuiApplication::applicationState() == Qt::ApplicationActive; }

void DialogWindow::SetKeyFilter(bool on) {
  if (on == filtering_ || QCoreApplication::instance() == nullptr) return;
  filtering_ = on;
  if (on)
    QCoreApplication::instance()->installEventFilter(this);
  else
    QCoreApplication::instance()->removeEventFilter(this);
}

bool DialogWindow::eventFilter(QObject* watched, QEvent* event) {
  const bool key = event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease;
  // A key reaches the widget with the focus after its window; the widget's delivery counts.
  if (!key || !watched->isWidgetType() || !OnKey) return false;
  return OnKey(static_cast<const QKeyEvent&>(*event));
}

int DialogWindow::PopupMenu(const PopupRequest& request) { return popup_ ? popup_(request) : -1; }

int DialogWindow::RunModal() { return window_ ? window_->RunModal() : DIALOG_CANCEL; }

void DialogWindow::EndModal(int result) {
  if (window_) window_->Finish(result);
}

}  // namespace r36
