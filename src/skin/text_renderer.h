#pragma once
// Caption text of skin controls is drawn into and measured for the screen's work picture
// through this interface, so that the control logic stays free of any toolkit. The
// application implements it with its toolkit's painter; tests record the calls.

#include <cstdint>
#include <string>
#include <string_view>

#include "skin/picture.h"
#include "skin/skin_button.h"

namespace r36 {

// How a text is laid out in its rectangle. Left alignment and top placement are the
// defaults when neither a horizontal nor a vertical flag is given.
enum TextFlag : unsigned {
  TEXT_LEFT = 0,
  TEXT_CENTER = 1u << 0,
  TEXT_RIGHT = 1u << 1,
  TEXT_VCENTER = 1u << 2,
  TEXT_SINGLE_LINE = 1u << 3,
  TEXT_WORD_BREAK = 1u << 4,
  // Breaks a word that is wider than the rectangle the way an edit control does.
  TEXT_EDIT_CONTROL = 1u << 5,
  TEXT_END_ELLIPSIS = 1u << 6,
  // '&' is drawn as it stands instead of underlining the next character.
  TEXT_NO_PREFIX = 1u << 7,
};

// The font of one caption: the screen's face and character set with a control's state
// font size (points) and style bits (FONT_STYLE_*). An empty face is the renderer's default.
struct TextFont {
  std::string Face;
  int Charset = 1;
  int Size = SKIN_DEFAULT_FONT_SIZE;
  std::uint8_t Style = 0;

  bool operator==(const TextFont&) const = default;
};

class TextRenderer {
 public:
  virtual ~TextRenderer() = default;

  // Draws text laid out in rect into target, touching no pixel outside clip (nor outside
  // the picture). color is 0x00BBGGRR; the background shows through (no fill).
  virtual void DrawText(Picture& target, const SkinRect& rect, const SkinRect& clip, std::u16string_view text,
                        const TextFont& font, std::uint32_t color, unsigned flags) = 0;

  // The box the text would take laid out in rect: it starts at the rectangle's left and top;
  // with TEXT_WORD_BREAK lines wrap at the rectangle's width, and the box is as wide as the
  // widest line and as tall as all lines together.
  virtual SkinRect MeasureText(const SkinRect& rect, std::u16string_view text, const TextFont& font,
                               unsigned flags) = 0;
};

}  // namespace r36
