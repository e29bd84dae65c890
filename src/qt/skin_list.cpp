/*
 * A list widget whose rows are painted by a private delegate over a see-through background, so the
 * skin's picture of the list shows between them. SetRows rebuilds the items and stores each row's
 * device and action kinds in custom item roles, which the delegate reads back when it paints an
 * event row. While SetRows runs, the filling_ flag keeps the selection callback quiet. The
 * constructor turns Qt's selection, double-click and context-menu signals into the OnSelection,
 * OnActivated and OnMenu callbacks.
 */
#include "qt/skin_list.h"

#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include "qt/skin_scroll_bar.h"

namespace r36 {

namespace {

// Item data roles above Qt::UserRole: SetRows writes the enums as ints, and paint casts them back,
// so the two roles must stay distinct from each other and from Qt's own roles.
constexpr int DEVICE_ROLE = Qt::UserRole + 1;
constexpr int ACTION_ROLE = Qt::UserRole + 2;
constexpr int TEXT_INSET = 4;
const QColor INK(0xC0, 0xC0, 0xC0);
// The selected rows' tint: 84/256 of this colour over the row.
const QColor SELECTED_TINT(166, 202, 240, 84);

// Outlines a 36 × 20 picture centred in the cell and draws nothing when the cell is smaller than
// that in either direction.
void DrawDevice(QPainter& painter, QRect cell, RowDevice device) {
  const QSize size(36, 20);
  if (cell.width() < size.width() || cell.height() < size.height()) return;
  // The box is 34 × 18 with its corner 17 and 9 pixels above-left of the centre: a cell centred on
  // (50, 30) gives a box from (33, 21) to (66, 38).
  const QRect box(cell.center() - QPoint(size.width() / 2 - 1, size.height() / 2 - 1), size - QSize(2, 2));
  painter.setPen(INK);
  painter.setBrush(Qt::NoBrush);
  if (device == RowDevice::KEYBOARD) {  // a keyboard: a case with rows of keys
    painter.drawRoundedRect(box.adjusted(2, 3, -2, -3), 2, 2);
    // Key dots run every 5 pixels, 2 pixels above the middle; for that box they fall at x = 39,
    // 44, 49, 54 and 59.
    for (int x = box.left() + 6; x < box.right() - 4; x += 5) painter.drawPoint(x, box.center().y() - 2);
    painter.drawLine(box.left() + 9, box.center().y() + 2, box.right() - 9, box.center().y() + 2);
  } else if (device == RowDevice::DELAY) {  // a pause: a clock
    const QRect face(box.center() - QPoint(7, 7), QSize(14, 14));
    painter.drawEllipse(face);
    painter.drawLine(face.center(), face.center() - QPoint(0, 5));
    painter.drawLine(face.center(), face.center() + QPoint(4, 0));
  } else {  // a mouse
    const QRect body(box.center() - QPoint(5, 8), QSize(10, 16));
    painter.drawRoundedRect(body, 5, 5);
    painter.drawLine(body.center().x(), body.top(), body.center().x(), body.top() + 6);
  }
}

// Filled shapes in INK, skipped in a cell under 16 × 16: a dot of radius 3 for a delay, otherwise
// a triangle.
void DrawAction(QPainter& painter, QRect cell, RowAction action) {
  const QSize size(16, 16);
  if (cell.width() < size.width() || cell.height() < size.height()) return;
  const QPoint c = cell.center();
  painter.setPen(Qt::NoPen);
  painter.setBrush(INK);
  if (action == RowAction::DELAY) {
    painter.drawEllipse(c, 3, 3);
    return;
  }
  // d flips the triangle: for DOWN the flat side lies 3 px above the centre and the tip 4 px below
  // it; any other non-delay action gets the mirrored, upward triangle.
  const int d = action == RowAction::DOWN ? 1 : -1;  // down points down, up points up
  const QPoint arrow[] = {c + QPoint(-5, -3 * d), c + QPoint(5, -3 * d), c + QPoint(0, 4 * d)};
  painter.drawPolygon(arrow, 3);
}

// Paints each row itself: in event lists it fills the number, device, action and text columns, and
// in other lists it draws one line of text.
class RowDelegate : public QStyledItemDelegate {
 public:
  RowDelegate(const ListDescription& layout, QObject* parent) : QStyledItemDelegate(parent), layout_(layout) {}

