#include "qt/dialog_window.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QTimer>

#include "qt/skin_overlay.h"

namespace r36 {

namespace {

// A text field whose Enter and Esc belong to the dialog; Esc does not close the window.
class TextField : public QLineEdit {
 public:
  TextField(QWidget* parent, std::function<void()> commit, std::function<void()> revert)
      : QLineEdit(parent), revert_(std::move(revert)) {
    connect(this, &QLineEdit::returnPressed, this, std::move(commit));
  }

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() != Qt::Key_Escape) return QLineEdit::keyPressEvent(event);
    event->accept();
    revert_();
  }

 private:
  std::function<void()> revert_;
};

}  // namespace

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
  const std::string name(spec.Name);
  QLineEdit* field = nullptr;
  if (spec.Kind == FieldKind::TEXT) {
    field = new TextField(
        window_.get(),
        [this, name] {
          if (OnFieldCommitted) OnFieldCommitted(name);
        },
        [this, name] {
          if (OnFieldReverted) OnFieldReverted(name);
        });
    watchingMouse_ = true;
    UpdateApplicationFilter();
  } else {
    field = new QLineEdit(window_.get());
  }
  field->setObjectName(QString::fromUtf8(spec.Name.data(), static_cast<qsizetype>(spec.Name.size())));
  field->setMaxLength(spec.MaxLength);
  field->setFrame(false);
  field->setContextMenuPolicy(Qt::NoContextMenu);
  field->setReadOnly(spec.Kind != FieldKind::NUMBER && spec.Kind != FieldKind::TEXT);
  if (spec.Kind == FieldKind::KEY_NAME || spec.Kind == FieldKind::NUMBER) field->setAlignment(Qt::AlignCenter);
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
  ShowScreen(skin);
  window_->CentreOverMainWindow();
}

void DialogWindow::PlaceDialogAt(TSkin& skin, const SkinRect& area) {
  if (!window_) return;
  ShowScreen(skin);
  window_->PlaceWindow(QRect(area.Left, area.Top, area.Width(), area.Height()), false, DIALOG_KEY_COLOUR);
}

void DialogWindow::ShowScreen(TSkin& skin) {
  for (auto& [name, field] : fields_)
    if (field) field->hide();
  window_->ShowScreen(skin);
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
  watchingMouse_ = false;
  UpdateApplicationFilter();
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

void DialogWindow::FocusField(std::string_view field) {
  QLineEdit* edit = Field(field);
  if (edit == nullptr) return;
  edit->setFocus(Qt::OtherFocusReason);
  // Showing and activating the window moves the focus in again and drops a selection made
  // before; the selection is made once the window is up.
  QTimer::singleShot(0, edit, [edit] {
    edit->setFocus(Qt::OtherFocusReason);
    edit->selectAll();
  });
}

void DialogWindow::SetFieldEnabled(std::string_view field, bool enabled) {
  if (QLineEdit* edit = Field(field)) edit->setEnabled(enabled);
}

bool DialogWindow::ControlKeyHeld() const {
  return (QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier) != 0;
}

// Each part lies over the text area of its control, which no longer reacts itself.
QPointer<ColourPanelWidget> DialogWindow::CreatePanelPart(ColourPanelWidget::Part part, std::string_view control) {
  TSkin* skin = window_->Skin();
  TSkinButton* button = skin != nullptr ? skin->FindButton(control) : nullptr;
  if (button == nullptr) return nullptr;
  skin->SetButtonEnabled(control, false);
  auto* widget = new ColourPanelWidget(part, window_.get());
  widget->setObjectName(QString::fromUtf8(control.data(), static_cast<qsizetype>(control.size())));
  const SkinRect area = button->TextRect;
  widget->setGeometry(area.Left, area.Top, area.Width(), area.Height());
  widget->OnPicked = [this, part](const HsvColour& colour) {
    // The other part shows its colours for the new pick.
    if (ColourPanelWidget* other = part == ColourPanelWidget::Part::PANEL ? bar_.data() : panel_.data())
      other->SetColour(colour);
    if (OnColourPicked) OnColourPicked(colour);
  };
  return widget;
}

void DialogWindow::ShowColourPanel(std::string_view panelControl, std::string_view barControl) {
  if (!window_) return;
  delete panel_.data();
  delete bar_.data();
  panel_ = CreatePanelPart(ColourPanelWidget::Part::PANEL, panelControl);
  bar_ = CreatePanelPart(ColourPanelWidget::Part::BAR, barControl);
}

void DialogWindow::SetColourPanel(const HsvColour& colour, bool visible, bool enabled) {
  for (ColourPanelWidget* part : {panel_.data(), bar_.data()}) {
    if (part == nullptr) continue;
    part->SetColour(colour);
    part->setEnabled(enabled);
    part->setVisible(visible);
  }
}

bool DialogWindow::DialogActive() const { return window_ != nullptr && QApplication::activeWindow() == window_.get(); }

bool DialogWindow::ApplicationActive() const { return QGuiApplication::applicationState() == Qt::ApplicationActive; }

void DialogWindow::SetKeyFilter(bool on) {
  filtering_ = on;
  UpdateApplicationFilter();
}

void DialogWindow::UpdateApplicationFilter() {
  const bool wanted = filtering_ || watchingMouse_;
  if (wanted == filterInstalled_ || QCoreApplication::instance() == nullptr) return;
  filterInstalled_ = wanted;
  if (wanted)
    QCoreApplication::instance()->installEventFilter(this);
  else
    QCoreApplication::instance()->removeEventFilter(this);
}

// A press that a widget leaves to its parents is seen again there; ending an edit twice
// does no harm.
void DialogWindow::ReportMousePress(const QObject* watched, const QEvent& event) {
  if (!OnMousePress) return;
  std::string_view field;
  for (const auto& [name, edit] : fields_)
    if (edit.data() == watched) field = name;
  OnMousePress(static_cast<const QMouseEvent&>(event).button() == Qt::LeftButton, field);
}

bool DialogWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress && watchingMouse_ && watched->isWidgetType()) {
    ReportMousePress(watched, *event);
    return false;
  }
  if (!filtering_) return false;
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
