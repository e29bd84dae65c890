#pragma once
// Captions of the skinned dialogs' screens; a name the screen lacks is skipped. Labels show
// text and do not react to the mouse, so that the window can be dragged by them.

#include <cstdint>
#include <string_view>

#include "skin/dialog_result.h"
#include "skin/skin_model.h"

namespace r36 {

// The key colour of the dialogs' mask pictures.
inline constexpr std::uint32_t DIALOG_KEY_COLOUR = 0xFFFFFF;

// The title label: centred, 16 points, bold.
void SetDialogTitle(TSkin& skin, std::string_view name, std::u16string_view text);
void SetDialogLabel(TSkin& skin, std::string_view name, std::u16string_view text, int alignment, int size,
                    std::uint32_t colour = SKIN_NO_COLOR, bool multiLine = false);
// The caption of a push button: centred, 10 points, in the button's own colours.
void SetDialogButton(TSkin& skin, std::string_view name, std::u16string_view text);

}  // namespace r36
