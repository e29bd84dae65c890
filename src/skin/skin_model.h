#pragma once
// The data of one skinned screen: the skin file it was read from and its controls, built
// over the screen's Normal picture. Pictures are loaded by the caller; everything that needs
// a picture takes it as a parameter.

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "skin/picture.h"
#include "skin/skin_button.h"
#include "skin/skin_ini.h"

namespace r36 {

inline constexpr int ARROW_PICTURE_COUNT = 8;

// The control rectangle of a line, moved by the screen's offsets and cut to the picture:
// right and bottom at most width - 1 and height - 1, left and top within the picture, and
// never narrower than empty.
SkinRect ControlRect(const ButtonPosFields& line, int offsetX, int offsetY, const Picture& normal);

// A control as its line creates it: rectangles, slants, Once, and the default text colour
// (the inverse of the Normal pixel at the rectangle's centre) in all four fonts. `normal`
// must not be empty.
TSkinButton MakeSkinButton(const ButtonPosFields& line, int offsetX, int offsetY, const Picture& normal);

// The arrow pictures serve as slider thumbs; they live in the skins folder itself under
// fixed names, index = direction * 2 + (1 for the disabled look).
std::array<std::string, ARROW_PICTURE_COUNT> ArrowPictureFiles(std::string_view folder);
inline constexpr int ArrowIndex(int direction, bool disabled) {
  return direction * 2 + (disabled ? 1 : 0);
}

// The colour an arrow picture treats as transparent: a middle pixel of the border on the
// side away from its point (up: left column, down: right column, left: top row, right:
// bottom row). 0 for an empty picture.
std::uint32_t ArrowKeyColor(const Picture& arrow, int direction);

class TSkin {
 public:
  // Every usable line of the file becomes a control, in file order. Fails when the Normal
  // picture is empty (the screen cannot exist without it).
  static Result<TSkin> Create(SkinFile file, const Picture& normal);

  const SkinFile& File() const { return file_; }
  // The controls in file order, which is also the drawing and the search order. Each
  // control keeps its address for the life of the screen.
  const std::vector<std::unique_ptr<TSkinButton>>& Buttons() const { return buttons_; }

  // The first control whose name equals `name` exactly (case counts), or null.
  TSkinButton* FindButton(std::string_view name) const;
  // The names of `required` that no control bears, in the given order, so that a screen
  // can be refused with a message naming what its skin lacks.
  std::vector<std::string> MissingButtons(std::span<const std::string_view> required) const;

 private:
  TSkin() = default;

  SkinFile file_;
  std::vector<std::unique_ptr<TSkinButton>> buttons_;
};

}  // namespace r36
