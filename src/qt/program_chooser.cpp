/*
 * Runs Qt's own file dialog with a proxy model that shows only folders and executable files. It
 * starts at the current program when that exists, and returns the chosen path, or nothing when
 * cancelled.
 */
#include "qt/program_chooser.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QSortFilterProxyModel>

namespace r36 {

namespace {

// Folders, to find one's way, and executable files.
class ProgramFilter : public QSortFilterProxyModel {
 public:
  using QSortFilterProxyModel::QSortFilterProxyModel;

 protected:
  bool filterAcceptsRow(int row, const QModelIndex& parent) const override {
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    // Without a file system model underneath, no row is hidden.
    if (files == nullptr) return true;
    const QFileInfo info = files->fileInfo(files->index(row, 0, parent));
    // Executable here means the file permission bits. A folder passes whether or not it is
    // executable, so it can still be entered.
    return info.isDir() || (info.isFile() && info.isExecutable());
  }
};

}  // namespace

std::optional<QString> ChooseProgramFile(QWidget* parent, const QString& current) {
  QFileDialog dialog(parent);
  dialog.setObjectName(QStringLiteral("ProgramChooser"));
  // The filter needs the dialog's own file list; the desktop's native one cannot take it.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setNameFilter(QStringLiteral("Programs (*)"));
  // The dialog is the proxy's parent and deletes it.
  dialog.setProxyModel(new ProgramFilter(&dialog));
  // A current path that no longer exists falls back to the home folder rather than to a missing
  // file.
  if (!current.isEmpty() && QFileInfo::exists(current))
    dialog.selectFile(current);
  else
    dialog.setDirectory(QDir::home());
  // ExistingFile allows one selection, so the first selected file is the choice. A rejected dialog
  // or an empty selection gives nullopt.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().front();
}

}  // namespace r36
