#pragma once
// The common part of the skinned dialogs: a frameless window whose whole face is one skin
// screen, centred over the main window, shown application-modal until a control gives the
// answer (1 confirmed, 2 not confirmed), and freed of its screen when it closes.

#include <cstdint>
#include <memory>
#include <string_view>

#include "qt/skin_dialog_context.h"
#include "qt/skin_widget.h"
#include "skin/dialog_captions.h"
#include "skin/skin_model.h"

class QEventLoop;

namespace r36 {

// Tells the main window that a modal dialog is open for the life of this object.
class ModalNotice {
 public:
  explicit ModalNotice(const SkinDialogContext& context);
  ~ModalNotice();
  ModalNotice(const ModalNotice&) = delete;
  ModalNotice& operator=(const ModalNotice&) = delete;

 private:
  void AttachToOwner();

  const SkinDialogContext& context_;
};

class SkinDialog : public SkinWidget {
 public:
  explicit SkinDialog(const SkinDialogContext& context, QWidget* parent = nullptr);
  ~SkinDialog() override;

  // Builds the screen of skinFile, a name in the skins folder, on this window in the main
  // window's font; `handler` receives the control events. False, with no screen, when the
  // file or one of its pictures cannot be read.
  bool BuildScreen(std::string_view skinFile, SkinEventHandler handler);
  // Shows a screen that someone else owns (and keeps until FreeScreen or RunModal's end).
  void ShowScreen(TSkin& screen);
  // The screen while the dialog has one, else null.
  TSkin* Skin() const { return screen_; }
  const SkinDialogContext& Context() const { return context_; }

  // Places the window centred over the main window (over the primary screen when there is
  // no main window rectangle) and gives it the screen's shape.
  void CentreOverMainWindow();
  // Shows the window application-modal and waits until Finish is called. The window is
  // hidden and the screen freed before it returns. Without a screen, or when the wait ends
  // for another reason (the window was closed, the application quits), the answer is 2.
  int RunModal();
  // Ends RunModal with the given answer; also before RunModal, which then returns at once.
  void Finish(int result);
  // Forgets the screen; one the dialog built is destroyed.
  void FreeScreen();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void AttachToOwner();

  const SkinDialogContext& context_;
  std::unique_ptr<TSkin> skin_;
  TSkin* screen_ = nullptr;
  QEventLoop* loop_ = nullptr;
  int result_ = 0;
};

}  // namespace r36