  // Every row is RowHeight tall whatever it holds, which matches setUniformItemSizes in the
  // constructor.
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
    return {option.rect.width(), layout_.RowHeight};
  }

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    // save/restore keeps the clip, font and pen set here from leaking into the view's next row.
    painter->save();
    const QRect row = option.rect;
    painter->setClipRect(row);
    painter->setFont(option.font);
    painter->setPen(INK);
    const QString text = index.data(Qt::DisplayRole).toString();
    if (layout_.Events) {
      // Columns[i].first is the column's offset from the row's left edge and .second its width;
      // event rows read columns 0 to 3.
      const auto column = [&](int i) {
        return QRect(row.left() + layout_.Columns[i].first, row.top(), layout_.Columns[i].second, row.height());
      };
      // The number column counts from 1.
      painter->drawText(column(0), Qt::AlignCenter, QString::number(index.row() + 1));
      DrawDevice(*painter, column(1), static_cast<RowDevice>(index.data(DEVICE_ROLE).toInt()));
      DrawAction(*painter, column(2), static_cast<RowAction>(index.data(ACTION_ROLE).toInt()));
      // DrawAction left the pen off, so the text needs INK again.
      painter->setPen(INK);
      const QRect textRect = column(3).adjusted(TEXT_INSET, 0, 0, 0);
      painter->drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft,
                        option.fontMetrics.elidedText(text, Qt::ElideRight, textRect.width()));
    } else {
      const QRect textRect = row.adjusted(TEXT_INSET, 0, -TEXT_INSET, 0);
      painter->drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft,
                        option.fontMetrics.elidedText(text, Qt::ElideRight, textRect.width()));
    }
    // The tint is laid after the contents, so it covers text and pictures alike, and its alpha
    // lets them show through.
    if (option.state & QStyle::State_Selected) painter->fillRect(row, SELECTED_TINT);
    if (option.state & QStyle::State_HasFocus) {
      painter->setPen(QPen(INK, 1, Qt::DotLine));
      painter->setBrush(Qt::NoBrush);
      // Shrinking by one pixel keeps the right and bottom lines of the one-pixel frame inside the
      // row.
      painter->drawRect(row.adjusted(0, 0, -1, -1));
    }
    painter->restore();
  }

 private:
  // A copy, so the delegate does not depend on the caller's description staying alive.
  ListDescription layout_;
};

}  // namespace

SkinList::SkinList(const ListDescription& layout, QStyle* scrollStyle, QWidget* parent)
    : QListWidget(parent), name_(layout.Name) {
  setObjectName(QString::fromStdString(name_));
  setFrameShape(QFrame::NoFrame);
  // Event lists let several rows be selected at once; other lists allow one.
  setSelectionMode(layout.Events ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
  setUniformItemSizes(true);
  // Parented to the list, so the delegate is destroyed with it.
  setItemDelegate(new RowDelegate(layout, this));
  setContextMenuPolicy(Qt::CustomContextMenu);
  // Text that is too long is elided instead, so no horizontal scrolling is needed.
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The rows lie on the skin's picture of the list.
  setAttribute(Qt::WA_TranslucentBackground);
  // With no auto-filled viewport and a transparent Base, only the delegate's drawing lies over the
  // skin.
  viewport()->setAutoFillBackground(false);
  QPalette colours = palette();
  colours.setColor(QPalette::Base, Qt::transparent);
  colours.setColor(QPalette::Text, INK);
  setPalette(colours);
  // Both bars are replaced by skinned ones and share the skin's style; the horizontal one stays
  // hidden by the policy above.
  if (scrollStyle != nullptr) {
    setVerticalScrollBar(new SkinScrollBar(Qt::Vertical, this));
    setHorizontalScrollBar(new SkinScrollBar(Qt::Horizontal, this));
    verticalScrollBar()->setStyle(scrollStyle);
    horizontalScrollBar()->setStyle(scrollStyle);
  }
  connect(this, &QListWidget::itemSelectionChanged, this, [this] {
    // Reports every selected row in ascending order together with the caret row.
    if (!filling_ && OnSelection) OnSelection(SelectedRows(), currentRow());
  });
  connect(this, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
    if (OnActivated) OnActivated(row(item));
  });
  connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    // Off the rows, indexAt gives an invalid index, whose row is -1.
    if (OnMenu) OnMenu(indexAt(at).row(), viewport()->mapToGlobal(at));
  });
}

void SkinList::SetRows(const std::vector<ListRow>& rows, int current) {
  filling_ = true;
  // The scroll position is saved because clear() resets it.
  const int top = verticalScrollBar()->value();
  clear();
  for (const ListRow& r : rows) {
    auto* item = new QListWidgetItem(QString::fromStdU16String(r.Text), this);
    item->setData(DEVICE_ROLE, static_cast<int>(r.Device));
    item->setData(ACTION_ROLE, static_cast<int>(r.Action));
  }
  // NoUpdate moves the caret without touching the selection; a current row out of range leaves the
  // caret alone.
  if (current >= 0 && current < count()) setCurrentRow(current, QItemSelectionModel::NoUpdate);
  // Each row's selection comes from its own Selected flag, applied after the caret so that setting
  // the caret cannot undo it.
  for (int i = 0; i < count() && i < static_cast<int>(rows.size()); ++i)
    item(i)->setSelected(rows[static_cast<std::size_t>(i)].Selected);
  // The old top is restored first, so the view scrolls only when the current row would otherwise
  // be out of sight.
  verticalScrollBar()->setValue(top);
  if (current >= 0 && current < count()) scrollToItem(item(current));
  // No selection report is sent for the rebuild at all, not even once it ends.
  filling_ = false;
}

// Row indices in ascending order.
std::vector<int> SkinList::SelectedRows() const {
  std::vector<int> rows;
  for (int i = 0; i < count(); ++i)
    if (item(i)->isSelected()) rows.push_back(i);
  return rows;
}

}  // namespace r36
