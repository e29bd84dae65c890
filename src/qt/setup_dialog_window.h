#pragma once
// The setup dialog's window on the desktop: a skinned dialog that shows the screen the
// dialog builds, hosts its key field and number fields over the screen's controls, and
// while asked to, hands every key event of the application to the dialog first.

#include <QObject>
#include <QPointer>

#include <array>
#include <functional>
#include <memory>

#include "app/dialogs/setup_desktop.h"
#include "qt/skin_dialog.h"

class QKeyEvent;
class QLineEdit;

namespace r36 {

class SetupDialogWindow : public QObject, public SetupDesktop {
 public:
  SetupDialogWindow(std::function<SkinDialogContext()> context, std::function<int(const PopupRequest&)> popup);
  ~SetupDialogWindow() override;

  // Told when the user changed a number field.
  std::function<void(SetupField)> OnFieldEdited;
  // Every key press and release of the application while the key filter is on; true
  // swallows the key.
  std::function<bool(const QKeyEvent&)> OnKey;

  // The window while a screen is shown, else null (for tests).
  SkinDialog* Window() const { return window_.get(); }
  QLineEdit* Field(SetupField field) const;

  // SetupDesktop.
  SkinEnvironment DialogEnvironment() override;
  std::string DialogFontFace() const override;
  void PlaceDialog(TSkin& skin) override;
  SkinPoint DialogOrigin() const override;
  void ForgetScreen() override;
  void ShowField(SetupField field, std::string_view control) override;
  void SetFieldText(SetupField field, const std::u16string& text) override;
  std::u16string FieldText(SetupField field) const override;
  bool KeyFieldFocused() const override;
  bool DialogActive() const override;
  bool ApplicationActive() const override;
  void SetKeyFilter(bool on) override;
  int PopupMenu(const PopupRequest& request) override;
  int RunModal() override;
  void EndModal(int result) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CreateFields();

  std::function<SkinDialogContext()> contextSource_;
  std::function<int(const PopupRequest&)> popup_;
  SkinDialogContext context_;
  std::unique_ptr<SkinDialog> window_;
  std::array<QPointer<QLineEdit>, 3> fields_{};
  bool filtering_ = false;
};

}  // namespace r36
