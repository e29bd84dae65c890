// Control lines of skin INI files, and the controls built from them over a small picture.
#include <string_view>

#include "skin/skin_model.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace r36;
  const std::string_view value(reinterpret_cast<const char*>(data), size);
  const ButtonPosFields fields = ScanButtonPos(value);
  if (fields.NumbersRead < 0 || fields.NumbersRead > 8 || fields.Name.size() > SKIN_TEXT_BUFFER - 1 ||
      fields.Flags.size() > SKIN_TEXT_BUFFER - 1)
    __builtin_trap();
  (void)ParseTransparentColor(value);
  const auto line = ParseButtonPos(value);
  if (!line) return 0;

  static const Picture normal = [] {
    Picture picture;
    picture.Width = 7;
    picture.Height = 5;
    picture.Bgr.assign(7 * 5 * 3, 0x40);
    return picture;
  }();
  // The offsets come from the line too, so that they reach the limits of int.
  const TSkinButton button = MakeSkinButton(*line, line->Tx, line->Ty, normal);
  const SkinRect& base = button.BaseRect;
  const SkinRect& text = button.TextRect;
  if (base.Left < 0 || base.Top < 0 || base.Right >= normal.Width || base.Bottom >= normal.Height ||
      base.Right < base.Left || base.Bottom < base.Top)
    __builtin_trap();
  // The text rectangle never leaves the control, nor turns inside out.
  if (text.Left < base.Left || text.Top < base.Top || text.Right > base.Right || text.Bottom > base.Bottom ||
      text.Right < text.Left || text.Bottom < text.Top)
    __builtin_trap();
  return 0;
}
