#include "generator.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <vector>

#include "desktop_icons.h"
#include "layout_parser.h"
#include "preview.h"
#include "screen_files.h"
#include "shared_pictures.h"
#include "symbols.h"

namespace skingen {

namespace {

// Marks a folder as the generator's own, and so as safe to replace.
const char* const MARKER = ".r36-generated-skin";

// The skins folder is built beside its final place and swapped in when complete, so that a
// failed run leaves the previous skin intact and files of removed screens disappear.
class OutputFolder {
 public:
  // Starts an empty staging folder next to `finalPath`.
  bool Begin(const QString& finalPath, QString& error);
  // Where files are written until Commit.
  const QString& Path() const { return staging_; }
  // Replaces the final folder by the staging folder. An existing final folder is only
  // removed when it is empty or an earlier run of the generator made it.
  bool Commit(QString& error);

 private:
  QString final_;
  QString staging_;
};

bool OutputFolder::Begin(const QString& finalPath, QString& error) {
  final_ = QDir::cleanPath(QFileInfo(finalPath).absoluteFilePath());
  staging_ = final_ + QStringLiteral(".new");
  QDir staging(staging_);
  if (staging.exists() && !staging.removeRecursively()) {
    error = QStringLiteral("%1: cannot remove the folder left by an earlier run").arg(staging_);
    return false;
  }
  if (!QDir().mkpath(staging_)) {
    error = QStringLiteral("%1: cannot be created").arg(staging_);
    return false;
  }
  QFile marker(staging_ + "/" + MARKER);
  if (!marker.open(QIODevice::WriteOnly)) {
    error = QStringLiteral("%1: cannot be written").arg(marker.fileName());
    return false;
  }
  return true;
}

bool OutputFolder::Commit(QString& error) {
  QDir old(final_);
  if (old.exists()) {
    // The build tool may create the folder, empty, before the generator runs.
    const bool empty = old.isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    if (!empty && !QFileInfo::exists(final_ + "/" + MARKER)) {
      error = QStringLiteral("%1 exists and was not made by this generator; not replacing it").arg(final_);
      return false;
    }
    if (!old.removeRecursively()) {
      error = QStringLiteral("%1: cannot remove the previous skin").arg(final_);
      return false;
    }
  }
  if (!QDir().rename(staging_, final_)) {
    error = QStringLiteral("%1: cannot be renamed to %2").arg(staging_, final_);
    return false;
  }
  return true;
}

QString CheckSymbols(const Screen& screen) {
  for (const Control& control : screen.Controls) {
    const bool needsSymbol = control.Kind == ControlKind::ICON || control.Kind == ControlKind::DEVICE_CHECK;
    if (needsSymbol && !IsKnownSymbol(control.Icon))
      return QStringLiteral("%1:%2: \"%3\" needs a known icon, not \"%4\"")
          .arg(screen.LayoutFile)
          .arg(control.Line)
          .arg(control.Name, control.Icon);
  }
  return {};
}

bool LoadLayouts(const QString& folder, std::vector<Screen>& screens, QString& error) {
  const QDir dir(folder);
  const QStringList files = dir.entryList({QStringLiteral("*.layout")}, QDir::Files, QDir::Name);
  if (files.isEmpty()) {
    error = QStringLiteral("%1: no layout files").arg(folder);
    return false;
  }
  for (const QString& file : files) {
    Screen screen;
    if (!ParseLayoutFile(dir.filePath(file), screen, error)) return false;
    error = CheckLayout(screen);
    if (error.isEmpty()) error = CheckSymbols(screen);
    if (!error.isEmpty()) return false;
    for (const Screen& other : screens)
      if (other.IniName == screen.IniName) {
        error = QStringLiteral("%1: \"%2\" is also made by %3").arg(file, screen.IniName, other.LayoutFile);
        return false;
      }
    screens.push_back(std::move(screen));
  }
  return true;
}

}  // namespace

bool Generate(const GeneratorRun& run, QString& error) {
  std::vector<Screen> screens;
  if (!LoadLayouts(run.LayoutsFolder, screens, error)) return false;
  OutputFolder output;
  if (!output.Begin(run.SkinsFolder, error)) return false;
  std::vector<RenderedScreen> rendered(screens.size());
  for (std::size_t i = 0; i < screens.size(); ++i)
    if (!WriteScreen(screens[i], output.Path(), rendered[i], error)) return false;
  if (!WriteSharedPictures(output.Path(), error) || !output.Commit(error)) return false;
  if (!run.IconsFolder.isEmpty() && !WriteAppIcons(run.IconsFolder, error)) return false;
  if (!run.DesktopIconsFolder.isEmpty() && !WriteDesktopIcons(run.DesktopIconsFolder, error)) return false;
  if (run.PreviewFolder.isEmpty()) return true;
  if (!QDir().mkpath(run.PreviewFolder)) {
    error = QStringLiteral("%1: cannot be created").arg(run.PreviewFolder);
    return false;
  }
  return WritePreviews(screens, rendered, run.PreviewFolder, error) &&
         WriteSharedPreview(run.SkinsFolder, run.PreviewFolder, error);
}

}  // namespace skingen
