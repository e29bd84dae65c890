/*
 * Builds a ButtonStyle for a dialog's title, labels or push buttons and passes it to
 * TSkin::SetButtonStyle under the given name. Titles and labels are marked both Disabled and
 * Label; buttons keep the default flags and SKIN_NO_COLOR fonts.
 */
#include "skin/dialog_captions.h"

namespace r36 {

namespace {

constexpr int TITLE_FONT_SIZE = 16;
constexpr int BUTTON_FONT_SIZE = 10;

}  // namespace

void SetDialogTitle(TSkin& skin, std::string_view name, std::u16string_view text) {
  ButtonStyle style;
  style.Caption = text;
  style.Alignment = ALIGN_CENTER;
  style.Fonts = SameFonts(TITLE_FONT_SIZE, SKIN_NO_COLOR, FONT_STYLE_BOLD);
  style.Disabled = true;
  style.Label = true;
  skin.SetButtonStyle(name, style);
}

void SetDialogLabel(TSkin& skin, std::string_view name, std::u16string_view text, int alignment, int size,
                    std::uint32_t colour, bool multiLine) {
  ButtonStyle style;
  style.Caption = text;
  style.Alignment = alignment;
  // Font style 0 sets no style flags, unlike the bold title and buttons.
  style.Fonts = SameFonts(size, colour, 0);
  style.Disabled = true;
  style.Label = true;
  style.MultiLine = multiLine;
  skin.SetButtonStyle(name, style);
}

void SetDialogButton(TSkin& skin, std::string_view name, std::u16string_view text) {
  ButtonStyle style;
  style.Caption = text;
  style.Alignment = ALIGN_CENTER;
  style.Fonts = SameFonts(BUTTON_FONT_SIZE, SKIN_NO_COLOR, FONT_STYLE_BOLD);
  skin.SetButtonStyle(name, style);
}

}  // namespace r36
