#pragma once
// A number field that follows its caption: its control moves to 8 pixels after the
// caption's text, but not beyond the caption's right edge, so a longer or shorter wording
// keeps the two together.

#include <string_view>

#include "skin/skin_model.h"
#include "skin/text_renderer.h"

namespace r36 {

// Nothing moves without a renderer to measure the caption with.
void PlaceAfterCaption(TSkin& screen, TextRenderer* text, std::string_view fontFace, std::string_view caption,
                       std::string_view control);

}  // namespace r36
