#include "qt/dialog_window.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRegularExpressionValidator>

#include <filesystem>

#include "qt/skin_overlay.h"

namespace r36 {

namespace {

// A text field tells the dialog about Enter and Esc; an in-place editor also about the
// focus leaving it (a commit).
class TextField : public QLineEdit {
 public:
  TextField(QWidget* parent, std::function<void(bool cancel)> commit, bool commitOnLeave)
      : QLineEdit(parent), commit_(std::move(commit)), commitOnLeave_(commitOnLeave) {}

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Escape) {
      commit_(event->key() == Qt::Key_Escape);
      return;
    }
    QLineEdit::keyPressEvent(event);
  }
  void focusOutEvent(QFocusEvent* event) override {
    QLineEdit::focusOutEvent(event);
    if (commitOnLeave_ && isVisible()) commit_(false);
  }

 private:
  std::function<void(bool)> commit_;
  bool commitOnLeave_;
};

std::uint8_t MaskOf(Qt::MouseButton button) {
  switch (button) {
    case Qt::LeftButton: return 0x01;
    case Qt::RightButton: return 0x02;
    case Qt::MiddleButton: return 0x04;
    case Qt::BackButton: return 0x08;
    case Qt::ForwardButton: return 0x10;
    default: return 0;
  }
}

}  // namespace

DialogWindow::DialogWindow(std::function<SkinDialogContext()> context, std::function<int(const PopupRequest&)> popup)
    : contextSource_(std::move(context)), popup_(std::move(popup)) {}

DialogWindow::~DialogWindow() {
  SetInputFilter(false);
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

QLineEdit& DialogWindow::CreateField(const FieldSpec& spec, bool inPlace) {
  QLineEdit* field = nullptr;
  if (spec.Kind == FieldKind::TEXT) {
    const std::string name(spec.Name);
    field = new TextField(
        window_.get(),
        [this, name](bool cancel) {
          if (OnFieldCommitted) OnFieldCommitted(name, cancel);
        },
        inPlace);
  } else {
    field = new QLineEdit(window_.get());
  }
  field->setObjectName(QString::fromUtf8(spec.Name.data(), static_cast<qsizetype>(spec.Name.size())));
  field->setMaxLength(spec.MaxLength);
  field->setFrame(false);
  field->setContextMenuPolicy(Qt::NoContextMenu);
  field->setReadOnly(spec.Kind == FieldKind::KEY_NAME || spec.Kind == FieldKind::PATH);
  if (spec.Kind == FieldKind::KEY_NAME || spec.Kind == FieldKind::NUMBER) field->setAlignment(Qt::AlignCenter);
  if (spec.Kind == FieldKind::NUMBER)
    field->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), field));
  if (spec.Kind == FieldKind::NUMBER || spec.Kind == FieldKind::TEXT) {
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
  lists_.clear();
  window_.reset();
}

void DialogWindow::ShowField(const FieldSpec& field, std::string_view control) {
  if (!window_) return;
  QLineEdit* edit = Field(field.Name);
  if (edit == nullptr) edit = &CreateField(field);
  const bool focus = field.Kind == FieldKind::KEY_NAME || field.Kind == FieldKind::TEXT;
  PlaceOverlay(window_->Skin(), control, *edit, focus, context_.FontFace);
}

void DialogWindow::SetFieldEnabled(std::string_view field, bool enabled) {
  if (QLineEdit* edit = Field(field)) edit->setEnabled(enabled);
}

// The field keeps the colours the skin gave it; the warning only swaps its text colour.
void DialogWindow::SetFieldWarning(std::string_view field, bool warning) {
  QLineEdit* edit = Field(field);
  if (edit == nullptr) return;
  const char* NORMAL_INK = "r36NormalInk";
  if (!edit->property(NORMAL_INK).isValid()) edit->setProperty(NORMAL_INK, edit->palette().color(QPalette::Text));
  QPalette palette = edit->palette();
  palette.setColor(QPalette::Text, warning ? QColor(0xFF, 0x00, 0xFF) : edit->property(NORMAL_INK).value<QColor>());
  edit->setPalette(palette);
}

