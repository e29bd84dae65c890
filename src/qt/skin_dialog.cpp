#include "qt/skin_dialog.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <filesystem>

#include "base/heap_pages.h"
#include "skin/skin_screen_loader.h"

namespace r36 {

namespace {

// Where a dialog centres itself: the main window, else the primary screen's work area.
QRect CentringArea(const SkinDialogContext& context) {
  if (context.MainWindowRect) {
    const QRect main = context.MainWindowRect();
    if (main.isValid() && !main.isEmpty()) return main;
  }
  const QScreen* primary = QGuiApplication::primaryScreen();
  return primary != nullptr ? primary->availableGeometry() : QRect();
}

}  // namespace

ModalNotice::ModalNotice(const SkinDialogContext& context) : context_(context) {
  if (context_.ModalNotify) context_.ModalNotify(true);
}

ModalNotice::~ModalNotice() {
  if (context_.ModalNotify) context_.ModalNotify(false);
}

SkinDialog::SkinDialog(const SkinDialogContext& context, QWidget* parent) : SkinWidget(parent), context_(context) {
  setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
  setWindowModality(Qt::ApplicationModal);
}

SkinDialog::~SkinDialog() { FreeScreen(); }

bool SkinDialog::BuildScreen(std::string_view skinFile, SkinEventHandler handler) {
  FreeScreen();
  auto screen = LoadSkinScreen(std::filesystem::path(JoinSkinPath(context_.SkinsFolder, skinFile)));
  if (!screen) return false;
  SkinEnvironment environment{context_.TimerHost, this, context_.Text, std::move(handler)};
  auto skin = TSkin::Create(std::move(screen.Value().File), std::move(screen.Value().Pictures), std::move(environment));
  if (!skin) return false;
  skin_ = std::move(skin).Value();
  skin_->SetSkinFont(context_.FontFace, context_.Charset, false);
  screen_ = skin_.get();
  AttachSkin(screen_);
  return true;
}

void SkinDialog::ShowScreen(TSkin& screen) {
  FreeScreen();
  screen_ = &screen;
  AttachSkin(screen_);
}

void SkinDialog::CentreOverMainWindow() { PlaceWindow(CentringArea(context_), true, DIALOG_KEY_COLOUR); }

int SkinDialog::RunModal() {
  if (screen_ == nullptr) return DIALOG_CANCEL;
  if (result_ == 0) {
    AttachToOwner();
    show();
    raise();
    activateWindow();
    QEventLoop loop;
    loop_ = &loop;
    loop.exec();
    loop_ = nullptr;
  }
  hide();
  FreeScreen();
  // Once the caller has freed its screen too.
  QTimer::singleShot(0, [] { ReturnFreeHeapPages(); });
  const int result = result_ == DIALOG_OK ? DIALOG_OK : DIALOG_CANCEL;
  result_ = 0;
  return result;
}

// A dialog that is shown again forgets a main window hidden since.
void SkinDialog::AttachToOwner() {
  if (!OnWayland() || context_.Owner == nullptr) return;
  QWindow* owner = context_.Owner->isVisible() ? context_.Owner->windowHandle() : nullptr;
  winId();  // makes the dialog's window handle
  windowHandle()->setTransientParent(owner);
}

void SkinDialog::Finish(int result) {
  result_ = result;
  if (loop_ != nullptr) loop_->quit();
}

void SkinDialog::closeEvent(QCloseEvent* event) {
  // Closing the window by other means than its controls (the window manager's close) is
  // not a confirmation.
  if (loop_ != nullptr && result_ == 0) Finish(DIALOG_CANCEL);
  event->accept();
}

void SkinDialog::keyPressEvent(QKeyEvent* event) {
  // Escape is the screen's Cancel when it has one, so that the dialog's own rules run.
  if (event->key() == Qt::Key_Escape) {
    if (!HandleSkinKey(SkinKey::ESCAPE)) Finish(DIALOG_CANCEL);
    return;
  }
  SkinWidget::keyPressEvent(event);
}

void SkinDialog::FreeScreen() {
  if (screen_ == nullptr) return;
  AttachSkin(nullptr);
  screen_ = nullptr;
  skin_.reset();
}

}  // namespace r36
