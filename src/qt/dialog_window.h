#pragma once
// The window of a core dialog on the desktop: a skinned dialog that shows the screens the
// dialog builds, hosts its edit fields over the screens' controls, and while asked to,
// hands every key event of the application to the dialog first.

#include <QObject>
#include <QPointer>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/dialogs/dialog_desktop.h"
#include "qt/skin_dialog.h"
#include "qt/skin_list.h"
#include "qt/skin_scroll_style.h"

class QKeyEvent;
class QLineEdit;
class QMouseEvent;

namespace r36 {

class DialogWindow : public QObject, public DialogDesktop {
 public:
  DialogWindow(std::function<SkinDialogContext()> context, std::function<int(const PopupRequest&)> popup);
  ~DialogWindow() override;

  // Told when the user changed a number or text field, with the field's name.
  std::function<void(std::string_view)> OnFieldEdited;
  // Enter (false) or Esc (true) in a text field, or focus leaving an in-place editor.
  std::function<void(std::string_view field, bool cancel)> OnFieldCommitted;
  std::function<void(std::string_view list, const std::vector<int>& selected, int current)> OnListSelection;
  std::function<void(std::string_view list, int row)> OnListActivated;
  std::function<void(std::string_view list, int row, SkinPoint at)> OnListMenu;
  // A mouse button (MOUSE_LEFT ... MOUSE_FORWARD) went down or up in the application;
  // `overDialog` when over the dialog's window.
  std::function<void(std::uint8_t mask, bool down, std::uint32_t timeMs, bool overDialog)> OnMouseButton;
  // Every key press and release of the application while the key filter is on; true
  // swallows the key.
  std::function<bool(const QKeyEvent&)> OnKey;

  // The window while a screen is shown, else null (for tests).
  SkinDialog* Window() const { return window_.get(); }
  // A field shown before, else null.
  QLineEdit* Field(std::string_view name) const;

  // DialogDesktop.
  SkinEnvironment DialogEnvironment() override;
  std::string DialogFontFace() const override;
  void PlaceDialog(TSkin& skin) override;
  SkinPoint DialogOrigin() const override;
  void ForgetScreen() override;
  void ShowField(const FieldSpec& field, std::string_view control) override;
  void SetFieldText(std::string_view field, const std::u16string& text) override;
  std::u16string FieldText(std::string_view field) const override;
  bool FieldFocused(std::string_view field) const override;
  void SetFieldEnabled(std::string_view field, bool enabled) override;
  void SetFieldWarning(std::string_view field, bool warning) override;
  void PlaceField(const FieldSpec& field, const SkinRect& area) override;
  void ShowList(const ListSpec& list, std::string_view control) override;
  void SetListRows(std::string_view list, const std::vector<ListRow>& rows, int current) override;
  void SetListEnabled(std::string_view list, bool enabled) override;
  SkinRect ListRowRect(std::string_view list, int row) const override;
  bool DialogActive() const override;
  bool ApplicationActive() const override;
  void SetInputFilter(bool on) override;
  int PopupMenu(const PopupRequest& request) override;
  int RunModal() override;
  void EndModal(int result) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // An in-place text field also commits when the focus leaves it.
  QLineEdit& CreateField(const FieldSpec& spec, bool inPlace = false);
  SkinList* List(std::string_view name) const;
  void PassMouseButton(QObject* watched, const QMouseEvent& event);

  std::function<SkinDialogContext()> contextSource_;
  std::function<int(const PopupRequest&)> popup_;
  SkinDialogContext context_;
  std::unique_ptr<SkinDialog> window_;
  std::map<std::string, QPointer<QLineEdit>, std::less<>> fields_;
  std::map<std::string, QPointer<SkinList>, std::less<>> lists_;
  std::unique_ptr<SkinScrollStyle> scrollStyle_;
  bool scrollStyleTried_ = false;
  bool filtering_ = false;
};

}  // namespace r36
