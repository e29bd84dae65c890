#pragma once
// Captions of controls: which state font applies, how a caption is drawn for each kind,
// and how it lays out the clickable area of a control that sizes itself to its caption.

#include <string_view>

#include "skin/picture.h"
#include "skin/skin_button.h"
#include "skin/text_renderer.h"

namespace r36 {

// The state font a control's look selects: Down when checked, Disabled when not
// effectively enabled, else Normal, Over or Down by its main area.
SkinState CaptionState(const TSkinButton& button);

// The screen's face and character set with one state font's size and style.
TextFont StateTextFont(const TextFont& face, const StateFont& state);

// Draws the caption of textOwner with its font for state into work. Nothing happens
// without a renderer or for an empty caption.
void DrawCaption(Picture& work, TextRenderer* renderer, const TextFont& face, const TSkinButton& textOwner,
                 SkinState state);

// Lays caption out: the main area becomes the base rectangle, or, with Auto-size, the
// caption's box; Truncated tells whether the caption fits its text rectangle.
void LayoutCaption(TSkinButton& button, std::u16string_view caption, TextRenderer* renderer, const TextFont& face);

}  // namespace r36
