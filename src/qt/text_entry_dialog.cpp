#include "qt/text_entry_dialog.h"

#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>

#include "qt/skin_dialog.h"
#include "qt/skin_overlay.h"
#include "text/languages.h"
#include "text/text_ids.h"

namespace r36 {

namespace {

constexpr std::uint32_t WHITE = 0xFFFFFF;
constexpr std::string_view TEXT_FIELD = "Gaming path to executeable";
constexpr std::string_view NAME_FIELD = "Profile name";

// An edit box that remembers its last committed text: Enter commits, Esc goes back to it.
// An Esc that changes nothing goes on to the dialog, which then closes.
class CommittingEdit : public QLineEdit {
 public:
  CommittingEdit(QWidget* parent, int maxLength) : QLineEdit(parent) {
    setMaxLength(maxLength);
    setFrame(false);
    setContextMenuPolicy(Qt::NoContextMenu);
    hide();
    connect(this, &QLineEdit::returnPressed, this, [this] { Commit(); });
  }

  void Start(const QString& text) {
    setText(text);
    Commit();
  }
  void Commit() { committed_ = text(); }

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() == Qt::Key_Escape && text() != committed_) {
      setText(committed_);
      return;
    }
    QLineEdit::keyPressEvent(event);
  }

 private:
  QString committed_;
};

std::optional<QString> ChooseExistingFile(QWidget* parent, const QString& current) {
  QFileDialog dialog(parent);
  dialog.setFileMode(QFileDialog::ExistingFile);
  // Programs carry no extension of their own here, so every file is offered.
  dialog.setNameFilter(QStringLiteral("All files (*)"));
  if (!current.isEmpty()) dialog.selectFile(current);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().front();
}

// The field's text as the caller stores it. The length limit counts UTF-16 units and may
// cut a character in two; its first half alone is no text and is dropped.
std::u16string FieldText(const QLineEdit& field) {
  std::u16string text = field.text().toStdU16String();
  if (!text.empty() && QChar::isHighSurrogate(text.back())) text.pop_back();
  return text;
}

void SetCaptions(TSkin& skin, const TextEntryRequest& request) {
  SetDialogTitle(skin, "Caption Title", request.Title);
  SetDialogLabel(skin, "Hint Caption", request.Hint, ALIGN_LEFT, 12, WHITE);
  SetDialogLabel(skin, "Hint1 Caption", request.SecondHint, ALIGN_LEFT, 8, WHITE, true);
  SetDialogButton(skin, "Ok", GetText(TEXT_OK));
  SetDialogButton(skin, "Cancel", GetText(TEXT_CANCEL));
}

}  // namespace

int EditText(const SkinDialogContext& context, TextEntryRequest& request, FileChooser chooseFile) {
  const ModalNotice notice(context);
  SkinDialog dialog(context);
  auto* field = new CommittingEdit(&dialog, TEXT_ENTRY_MAX_LENGTH);
  field->setObjectName(QStringLiteral("TntEditExeName"));
  auto* nameField = new CommittingEdit(&dialog, NAME_ENTRY_MAX_LENGTH);
  nameField->setObjectName(QStringLiteral("TntEditName"));
  if (!chooseFile) chooseFile = [&dialog](const QString& current) { return ChooseExistingFile(&dialog, current); };

  const bool built = dialog.BuildScreen(request.SkinFile, [&](TSkin&, TSkinButton& button) {
    if (button.Name == "Ok") dialog.Finish(DIALOG_OK);
    if (button.Name == "Cancel" || button.Name == "Exit") dialog.Finish(DIALOG_CANCEL);
    if (button.Name == "browser") {
      if (const auto chosen = chooseFile(field->text())) {
        field->setText(*chosen);
        field->Commit();
      }
    }
  });
  if (!built) return DIALOG_CANCEL;
  dialog.CentreOverMainWindow();
  dialog.setWindowTitle(QString::fromStdU16String(request.Title));
  SetCaptions(*dialog.Skin(), request);
  PlaceOverlay(dialog.Skin(), TEXT_FIELD, *field, true, context.FontFace);
  const bool hasName = PlaceOverlay(dialog.Skin(), NAME_FIELD, *nameField, false, context.FontFace);
  nameField->Start(QString::fromStdU16String(request.NameText));
  field->Start(QString::fromStdU16String(request.Text));

  const int result = dialog.RunModal();
  if (result == DIALOG_OK) {
    request.Text = FieldText(*field);
    if (hasName) request.NameText = FieldText(*nameField);
  }
  return result;
}

}  // namespace r36
