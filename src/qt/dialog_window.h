#pragma once
// The window of a core dialog on the desktop: a skinned dialog that shows the screens the
// dialog builds, hosts its edit fields over the screens' controls, and while asked to,
// hands every key event of the application to the dialog first. While it hosts text fields
// it tells the dialog of every mouse press in the application. Everything the user does
// goes to the DialogInput of the dialog that is open.

#include <QObject>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/dialogs/dialog_desktop.h"
#include "qt/colour_panel_widget.h"
#include "qt/skin_dialog.h"
#include "qt/skin_list.h"
#include "qt/skin_scroll_style.h"

class QKeyEvent;
class QLineEdit;
class QMouseEvent;

namespace r36 {

// Hands a key event to the dialog in the form its key capture takes; true when the dialog
// takes the key and no window may see it.
using KeyPassing = std::function<bool(DialogInput& dialog, const QKeyEvent& event)>;

class DialogWindow : public QObject, public DialogDesktop {
 public:
  // Without `passKey` the dialog sees no keys.
  DialogWindow(std::function<SkinDialogContext()> context, std::function<int(const PopupRequest&)> popup,
               KeyPassing passKey = {});
  ~DialogWindow() override;

  // The window while a screen is shown, else null (for tests).
  SkinDialog* Window() const { return window_.get(); }
  // A page made before, else null.
  SkinWidget* Page(std::string_view name) const;
  // A field shown before, else null.
  QLineEdit* Field(std::string_view name) const;
  // The full-colour panel and its bar while shown, else null.
  ColourPanelWidget* Panel() const { return panel_.data(); }
  ColourPanelWidget* PanelBar() const { return bar_.data(); }

  // DialogDesktop.
  SkinEnvironment DialogEnvironment() override;
  std::string DialogFontFace() const override;
  void PlaceDialog(TSkin& skin) override;
  void PlaceDialogAt(TSkin& skin, const SkinRect& area) override;
  SkinPoint DialogOrigin() const override;
  void ForgetScreen() override;
  SkinEnvironment PageEnvironment(std::string_view page) override;
  void ShowPage(std::string_view page, TSkin* skin, const SkinRect& area) override;
  void ShowField(const FieldDescription& field, std::string_view control) override;
  void ShowPageField(const FieldDescription& field, std::string_view page, std::string_view control) override;
  void SetFieldVisible(std::string_view field, bool visible) override;
  void SetFieldText(std::string_view field, const std::u16string& text) override;
  std::u16string FieldText(std::string_view field) const override;
  bool FieldFocused(std::string_view field) const override;
  void FocusField(std::string_view field) override;
  void MoveKeyboardFocus(bool back) override;
  void SetFieldEnabled(std::string_view field, bool enabled) override;
  void SetFieldWarning(std::string_view field, bool warning) override;
  void PlaceField(const FieldDescription& field, const SkinRect& area) override;
  void ShowList(const ListDescription& list, std::string_view control) override;
  void SetListRows(std::string_view list, const std::vector<ListRow>& rows, int current) override;
  void SetListEnabled(std::string_view list, bool enabled) override;
  SkinRect ListRowRect(std::string_view list, int row) const override;
  bool ControlKeyHeld() const override;
  void ShowColourPanel(std::string_view panelControl, std::string_view barControl) override;
  void SetColourPanel(const HsvColour& colour, bool visible, bool enabled) override;
  bool DialogActive() const override;
  bool ApplicationActive() const override;
  void SetInputFilter(bool on) override;
  int PopupMenu(const PopupRequest& request) override;
  int RunModal() override;
  void EndModal(int result) override;
  void SetDialogInput(DialogInput* input) override { input_ = input; }
  void ShowSkinFault(const std::u16string& text) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // An in-place text field also commits when the focus leaves it.
  QLineEdit& CreateField(const FieldDescription& kind, QWidget& parent, bool inPlace = false);
  SkinList* List(std::string_view name) const;
  void PassMouseButton(QObject* watched, const QMouseEvent& event);
  QPointer<ColourPanelWidget> CreatePanelPart(ColourPanelWidget::Part part, std::string_view control);
  void ShowScreen(TSkin& skin);
  void UpdateApplicationFilter();
  void ReportMousePress(const QObject* watched, const QEvent& event);

  std::function<SkinDialogContext()> contextSource_;
  std::function<int(const PopupRequest&)> popup_;
  KeyPassing passKey_;
  DialogInput* input_ = nullptr;
  SkinDialogContext context_;
  std::unique_ptr<SkinDialog> window_;
  std::map<std::string, QPointer<QLineEdit>, std::less<>> fields_;
  std::map<std::string, QPointer<SkinList>, std::less<>> lists_;
  std::map<std::string, QPointer<SkinWidget>, std::less<>> pages_;
  std::unique_ptr<SkinScrollStyle> scrollStyle_;
  bool scrollStyleTried_ = false;
  QPointer<ColourPanelWidget> panel_;
  QPointer<ColourPanelWidget> bar_;
  bool filtering_ = false;
  bool watchingMouse_ = false;
  bool filterInstalled_ = false;
};

}  // namespace r36
