/*
 * Hosts the skinned dialog window and the Qt widgets laid over its controls: text fields, lists,
 * pages and the two colour-panel parts. DialogEnvironment creates the window on first use, and
 * most placing and showing calls do nothing before it. The widgets are kept by name in guarded
 * maps, and every user action is passed on by name to input_, which may be null and is checked
 * each time. A single application-wide event filter runs while input filtering or mouse watching
 * is on. ForgetScreen drops the window, its widgets and the mouse watching together.
 */
#include "qt/dialog_window.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRegularExpressionValidator>
#include <QTimer>

#include <filesystem>
#include <iostream>

#include "base/utf.h"
#include "qt/message_box.h"
#include "qt/skin_overlay.h"

namespace r36 {

namespace {

// A text field whose Enter and Esc belong to the dialog; Esc does not close the window. An
// in-place editor also commits when the focus leaves it; any field tells when Tab or
// Shift+Tab leaves it.
class TextField : public QLineEdit {
 public:
  TextField(QWidget* parent, std::function<void()> commit, std::function<void()> revert, bool commitOnLeave,
            std::function<void()> leftByTab)
      : QLineEdit(parent),
        commit_(std::move(commit)),
        revert_(std::move(revert)),
        leftByTab_(std::move(leftByTab)),
        commitOnLeave_(commitOnLeave) {
    // Enter commits whether or not the field ends the edit on leaving.
    connect(this, &QLineEdit::returnPressed, this, [this] { commit_(); });
  }

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    // The event is accepted, so Esc is not passed on to the parent widgets.
    if (event->key() != Qt::Key_Escape) return QLineEdit::keyPressEvent(event);
    event->accept();
    revert_();
  }
  void focusOutEvent(QFocusEvent* event) override {
    // The base handler runs first, so the line edit ends its own focus state before anyone is
    // told.
    QLineEdit::focusOutEvent(event);
    // A field that loses the focus because it or its window is being hidden neither commits nor
    // reports.
    if (!isVisible()) return;
    // An in-place editor commits on any loss of focus; other fields report only Tab and Shift+Tab,
    // so a mouse click away is reported through the mouse filter instead.
    if (commitOnLeave_)
      commit_();
    else if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason)
      leftByTab_();
  }

 private:
  std::function<void()> commit_;
  std::function<void()> revert_;
  std::function<void()> leftByTab_;
  bool commitOnLeave_;
};

// Gives each button its own bit, for example the right button 0x02; other buttons give 0, and
// PassMouseButton drops those.
std::uint8_t MaskOf(Qt::MouseButton button) {
  switch (button) {
    case Qt::LeftButton:
      return 0x01;
    case Qt::RightButton:
      return 0x02;
    case Qt::MiddleButton:
      return 0x04;
    case Qt::BackButton:
      return 0x08;
    case Qt::ForwardButton:
      return 0x10;
    default:
      return 0;
  }
}

}  // namespace

DialogWindow::DialogWindow(std::function<SkinDialogContext()> context, std::function<int(const PopupRequest&)> popup,
                           KeyPassing passKey)
    : contextSource_(std::move(context)), popup_(std::move(popup)), passKey_(std::move(passKey)) {
  // The connection is made only when the running application is a QGuiApplication.
  if (auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    connect(application, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
      // input_ learns both activation and deactivation, because the flag is true only for
      // Qt::ApplicationActive.
      if (input_ != nullptr) input_->ApplicationActivated(state == Qt::ApplicationActive);
    });
}

DialogWindow::~DialogWindow() {
  // The filter comes out before the window goes, so the application stops calling eventFilter on
  // this object.
  SetInputFilter(false);
  ForgetScreen();
}

QLineEdit* DialogWindow::Field(std::string_view name) const {
  const auto found = fields_.find(name);
  // A field deleted together with its parent reads as null through its guarded pointer, so callers
  // treat it as unknown.
  return found == fields_.end() ? nullptr : found->second.data();
}

SkinEnvironment DialogWindow::DialogEnvironment() {
  // The context is fetched once per window and then reused by the other members, for its font,
  // skins folder and text, until ForgetScreen resets window_.
  if (!window_) {
    context_ = contextSource_();
    window_ = std::make_unique<SkinDialog>(context_);
  }
  return {context_.TimerHost, window_.get(), context_.Text, {}};
}

