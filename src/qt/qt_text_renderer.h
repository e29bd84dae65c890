#pragma once
// Caption text drawn with QPainter straight into a screen's 24-bit work picture, and
// measured with the same layout so that what is measured is what is drawn.
//
// A screen measures its captions again whenever it lays them out (a change of language,
// of a control's text or of its state font), mostly with texts it measured before, so the
// boxes are kept; the fonts are kept too, so that Qt finds their engines at once.

#include <QFont>

#include <map>
#include <string>
#include <tuple>

#include "skin/text_renderer.h"

namespace r36 {

class QtTextRenderer : public TextRenderer {
 public:
  void DrawText(Picture& target, const SkinRect& rect, const SkinRect& clip, std::u16string_view text,
                const TextFont& font, std::uint32_t color, unsigned flags) override;
  SkinRect MeasureText(const SkinRect& rect, std::u16string_view text, const TextFont& font, unsigned flags) override;

 private:
  using FontKey = std::tuple<std::string, int, std::uint8_t>;             // face, size, style
  using MeasureKey = std::tuple<std::u16string, FontKey, int, unsigned>;  // text, font, width, flags
  struct Box {
    int Width = 0;
    int Height = 0;
  };

  const QFont& FontOf(const TextFont& font);

  std::map<FontKey, QFont> fonts_;
  std::map<MeasureKey, Box> measured_;
};

}  // namespace r36
