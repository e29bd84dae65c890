#pragma once
// A list laid over a skin control: rows drawn on the skin's own background, an event row
// with its number, device and action pictures and text in the columns the skin gives, the
// selected rows tinted, the caret row framed.

#include <QListWidget>

#include <functional>
#include <string>
#include <vector>

#include "app/dialogs/dialog_desktop.h"

namespace r36 {

class SkinList : public QListWidget {
 public:
  // `scrollStyle` draws the list's scroll bars (null: the desktop's own).
  SkinList(const ListDescription& layout, QStyle* scrollStyle, QWidget* parent);

  // Replaces the rows without reporting a selection change.
  void SetRows(const std::vector<ListRow>& rows, int current);
  std::vector<int> SelectedRows() const;

  std::function<void(const std::vector<int>& selected, int current)> OnSelection;
  std::function<void(int row)> OnActivated;
  // The row under the pointer (-1: none) and the pointer in screen coordinates.
  std::function<void(int row, QPoint at)> OnMenu;

  const std::string& Name() const { return name_; }

 private:
  std::string name_;
  bool filling_ = false;
};

}  // namespace r36