// TEXT fields are TextFields that report commit, revert and Tab exits by name; every other kind is
// a plain line edit. A second call with the same name replaces the map entry.
QLineEdit& DialogWindow::CreateField(const FieldDescription& kind, QWidget& parent, bool inPlace) {
  const std::string name(kind.Name);
  QLineEdit* field = nullptr;
  if (kind.Kind == FieldKind::TEXT) {
    field = new TextField(
        &parent,
        [this, name] {
          if (input_ != nullptr) input_->FieldCommitted(name);
        },
        [this, name] {
          if (input_ != nullptr) input_->FieldReverted(name);
        },
        inPlace,
        [this, name] {
          if (input_ != nullptr) input_->FieldLeftByTab(name);
        });
    // From the first text field on, presses anywhere are reported through the filter until
    // ForgetScreen.
    watchingMouse_ = true;
    UpdateApplicationFilter();
  } else {
    field = new QLineEdit(&parent);
  }
  field->setObjectName(QString::fromUtf8(kind.Name.data(), static_cast<qsizetype>(kind.Name.size())));
  field->setMaxLength(kind.MaxLength);
  field->setFrame(false);
  field->setContextMenuPolicy(Qt::NoContextMenu);
  // Only NUMBER and TEXT fields accept typing; other kinds show text that is set through
  // SetFieldText.
  field->setReadOnly(kind.Kind != FieldKind::NUMBER && kind.Kind != FieldKind::TEXT);
  if (kind.Kind == FieldKind::KEY_NAME || kind.Kind == FieldKind::NUMBER) field->setAlignment(Qt::AlignCenter);
  // The field takes every key, Tab too; a screen reader user is told the way out.
  if (kind.Kind == FieldKind::KEY_NAME)
    field->setAccessibleDescription(QStringLiteral("Press a key to choose it; Ctrl+Tab moves on"));
  // The pattern accepts only digits, and it also allows the field to be empty.
  if (kind.Kind == FieldKind::NUMBER)
    field->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), field));
  if (kind.Kind == FieldKind::NUMBER || kind.Kind == FieldKind::TEXT) {
    // textEdited fires for the user's edits only and not for setText, so SetFieldText does not
    // report FieldEdited.
    connect(field, &QLineEdit::textEdited, this, [this, name = std::string(kind.Name)] {
      if (input_ != nullptr) input_->FieldEdited(name);
    });
  }
  fields_[std::string(kind.Name)] = field;
  return *field;
}

std::string DialogWindow::DialogFontFace() const { return context_.FontFace; }

void DialogWindow::PlaceDialog(TSkin& skin) {
  // Before DialogEnvironment has created the window, placing does nothing.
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
  // Every field is hidden before the new screen goes up, so fields of an earlier screen do not
  // linger; ShowField and PlaceField show the ones still needed.
  for (auto& [name, field] : fields_)
    if (field) field->hide();
  window_->ShowScreen(skin);
}

SkinPoint DialogWindow::DialogOrigin() const {
  // Without a window the origin is (0, 0).
  if (!window_) return {};
  const QPoint origin = window_->geometry().topLeft();
  return {origin.x(), origin.y()};
}

void DialogWindow::ForgetScreen() {
  // Hides and frees the skin screen, then releases the window and the widgets it parents. Mouse
  // watching ends last, and UpdateApplicationFilter removes the filter only if input filtering is
  // also off.
  if (!window_) return;
  window_->hide();
  window_->FreeScreen();
  fields_.clear();
  lists_.clear();
  pages_.clear();
  window_.reset();
  watchingMouse_ = false;
  UpdateApplicationFilter();
}

void DialogWindow::ShowField(const FieldDescription& field, std::string_view control) {
  if (!window_) return;
  QLineEdit* edit = Field(field.Name);
  // A field is created on its first showing and reused afterwards; only key-name fields pass true
  // as PlaceOverlay's fourth argument.
  if (edit == nullptr) edit = &CreateField(field, *window_);
  PlaceOverlay(window_->Skin(), control, *edit, field.Kind == FieldKind::KEY_NAME, context_.FontFace);
}

