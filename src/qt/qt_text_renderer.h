#pragma once
// Caption text drawn with QPainter straight into a screen's 24-bit work picture, and
// measured with the same layout so that what is measured is what is drawn.

#include "skin/text_renderer.h"

namespace r36 {

class QtTextRenderer : public TextRenderer {
 public:
  void DrawText(Picture& target, const SkinRect& rect, const SkinRect& clip, std::u16string_view text,
                const TextFont& font, std::uint32_t color, unsigned flags) override;
  SkinRect MeasureText(const SkinRect& rect, std::u16string_view text, const TextFont& font, unsigned flags) override;
};

}  // namespace r36
