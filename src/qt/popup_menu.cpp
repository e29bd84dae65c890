/*
 * Turns a PopupRequest's item tree into nested QMenus drawn by a PopupMenuStyle in the given
 * colours. It shows the top menu at the request's anchor and blocks in exec until the user picks
 * or dismisses. The tag stored on the chosen leaf's action is the answer. The caller is told just
 * before the menu opens and again once it has closed.
 */
#include "qt/popup_menu.h"

#include <QAction>
#include <QFont>
#include <QMenu>

namespace r36 {

namespace {

constexpr int MENU_FONT_POINTS = 10;

QString ToQString(const std::u16string& text) {
  return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

QFont MenuFont(const std::string& face) { return QFont(QString::fromStdString(face), MENU_FONT_POINTS); }

// Recurses for each submenu, so every level gets the style and the window font itself.
void AddItems(QMenu& menu, const std::vector<PopupItem>& items, const std::string& windowFont, QStyle& style) {
  menu.setStyle(&style);
  menu.setFont(MenuFont(windowFont));
  for (const PopupItem& item : items) {
    if (item.Separator) {
      menu.addSeparator();
      continue;
    }
    // Captions show "&" literally; the window escapes them as "&&".
    const QString caption = ToQString(item.Caption);
    QAction* action = nullptr;
    if (item.Children.empty()) {
      action = menu.addAction(caption);
      // Only leaves carry data. A submenu's own action has none, so choosing it can only yield -1.
      action->setData(item.Tag);
    } else {
      QMenu* sub = menu.addMenu(caption);
      sub->setAccessibleName(caption);
      AddItems(*sub, item.Children, windowFont, style);
      action = sub->menuAction();
    }
    action->setEnabled(item.Enabled);
    action->setFont(MenuFont(item.Font.empty() ? windowFont : item.Font));
    // Only checked items are made checkable, so an unchecked item shows no check box at all.
    action->setCheckable(item.Checked);
    action->setChecked(item.Checked);
    // A menu has one default item; should several ask for it, the last one is.
    if (item.Default) menu.setDefaultAction(action);
  }
}

}  // namespace

int RunPopupMenu(const PopupRequest& request, const std::string& windowFont, QWidget* parent, const PopupNotify& notify,
                 const PopupMenuColours& colours) {
  // The menus use the style while they exist, so it outlives them.
  PopupMenuStyle style(colours);
  QMenu menu(parent);
  AddItems(menu, request.Items, windowFont, style);
  menu.setAccessibleName(ToQString(request.Title));
  menu.setMinimumWidth(request.MinWidth);
  // Beside opens right of the anchor at its top; otherwise the menu opens under its left edge. For
  // example, an anchor with Left 10 and Bottom 30 opens at (11, 30).
  const QPoint at = request.Beside ? QPoint(request.Anchor.Right + 1, request.Anchor.Top)
                                   : QPoint(request.Anchor.Left + 1, request.Anchor.Bottom);
  if (notify) notify(true);
  QAction* chosen = menu.exec(at);
  if (notify) notify(false);
  // Both a dismissed menu and an action without data answer -1.
  if (chosen == nullptr || !chosen->data().isValid()) return -1;
  return chosen->data().toInt();
}

}  // namespace r36