SkinWidget* DialogWindow::Page(std::string_view name) const {
  const auto found = pages_.find(name);
  return found == pages_.end() ? nullptr : found->second.data();
}

// A page is a child of the window: it moves with it and its controls count as the dialog's.
SkinEnvironment DialogWindow::PageEnvironment(std::string_view name) {
  // Creating the environment first guarantees that window_ exists as the new page's parent.
  SkinEnvironment environment = DialogEnvironment();
  SkinWidget* page = Page(name);
  if (page == nullptr) {
    page = new SkinWidget(window_.get());
    // A new page stays hidden until ShowPage gives it a skin.
    page->hide();
    pages_[std::string(name)] = page;
  }
  environment.Owner = page;
  return environment;
}

void DialogWindow::ShowPage(std::string_view name, TSkin* skin, const SkinRect& area) {
  SkinWidget* page = Page(name);
  if (page == nullptr) return;
  page->AttachSkin(skin);
  // A null skin detaches the page's skin and hides the page.
  if (skin == nullptr) {
    page->hide();
    return;
  }
  // The area is in the window's coordinates, and raise puts the page above earlier siblings.
  page->move(area.Left, area.Top);
  page->show();
  page->raise();
}

// The field is a child of the page, so it hides and shows with it.
void DialogWindow::ShowPageField(const FieldDescription& field, std::string_view pageName, std::string_view control) {
  SkinWidget* page = Page(pageName);
  TSkin* skin = page != nullptr ? page->Skin() : nullptr;
  // The page must already have been given a skin by ShowPage; otherwise nothing is created.
  if (skin == nullptr) return;
  QLineEdit* edit = Field(field.Name);
  if (edit == nullptr) edit = &CreateField(field, *page);
  PlaceOverlay(skin, control, *edit, false, context_.FontFace);
  edit->raise();
}

void DialogWindow::SetFieldVisible(std::string_view field, bool visible) {
  if (QLineEdit* edit = Field(field)) edit->setVisible(visible);
}

void DialogWindow::SetFieldText(std::string_view field, const std::u16string& text) {
  if (QLineEdit* edit = Field(field)) edit->setText(QString::fromStdU16String(text));
}

std::u16string DialogWindow::FieldText(std::string_view field) const {
  const QLineEdit* edit = Field(field);
  // An unknown or deleted field reads as empty text.
  return edit != nullptr ? edit->text().toStdU16String() : std::u16string();
}

bool DialogWindow::FieldFocused(std::string_view field) const {
  const QLineEdit* edit = Field(field);
  // A hidden field never counts as focused, even if Qt still gives it the focus.
  return edit != nullptr && edit->isVisible() && edit->hasFocus();
}

