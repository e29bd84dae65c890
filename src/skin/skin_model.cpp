/*
 * Turns each line of a skin file into a control, builds the screen from those controls and its
 * pictures, and redraws and presents the screen. For each line, ControlRect moves the rectangle by
 * the screen offsets and cuts it to the Normal picture. The text rectangle is then set from slants
 * or an explicit rectangle, and every font gets a colour sampled from Normal. TSkin::Create does
 * this for every line in file order, then sets up the arrow key colours, the work picture and the
 * state pictures from Normal before storing them. Caption font changes and RedrawButtons lay
 * captions out again and end in Present, which hands the work picture to the owner only when
 * forced or dirty.
 */
#include "skin/skin_model.h"

#include <algorithm>

#include "skin/skin_caption.h"

namespace r36 {

namespace {

// The upper bound is raised to `low` when `high` is smaller, so std::clamp always gets low <= high
// and the result fits an int: value 50, low 10, high 5 gives 10.
int ClampTo(long long value, int low, int high) {
  return static_cast<int>(std::clamp<long long>(value, low, std::max(low, high)));
}

// Slants shift the left edge right (positive left slant) and the right edge left (negative
// right slant); the text rectangle never turns inside out.
void ApplySlants(TSkinButton& button) {
  SkinRect& text = button.TextRect;
  // Only a positive left slant moves the left edge, and never past Right: Left 10, Right 40 and
  // slant 50 give 60, clamped to 40.
  if (button.LeftSlant > 0)
    text.Left = ClampTo(static_cast<long long>(text.Left) + button.LeftSlant, text.Left, text.Right);
  // Only a negative right slant moves the right edge, and never below Left: Right 40 and slant -5
  // give 35.
  if (button.RightSlant < 0)
    text.Right = ClampTo(static_cast<long long>(text.Right) + button.RightSlant, text.Left, text.Right);
}

// An explicit text rectangle is in picture coordinates (the offsets do not move it); its
// horizontal and vertical parts each count only when they lie inside the control.
void ApplyExplicitTextRect(TSkinButton& button, const ButtonPosFields& line) {
  const SkinRect& base = button.BaseRect;
  SkinRect& text = button.TextRect;
  // The sum is taken in long long so that Tx + Tw cannot overflow an int.
  const long long right = static_cast<long long>(line.Tx) + line.Tw;
  // The horizontal part counts only when it lies wholly inside BaseRect; otherwise Left and Right
  // stay as copied from BaseRect. With a base of 10..50, Tx 20 and Tw 20 give 20..40, while Tx 40
  // and Tw 20 reach 60 and are ignored.
  if (line.Tw > 0 && line.Tx >= base.Left && right <= base.Right) {
    text.Left = line.Tx;
    text.Right = static_cast<int>(right);
  }
  const long long bottom = static_cast<long long>(line.Ty) + line.Th;
  // The vertical part is judged on its own, so one axis can be taken while the other keeps
  // BaseRect.
  if (line.Th > 0 && line.Ty >= base.Top && bottom <= base.Bottom) {
    text.Top = line.Ty;
    text.Bottom = static_cast<int>(bottom);
  }
}

void ApplyTextPosition(TSkinButton& button, const ButtonPosFields& line) {
  // Every path starts from the whole control, so an absent or rejected position leaves the text
  // filling the control.
  button.TextRect = button.BaseRect;
  if (line.Tx == SKIN_TEXT_POS_ABSENT) return;
  // Negative width and height mark the pair as slants. With Ty absent, Tx serves both sides, so a
  // single value moves only one edge: a positive one the left, a negative one the right.
  if (line.Tw < 0 && line.Th < 0) {
    button.LeftSlant = line.Tx;
    button.RightSlant = line.Ty == SKIN_TEXT_POS_ABSENT ? line.Tx : line.Ty;
    ApplySlants(button);
    return;
  }
  ApplyExplicitTextRect(button, line);
}

// Captions stand out from the button face: every bit of the face's colour inverted.
std::uint32_t DefaultTextColor(const SkinRect& rect, const TiledPicture& normal) {
  // The centre uses integer halves of Width() and Height().
  const int x = rect.Left + rect.Width() / 2;
  const int y = rect.Top + rect.Height() / 2;
  // XOR with the mask flips every colour bit, and the AND drops any bits outside the mask.
  return (normal.ColorAt(x, y) ^ SKIN_RGB_MASK) & SKIN_RGB_MASK;
}

}  // namespace

SkinRect ControlRect(const ButtonPosFields& line, int offsetX, int offsetY, const TiledPicture& normal) {
  // The offsets are added in long long so that large coordinates cannot overflow before clamping.
  const long long left = static_cast<long long>(line.X) + offsetX;
  const long long top = static_cast<long long>(line.Y) + offsetY;
  const int lastX = normal.Width() - 1;
  const int lastY = normal.Height() - 1;
  SkinRect rect;
  rect.Left = ClampTo(left, 0, lastX);
  rect.Top = ClampTo(top, 0, lastY);
  // Right is clamped with the new Left as its floor, so a negative W gives an empty rectangle, not
  // an inverted one. For example, X 5, offset 10, W 30 and a picture 40 wide give Left 15 and
  // Right clamp(45, 15, 39) = 39.
  rect.Right = ClampTo(left + line.W, rect.Left, lastX);
  rect.Bottom = ClampTo(top + line.H, rect.Top, lastY);
  return rect;
}

TSkinButton MakeSkinButton(const ButtonPosFields& line, int offsetX, int offsetY, const TiledPicture& normal) {
  TSkinButton button;
  button.Name = line.Name;
  button.Once = line.Once();
  // BaseRect must be set before ApplyTextPosition, which copies it; the default colour is sampled
  // from BaseRect, not from TextRect.
  button.BaseRect = ControlRect(line, offsetX, offsetY, normal);
  button.MainArea.SetRect(button.BaseRect);
  ApplyTextPosition(button, line);
  button.TextColor = DefaultTextColor(button.BaseRect, normal);
  for (StateFont& font : button.Fonts) font.Color = button.TextColor;
  return button;
}

std::array<std::string, ARROW_PICTURE_COUNT> ArrowPictureFiles(std::string_view folder) {
  constexpr std::array<std::string_view, 4> DIRECTIONS = {"up", "down", "left", "right"};
  std::array<std::string, ARROW_PICTURE_COUNT> files;
  for (int direction = 0; direction < 4; ++direction) {
    // The folder is prepended as given, so it needs its trailing separator.
    const std::string stem = std::string(folder) + "scroll_arrow_" + std::string(DIRECTIONS[direction]);
    // The normal look takes the even index and the disabled look the odd one: direction 2 fills
    // indices 4 and 5 with scroll_arrow_left.bmp and scroll_arrow_left_dis.bmp.
    files[ArrowIndex(direction, false)] = stem + ".bmp";
    files[ArrowIndex(direction, true)] = stem + "_dis.bmp";
  }
  return files;
}

std::uint32_t ArrowKeyColor(const Picture& arrow, int direction) {
  // An empty picture gives 0, and so does an unknown direction.
  if (arrow.Empty()) return 0;
  const int w = arrow.Width;
  const int h = arrow.Height;
  switch (direction) {
    case ARROW_UP:
      // h / 2 is the middle row: a height of 9 samples row 4.
      return arrow.ColorAt(0, h / 2);
    case ARROW_DOWN:
      return arrow.ColorAt(w - 1, h / 2);
    case ARROW_LEFT:
      return arrow.ColorAt(w / 2, 0);
    case ARROW_RIGHT:
      return arrow.ColorAt(w / 2, h - 1);
    default:
      return 0;
  }
}

Result<std::unique_ptr<TSkin>> TSkin::Create(SkinFile file, SkinPictures pictures, SkinEnvironment environment) {
  if (pictures.Normal.Empty()) return Error{file.Location.IniPath + ": the Normal picture is missing or empty"};
  std::unique_ptr<TSkin> skin(new TSkin());
  const SkinScreen& screen = file.Ini.Screen;
  skin->buttons_.reserve(file.Ini.Buttons.size());
  for (const ButtonPosFields& line : file.Ini.Buttons)
    skin->buttons_.push_back(
        std::make_unique<TSkinButton>(MakeSkinButton(line, screen.OffsetX, screen.OffsetY, pictures.Normal)));
  // The file is moved only after the loop, because the loop reads the lines and `screen` from
  // file.Ini.
  skin->file_ = std::move(file);
  for (int index = 0; index < ARROW_PICTURE_COUNT; ++index)
    skin->arrowKeyColors_[index] = ArrowKeyColor(pictures.Arrows[index], index / 2);
  // The work picture is copied from Normal before the pictures are moved into the screen.
  skin->work_ = pictures.Normal.Whole();
  for (StatePicture* look : {&pictures.Over, &pictures.Down, &pictures.Disable, &pictures.Hide})
    look->Compact(pictures.Normal);
  skin->pictures_ = std::move(pictures);
  // Built from the screen's stored Normal, not from the moved-from local.
  skin->normalLook_ = StatePicture::SameAs(skin->pictures_.Normal);
  skin->host_ = environment.TimerHost;
  skin->owner_ = environment.Owner;
  skin->text_ = environment.Text;
  skin->handler_ = std::move(environment.Handler);
  return skin;
}

// Stopping the timer keeps the host from calling OnLeaveTimer, whose lambda holds `this`, after
// destruction. Clearing the shared flag lets callers that hold a copy see that the screen is gone.
TSkin::~TSkin() {
  StopLeaveTimer();
  *alive_ = false;
}

TSkinButton* TSkin::FindButton(std::string_view name) const {
  for (const auto& button : buttons_)
    if (button->Name == name) return button.get();
  return nullptr;
}

// Each required name is looked up on its own, so a repeated missing name appears once for each
// time it is given.
std::vector<std::string> TSkin::MissingButtons(std::span<const std::string_view> required) const {
  std::vector<std::string> missing;
  for (const std::string_view name : required)
    if (FindButton(name) == nullptr) missing.emplace_back(name);
  return missing;
}

std::array<StateFont, SKIN_STATE_COUNT> SameFonts(int size, std::uint32_t color, std::uint8_t style) {
  // The argument order differs from FontsInColors: here color comes before style.
  return FontsInColors(size, style, {color, color, color, color});
}

std::array<StateFont, SKIN_STATE_COUNT> FontsInColors(int size, std::uint8_t style,
                                                      const std::array<std::uint32_t, SKIN_STATE_COUNT>& colors) {
  std::array<StateFont, SKIN_STATE_COUNT> fonts{};
  for (int state = 0; state < SKIN_STATE_COUNT; ++state) fonts[state] = StateFont{size, style, colors[state]};
  return fonts;
}

std::array<StateFont, SKIN_STATE_COUNT> FontsNormalOverDown(const StateFont& normal, const StateFont& over,
                                                            const StateFont& down) {
  // The fourth slot, Disabled, repeats the Normal font.
  return {normal, over, down, normal};
}

std::array<StateFont, SKIN_STATE_COUNT> FontsInThreeColors(int size, std::uint8_t style, std::uint32_t normal,
                                                           std::uint32_t over, std::uint32_t down) {
  return FontsInColors(size, style, {normal, over, down, normal});
}

void TSkin::SetSkinFont(std::string_view face, int charset, bool redraw) {
  bool changed = false;
  // An empty face keeps the current face, while the charset is always compared and taken.
  if (!face.empty() && face != font_.Face) {
    font_.Face = std::string(face);
    changed = true;
  }
  if (charset != font_.Charset) {
    font_.Charset = charset;
    changed = true;
  }
  // An empty name means every control, and true asks for captions to be laid out again.
  if (redraw && changed) RedrawButtons({}, true);
}

void TSkin::RedrawButtons(std::string_view name, bool relayout) {
  for (const auto& button : buttons_) {
    if (!name.empty() && button->Name != name) continue;
    // Only AutoSize controls have their caption laid out again; the others keep their layout.
    if (relayout && button->AutoSize) LayoutCaption(*button, button->Caption, text_, font_);
    Redraw(*button);
    // With a name, only the first match is redrawn, as with FindButton.
    if (!name.empty()) break;
  }
  // Forced, so the owner gets the picture even when no control matched.
  Present(true);
}

void TSkin::Present(bool force) {
  if (!force && !dirty_) return;
  // Without an owner, nothing is handed over, but dirty_ is still cleared.
  if (owner_ != nullptr) owner_->PresentImage(work_);
  dirty_ = false;
}

}  // namespace r36
