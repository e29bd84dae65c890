#pragma once
// Reads a layout file (the format is described in resources/skins/layouts/README.md).

#include <QString>

#include "layout.h"

namespace skingen {

// Fills `screen` from the file at `path`; on failure `error` names the file and line.
bool ParseLayoutFile(const QString& path, Screen& screen, QString& error);
// The same for layout text held in memory; `name` stands for the file in messages.
bool ParseLayoutText(const QString& text, const QString& name, Screen& screen, QString& error);

// Checks what the format cannot: every control inside the picture (with the skin engine's
// one-pixel margin at the right and bottom), names unique, no two drawn controls on top of
// each other, explicit text rectangles inside their control. Returns the first problem, or
// an empty text.
QString CheckLayout(const Screen& screen);

}  // namespace skingen
