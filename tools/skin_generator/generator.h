#pragma once
// One run of the generator: every layout of a folder into a complete skins folder.

#include <QString>

namespace skingen {

struct GeneratorRun {
  QString LayoutsFolder;
  QString SkinsFolder;
  QString IconsFolder;         // empty: no icons
  QString DesktopIconsFolder;  // empty: no icons for the desktop
  QString PreviewFolder;       // empty: no previews
};

bool Generate(const GeneratorRun& run, QString& error);

}  // namespace skingen
