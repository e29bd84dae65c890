#pragma once
// Pictures for people: each screen with sample captions as the program would set them
// (pages shown in their places), and its four looks side by side. Not part of the skin.

#include <QString>
#include <vector>

#include "layout.h"
#include "screen_files.h"

namespace skingen {

bool WritePreviews(const std::vector<Screen>& screens, const std::vector<RenderedScreen>& rendered,
                   const QString& folder, QString& error);

// One sheet of the pictures outside the screens, read back from the skins folder and
// enlarged three times: scroll bar, slider thumbs, the update button, device and edit pictures.
bool WriteSharedPreview(const QString& skinsFolder, const QString& folder, QString& error);

}  // namespace skingen
