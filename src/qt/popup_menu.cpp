#include "qt/popup_menu.h"

#include <QAction>
#include <QFont>
#include <QMenu>

#include "base/utf.h"

namespace r36 {

namespace {

// The window's popup colours: dark face, light grey text, red text on a grey selection,
// white default item, grey disabled items, black frame.
constexpr const char* MENU_STYLE =
    "QMenu { background: #323232; color: #C0C0C0; border: 1px solid #000000; padding: 1px; }"
    "QMenu::item { padding: 3px 24px 3px 12px; min-height: 13px; border: 1px solid transparent; }"
    "QMenu::item:selected { background: #646464; color: #FF0000; border: 1px solid #808080; }"
    "QMenu::item:disabled { color: #808080; }"
    "QMenu::separator { height: 1px; background: #808080; margin: 3px 6px; }";

constexpr int MENU_FONT_POINTS = 10;

QString ToQString(const std::u16string& text) {
  return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

void AddItems(QMenu& menu, const std::vector<PopupItem>& items, const std::string& windowFont) {
  for (const PopupItem& item : items) {
    if (item.Separator) {
      menu.addSeparator();
      continue;
    }
    // Captions show "&" literally; the window escapes them as "&&".
    const QString caption = ToQString(item.Caption);
    QFont font(QString::fromStdString(item.Font.empty() ? windowFont : item.Font), MENU_FONT_POINTS);
    if (item.Default) font.setBold(true);
    if (!item.Children.empty()) {
      QMenu* sub = menu.addMenu(caption);
      sub->setStyleSheet(MENU_STYLE);
      sub->setFont(font);
      AddItems(*sub, item.Children, windowFont);
      continue;
    }
    QAction* action = menu.addAction(caption);
    action->setData(item.Tag);
    action->setEnabled(item.Enabled);
    action->setFont(font);
  }
}

}  // namespace

int RunPopupMenu(const PopupRequest& request, const std::string& windowFont, QWidget* parent) {
  QMenu menu(parent);
  menu.setStyleSheet(MENU_STYLE);
  menu.setMinimumWidth(request.MinWidth);
  AddItems(menu, request.Items, windowFont);
  const QPoint at = request.Beside ? QPoint(request.Anchor.Right + 1, request.Anchor.Top)
                                   : QPoint(request.Anchor.Left + 1, request.Anchor.Bottom);
  QAction* chosen = menu.exec(at);
  if (chosen == nullptr || !chosen->data().isValid()) return -1;
  return chosen->data().toInt();
}

}  // namespace r36