// An in-place editor: as high as its text, centred on the area, over everything else.
void DialogWindow::PlaceField(const FieldSpec& field, const SkinRect& area) {
  if (!window_) return;
  QLineEdit* edit = Field(field.Name);
  if (edit == nullptr) edit = &CreateField(field, true);
  if (area.Empty()) {
    edit->hide();
    return;
  }
  const int height = edit->sizeHint().height();
  edit->setGeometry(area.Left, area.Top + (area.Height() - height) / 2, area.Width(), height);
  edit->show();
  edit->raise();
  edit->setFocus();
}

SkinList* DialogWindow::List(std::string_view name) const {
  const auto found = lists_.find(name);
  return found == lists_.end() ? nullptr : found->second.data();
}

void DialogWindow::ShowList(const ListSpec& spec, std::string_view control) {
  if (!window_ || window_->Skin() == nullptr) return;
  const TSkinButton* button = window_->Skin()->FindButton(control);
  if (button == nullptr) return;
  if (!scrollStyleTried_) {
    scrollStyleTried_ = true;
    scrollStyle_ = SkinScrollStyle::FromPicture(std::filesystem::path(context_.SkinsFolder) / "ScrollBar.bmp");
  }
  auto* list = new SkinList(spec, scrollStyle_.get(), window_.get());
  const SkinRect r = button->MainArea.Rect();
  list->setGeometry(r.Left, r.Top, r.Width(), r.Height());
  list->setFont(QFont(QString::fromStdString(context_.FontFace), 9));
  const std::string name(spec.Name);
  list->OnSelection = [this, name](const std::vector<int>& selected, int current) {
    if (OnListSelection) OnListSelection(name, selected, current);
  };
  list->OnActivated = [this, name](int row) {
    if (OnListActivated) OnListActivated(name, row);
  };
  list->OnMenu = [this, name](int row, QPoint at) {
    if (OnListMenu) OnListMenu(name, row, SkinPoint{at.x(), at.y()});
  };
  list->show();
  lists_[name] = list;
}

void DialogWindow::SetListRows(std::string_view name, const std::vector<ListRow>& rows, int current) {
  if (SkinList* list = List(name)) list->SetRows(rows, current);
}

void DialogWindow::SetListEnabled(std::string_view name, bool enabled) {
  if (SkinList* list = List(name)) list->setEnabled(enabled);
}

SkinRect DialogWindow::ListRowRect(std::string_view name, int row) const {
  SkinList* list = List(name);
  if (list == nullptr || row < 0 || row >= list->count()) return {};
  const QRect rect = list->visualItemRect(list->item(row)).intersected(list->viewport()->rect());
  if (rect.isEmpty()) return {};
  const QPoint topLeft = list->viewport()->mapTo(window_.get(), rect.topLeft());
  return {topLeft.x(), topLeft.y(), topLeft.x() + rect.width(), topLeft.y() + rect.height()};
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

void DialogWindow::SetInputFilter(bool on) {
  if (on == filtering_ || QCoreApplication::instance() == nullptr) return;
  filtering_ = on;
  if (on)
    QCoreApplication::instance()->installEventFilter(this);
  else
    QCoreApplication::instance()->removeEventFilter(this);
}

bool DialogWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease) {
    PassMouseButton(watched, static_cast<const QMouseEvent&>(*event));
    return false;
  }
  const bool key = event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease;
  // A key reaches the widget with the focus after its window; the widget's delivery counts.
  if (!key || !watched->isWidgetType() || !OnKey) return false;
  return OnKey(static_cast<const QKeyEvent&>(*event));
}

// A button reaches the window under the pointer after the dialog saw it; a press that
// travels on to a parent widget is the same press again, which the capture ignores.
void DialogWindow::PassMouseButton(QObject* watched, const QMouseEvent& event) {
  const std::uint8_t mask = MaskOf(event.button());
  if (mask == 0 || !watched->isWidgetType() || !OnMouseButton) return;
  const bool overDialog = window_ != nullptr && static_cast<QWidget*>(watched)->window() == window_.get();
  OnMouseButton(mask, event.type() == QEvent::MouseButtonPress, static_cast<std::uint32_t>(event.timestamp()),
                overDialog);
}

int DialogWindow::PopupMenu(const PopupRequest& request) { return popup_ ? popup_(request) : -1; }

int DialogWindow::RunModal() { return window_ ? window_->RunModal() : DIALOG_CANCEL; }

void DialogWindow::EndModal(int result) {
  if (window_) window_->Finish(result);
}

}  // namespace r36
