#pragma once
// Writes one screen into the skins folder: its INI file, its state pictures and mask, and
// the separate pictures its controls ask for (the update button's state pictures, the
// device picture, the pictures of edit fields). The INI file's SCREEN section names the
// state pictures (and the mask of a window), BUTTONPOS holds one line per control in
// layout order.

#include <QImage>
#include <QString>
#include <array>

#include "layout.h"

namespace skingen {

// Picture file of a state beside the INI file, e.g. "skin_main_normal.bmp".
QString StatePictureName(const Screen& screen, FaceState state);
QString MaskPictureName(const Screen& screen);

QString IniText(const Screen& screen);

struct RenderedScreen {
  std::array<QImage, 5> States;  // by FaceState
};

bool WriteScreen(const Screen& screen, const QString& skinsFolder, RenderedScreen& rendered, QString& error);

}  // namespace skingen