void DialogWindow::MoveKeyboardFocus(bool back) {
  // Tab and Shift+Tab go through the skin's own key handling rather than Qt's focus chain.
  if (window_) window_->HandleSkinKey(back ? SkinKey::BACK_TAB : SkinKey::TAB);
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

// The field keeps the colours the skin gave it; the warning only swaps its text colour.
void DialogWindow::SetFieldWarning(std::string_view field, bool warning) {
  QLineEdit* edit = Field(field);
  if (edit == nullptr) return;
  // On the first call the field's current text colour is saved in a dynamic property, so repeated
  // warnings never lose it; the warning ink is full red with full blue.
  const char* NORMAL_INK = "r36NormalInk";
  if (!edit->property(NORMAL_INK).isValid()) edit->setProperty(NORMAL_INK, edit->palette().color(QPalette::Text));
  QPalette palette = edit->palette();
  palette.setColor(QPalette::Text, warning ? QColor(0xFF, 0x00, 0xFF) : edit->property(NORMAL_INK).value<QColor>());
  edit->setPalette(palette);
}

// An in-place editor: as high as its text, centred on the area, over everything else.
void DialogWindow::PlaceField(const FieldDescription& field, const SkinRect& area) {
  if (!window_) return;
  QLineEdit* edit = Field(field.Name);
  // Passing true makes this an in-place editor that commits when it loses the focus.
  if (edit == nullptr) edit = &CreateField(field, *window_, true);
  // The field's name is used as its accessible name only when it has none yet.
  if (edit->accessibleName().isEmpty())
    edit->setAccessibleName(QString::fromUtf8(field.Name.data(), static_cast<qsizetype>(field.Name.size())));
  if (area.Empty()) {
    edit->hide();
    return;
  }
  const int height = edit->sizeHint().height();
  // The field is centred vertically: an area with top 100 and height 30, with a hint height of 20,
  // places the field at top 105.
  edit->setGeometry(area.Left, area.Top + (area.Height() - height) / 2, area.Width(), height);
  edit->show();
  edit->raise();
  edit->setFocus();
}

SkinList* DialogWindow::List(std::string_view name) const {
  const auto found = lists_.find(name);
  return found == lists_.end() ? nullptr : found->second.data();
}

void DialogWindow::ShowList(const ListDescription& layout, std::string_view control) {
  // A list needs a shown skin and a button named `control`; its main area gives the list's place.
  if (!window_ || window_->Skin() == nullptr) return;
  const TSkinButton* button = window_->Skin()->FindButton(control);
  if (button == nullptr) return;
  // The scroll-bar picture is loaded at most once for this object's life, even across
  // ForgetScreen, whatever the result.
  if (!scrollStyleTried_) {
    scrollStyleTried_ = true;
    scrollStyle_ = SkinScrollStyle::FromPicture(std::filesystem::path(context_.SkinsFolder) / "ScrollBar.bmp");
  }
  // Each call makes a new list widget, and the map entry of that name then points to the newest
  // one.
  auto* list = new SkinList(layout, scrollStyle_.get(), window_.get());
  const SkinRect r = button->MainArea.Rect();
  list->setGeometry(r.Left, r.Top, r.Width(), r.Height());
  list->setFont(QFont(QString::fromStdString(context_.FontFace), 9));
  MarkHosting(*list, *window_->Skin(), *button);
  const std::string name(layout.Name);
  // The callbacks capture the list's name, so input_ is told which list acted.
  list->OnSelection = [this, name](const std::vector<int>& selected, int current) {
    if (input_ != nullptr) input_->ListSelection(name, selected, current);
  };
  list->OnActivated = [this, name](int row) {
    if (input_ != nullptr) input_->ListActivated(name, row);
  };
  list->OnMenu = [this, name](int row, QPoint at) {
    if (input_ != nullptr) input_->ListMenu(name, row, SkinPoint{at.x(), at.y()});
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
  // A row out of range, or one scrolled wholly out of view, gives an empty rectangle.
  if (list == nullptr || row < 0 || row >= list->count()) return {};
  // The row's rectangle is clipped to the viewport, so a partly visible row gives only its visible
  // part.
  const QRect rect = list->visualItemRect(list->item(row)).intersected(list->viewport()->rect());
  if (rect.isEmpty()) return {};
  const QPoint topLeft = list->viewport()->mapTo(window_.get(), rect.topLeft());
  // The rectangle is mapped into window coordinates as left, top, right, bottom: a visible part at
  // (0, 40), 200 by 18, in a viewport placed at (10, 30) gives {10, 70, 210, 88}.
  return {topLeft.x(), topLeft.y(), topLeft.x() + rect.width(), topLeft.y() + rect.height()};
}

bool DialogWindow::ControlKeyHeld() const {
  // This asks for the keyboard's state now, not the state at the last event.
  return (QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier) != 0;
}

// Each part lies over the text area of its control, which no longer reacts itself.
QPointer<ColourPanelWidget> DialogWindow::CreatePanelPart(ColourPanelWidget::Part part, std::string_view control) {
  // Callers must already have a window; ShowColourPanel checks for it.
  TSkin* skin = window_->Skin();
  TSkinButton* button = skin != nullptr ? skin->FindButton(control) : nullptr;
  if (button == nullptr) return nullptr;
  // The skin button is disabled so that clicks go only to the widget, which covers the button's
  // text area.
  skin->SetButtonEnabled(control, false);
  auto* widget = new ColourPanelWidget(part, window_.get());
  widget->setObjectName(QString::fromUtf8(control.data(), static_cast<qsizetype>(control.size())));
  MarkHosting(*widget, *skin, *button);
  const SkinRect area = button->TextRect;
  widget->setGeometry(area.Left, area.Top, area.Width(), area.Height());
  widget->OnPicked = [this, part](const HsvColour& colour) {
    // The other part shows its colours for the new pick.
    if (ColourPanelWidget* other = part == ColourPanelWidget::Part::PANEL ? bar_.data() : panel_.data())
      other->SetColour(colour);
    if (input_ != nullptr) input_->ColourPicked(colour);
  };
  return widget;
}

void DialogWindow::ShowColourPanel(std::string_view panelControl, std::string_view barControl) {
  if (!window_) return;
  // Earlier parts are deleted first, so a repeated call replaces them; deleting a null part does
  // nothing. A missing control leaves its part null, and SetColourPanel then skips it.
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

void DialogWindow::SetInputFilter(bool on) {
  filtering_ = on;
  UpdateApplicationFilter();
}

void DialogWindow::UpdateApplicationFilter() {
  const bool wanted = filtering_ || watchingMouse_;
  // Without an application the state is left unchanged, so a later call tries again; otherwise the
  // filter changes only when the wanted state differs from the current one.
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
  // The last field or list that matches names the press, and a list also matches its own children
  // such as its viewport; no match reports an empty name.
  if (input_ == nullptr) return;
  std::string_view under;
  for (const auto& [name, edit] : fields_)
    if (edit.data() == watched) under = name;
  // The cast is sound only because eventFilter calls this for widgets alone.
  const auto* widget = static_cast<const QWidget*>(watched);
  for (const auto& [name, list] : lists_)
    if (list && (list.data() == widget || list->isAncestorOf(widget))) under = name;
  input_->MousePressed(static_cast<const QMouseEvent&>(event).button() == Qt::LeftButton, under);
}

bool DialogWindow::eventFilter(QObject* watched, QEvent* event) {
  const bool press = event->type() == QEvent::MouseButtonPress;
  // When input filtering is on, button presses and releases go to PassMouseButton first, whatever
  // else the filter then does.
  if (filtering_ && (press || event->type() == QEvent::MouseButtonRelease))
    PassMouseButton(watched, static_cast<const QMouseEvent&>(*event));
  if (press && watchingMouse_ && watched->isWidgetType()) {
    ReportMousePress(watched, *event);
    // The press is reported but not consumed, so the widget still receives it.
    return false;
  }
  if (!filtering_) return false;
  const bool key = event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease;
  // A key reaches the widget with the focus after its window; the widget's delivery counts.
  if (!key || !watched->isWidgetType() || input_ == nullptr || !passKey_) return false;
  // A key is consumed only when passKey_ returns true; mouse events are never consumed.
  return passKey_(*input_, static_cast<const QKeyEvent&>(*event));
}

// A button reaches the window under the pointer after the dialog saw it; a press that
// travels on to a parent widget is the same press again, which the capture ignores.
void DialogWindow::PassMouseButton(QObject* watched, const QMouseEvent& event) {
  const std::uint8_t mask = MaskOf(event.button());
  if (mask == 0 || !watched->isWidgetType() || input_ == nullptr) return;
  // The press counts as over the dialog when the watched widget's top-level window is the dialog
  // window.
  const bool overDialog = window_ != nullptr && static_cast<QWidget*>(watched)->window() == window_.get();
  // The event's timestamp is narrowed to 32 bits.
  input_->MouseButtonEvent(mask, event.type() == QEvent::MouseButtonPress,
                           static_cast<std::uint32_t>(event.timestamp()), overDialog);
}

// Without a popup function the result is -1.
int DialogWindow::PopupMenu(const PopupRequest& request) { return popup_ ? popup_(request) : -1; }

// Without a window the result is DIALOG_CANCEL, and nothing is shown.
int DialogWindow::RunModal() { return window_ ? window_->RunModal() : DIALOG_CANCEL; }

void DialogWindow::EndModal(int result) {
  if (window_) window_->Finish(result);
}

void DialogWindow::ShowSkinFault(const std::u16string& text) {
  // The fault text goes to standard error as UTF-8 and also to a message box built from a fresh
  // context, so it works even when no dialog window exists.
  std::cerr << "r36plus: " << Utf16ToUtf8(text) << "\n";
  ShowMessageBox(contextSource_(), MESSAGE_HINT_SKIN, text, {}, {});
}

}  // namespace r36
