#pragma once
// The colours and measures of the default skin: one dark look for every screen.
//
// No picture may contain pure white: the message box uses white as its transparent colour
// and the window shapes are cut with white as the key, so white would punch holes.

#include <QColor>

namespace skingen::theme {

inline const QColor BACKGROUND(0x32, 0x32, 0x32);
inline const QColor HEADER(0x26, 0x26, 0x26);
inline const QColor BORDER(0x5A, 0x5A, 0x5A);
inline const QColor PANEL(0x2B, 0x2B, 0x2B);
inline const QColor PANEL_EDGE(0x42, 0x42, 0x42);
inline const QColor WELL(0x1E, 0x1E, 0x1E);
inline const QColor WELL_EDGE(0x4A, 0x4A, 0x4A);
inline const QColor SEPARATOR(0x46, 0x46, 0x46);
inline const QColor TEXT(0xC0, 0xC0, 0xC0);
inline const QColor TEXT_DIM(0x80, 0x80, 0x80);
inline const QColor TEXT_BRIGHT(0xF0, 0xF0, 0xF0);

inline const QColor RED(0xD0, 0x1C, 0x1C);
inline const QColor RED_LIGHT(0xF0, 0x40, 0x40);
inline const QColor RED_DARK(0x7A, 0x12, 0x12);

// Button faces by state.
inline const QColor FACE(0x3C, 0x3C, 0x3C);
inline const QColor FACE_EDGE(0x58, 0x58, 0x58);
inline const QColor FACE_OVER(0x4A, 0x4A, 0x4A);
inline const QColor FACE_DOWN = RED;
inline const QColor FACE_DOWN_EDGE = RED_LIGHT;
inline const QColor FACE_DISABLED(0x2E, 0x2E, 0x2E);
inline const QColor FACE_DISABLED_EDGE(0x3A, 0x3A, 0x3A);
inline const QColor FACE_PRESSED(0x24, 0x24, 0x24);  // dark pressed face for red captions

// Symbols of picture buttons by state.
inline const QColor SYMBOL = TEXT_DIM;
inline const QColor SYMBOL_OVER = TEXT_BRIGHT;
inline const QColor SYMBOL_DOWN = RED_LIGHT;
inline const QColor SYMBOL_DISABLED(0x48, 0x48, 0x48);

// Colour of the transparent parts of the thumb pictures and of the mask's outside.
inline const QColor ARROW_KEY(0xFF, 0x00, 0xFF);
inline const QColor MASK_KEY(0xFF, 0xFF, 0xFF);
inline const QColor MASK_INSIDE(0x00, 0x00, 0x00);

inline constexpr int FACE_RADIUS = 4;
inline constexpr int BOX_SIZE = 16;        // check and radio boxes
inline constexpr int BOX_GAP = 8;          // from the box to the caption
inline constexpr int DROPDOWN_ARROW = 24;  // width of a dropdown's arrow part
inline constexpr int SPIN_BUTTONS = 16;    // the skin engine's width of a spin's arrow parts
inline constexpr int FIELD_INSET = 4;

}  // namespace skingen::theme
