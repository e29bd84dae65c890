#pragma once
// A window control laid over a skin control: an edit box, for example, takes the place of
// the text area of the field drawn in the skin's pictures.

#include <QWidget>

#include <cstdint>
#include <string_view>

#include "skin/skin_model.h"

namespace r36 {

// Places `control` over the text area of the skin control `controlName` and shows it. The
// control's parent must show the skin's picture at its top-left corner. The skin control
// is disabled, so that it no longer reacts. The control takes the font face given, the
// size and style of the skin control's normal font, and the colours given; SKIN_NO_COLOR
// takes the skin control's normal font colour and the colour the screen shows under the
// text area. An edit box (QLineEdit) is centred vertically in the area at the height of its
// text. With `focus` the control gets the keyboard focus of its window. Without a skin or
// such a skin control the control is hidden and the answer is false.
// The property of a window control that names the skin control it lies over; the skin
// window puts such controls into its keyboard order in the place of that control.
inline constexpr const char* HOSTED_CONTROL_PROPERTY = "r36SkinControl";

// Marks `control` as lying over `button` and names it for screen readers after the button
// (its caption, else its name), unless it has a name of its own.
void MarkHosting(QWidget& control, const TSkin& screen, const TSkinButton& button);

bool PlaceOverlay(TSkin* skin, std::string_view controlName, QWidget& control, bool focus, std::string_view fontFace,
                  std::uint32_t fontColour = SKIN_NO_COLOR, std::uint32_t backColour = SKIN_NO_COLOR);

}  // namespace r36
