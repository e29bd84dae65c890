#pragma once
// One control of a skinned screen: a named rectangle over the screen's pictures with its
// kind, states, caption, fonts and the fields of each kind. Plain data; the screen's
// operations and the drawing work on it.

#include <array>
#include <cstdint>
#include <string>
#include <utility>

namespace r36 {

// Colours are 0x00BBGGRR; this value means "no colour" in skin operations.
inline constexpr std::uint32_t SKIN_NO_COLOR = 0x80000000;
inline constexpr std::uint32_t SKIN_RGB_MASK = 0x00FFFFFF;

// A rectangle in picture coordinates; Right and Bottom are exclusive.
struct SkinRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;

  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
  bool Empty() const { return Right <= Left || Bottom <= Top; }
  bool operator==(const SkinRect&) const = default;
};

// A clickable area with the state the mouse reports leave in it.
struct HitArea {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
  bool Down = false;     // shown pressed: pressed inside and the pointer is inside
  bool Over = false;     // the pointer is inside
  bool Held = false;     // pressed inside and still pressed, wherever the pointer is
  bool Clicked = false;  // a release inside while Down waits to be handled

  SkinRect Rect() const { return {Left, Top, Right, Bottom}; }
  void SetRect(const SkinRect& rect) {
    Left = rect.Left;
    Top = rect.Top;
    Right = rect.Right;
    Bottom = rect.Bottom;
  }
};

// Font style bits of a `StateFont`.
inline constexpr std::uint8_t FONT_STYLE_BOLD = 0x01;
inline constexpr std::uint8_t FONT_STYLE_ITALIC = 0x02;
inline constexpr std::uint8_t FONT_STYLE_UNDERLINE = 0x04;
inline constexpr std::uint8_t FONT_STYLE_STRIKE_OUT = 0x08;

inline constexpr int SKIN_DEFAULT_FONT_SIZE = 8;

struct StateFont {
  int Size = SKIN_DEFAULT_FONT_SIZE;  // points
  std::uint8_t Style = 0;
  std::uint32_t Color = 0;
};

// The four looks of a control; they index the fonts and the picture files of a control.
enum SkinState : int { STATE_NORMAL = 0, STATE_OVER = 1, STATE_DOWN = 2, STATE_DISABLED = 3 };
inline constexpr int SKIN_STATE_COUNT = 4;

enum SkinKind : std::uint8_t {
  skButton = 0,
  skCheck = 1,
  skColor = 2,
  skSpin = 4,
  skSlider = 5,
  skProgress = 6,
  skPicture = 7,
};

// The areas of a control that can hold the mouse. An identifier rather than a pointer, so
// that a control stays a value that may be copied.
enum class SkinArea : std::uint8_t { NONE, MAIN, SPIN_TEXT, SPIN_UP, SPIN_DOWN, SLIDER_THUMB, SLIDER_TRACK };

// Alignment of a caption: centred, or 4 pixels in from the left or the right edge.
inline constexpr int ALIGN_LEFT = -1;
inline constexpr int ALIGN_CENTER = 0;
inline constexpr int ALIGN_RIGHT = 1;

// Directions of the arrow pictures; the slider thumb is one of them.
inline constexpr int ARROW_UP = 0;
inline constexpr int ARROW_DOWN = 1;
inline constexpr int ARROW_LEFT = 2;
inline constexpr int ARROW_RIGHT = 3;

struct SpinFields {
  int Min = 0;
  int Max = 0;
  int Value = 0;
  bool ShowNumber = true;
  bool TextPartClicked = false;
  HitArea TextPart;
  HitArea UpPart;
  HitArea DownPart;
};

struct SliderFields {
  int Min = 0;
  int Max = 0;
  int Position = 0;
  bool Reversed = false;
  bool Vertical = false;
  bool HasThumb = false;
  bool ThumbWhenDisabled = false;
  int ArrowIndex = ARROW_UP;
  // Top-left of the thumb, or the value point when there is no thumb picture.
  int ThumbX = 0;
  int ThumbY = 0;
  HitArea Thumb;
  HitArea Track;
  bool ThumbMoved = false;
  // An optional marker rectangle relative to the thumb: x0, y0, x1, y1.
  std::array<int, 4> MarkerOffsets{};
};

struct ProgressFields {
  int Min = 0;
  int Max = 100;
  int Value = -1;
  int Threshold = 0;  // percent; a fill above it comes from the Over picture, else from Down
  bool ShowPercent = false;
  bool Reversed = false;
};

struct TSkinButton {
  std::string Name;
  std::u16string Caption;
  SkinKind Kind = skButton;
  bool Enabled = true;
  bool Visible = true;
  bool Checked = false;  // shows the Down look and font, whatever the kind
  SkinArea CapturedArea = SkinArea::NONE;
  int RadioGroup = -1;  // check kind: -1 is an independent check box
  std::uint32_t TextColor = 0;
  int Alignment = ALIGN_CENTER;
  bool MultiLine = false;
  std::array<StateFont, SKIN_STATE_COUNT> Fonts{};
  HitArea MainArea;
  bool Changed = false;  // the last mouse report changed a flag of an area
  SkinRect BaseRect;     // what is copied from the state pictures
  SkinRect TextRect;     // where the caption is drawn
  int LeftSlant = 0;
  int RightSlant = 0;
  bool Once = false;
  bool OnceArmed = true;
  bool NoOverLook = false;
  bool DrawWhenHidden = false;
  bool AutoSize = false;
  std::u16string HintText;
  // What a screen reader calls the control where its caption does not say (an icon, a
  // count); empty: the caption, else the control's name.
  std::u16string SpokenName;
  bool HintEnabled = false;
  bool HintIsCaption = false;
  bool Truncated = false;
  std::uint32_t SwatchColor = SKIN_NO_COLOR;
  bool TintWhite = false;
  bool HueBar = false;
  SpinFields Spin;
  SliderFields Slider;
  ProgressFields Progress;
  // Another control of the same screen, shown inside this one; not owned.
  TSkinButton* LinkedControl = nullptr;
  std::string LinkedName;
  SkinRect LinkedRect;
  bool LinkedHit = false;
  bool LinkIgnoresChecked = false;
  SkinRect PictureSource;
  std::string PictureFile;
  std::array<std::string, SKIN_STATE_COUNT> PictureFiles;
  // Shows text only: never a place for the keyboard focus, and a label to a screen reader.
  bool Label = false;
  // A window control lies over it and takes its input (an edit field, a list).
  bool Hosted = false;
  // Carries the keyboard focus mark.
  bool Focused = false;

  bool HasSlants() const { return LeftSlant != 0 || RightSlant != 0; }
  // Enabled, and not a Once control whose own event is running.
  bool EffectivelyEnabled() const { return Enabled && (!Once || OnceArmed); }

  // The area an identifier names, or null for None.
  const HitArea* Area(SkinArea area) const {
    switch (area) {
      case SkinArea::NONE:
        return nullptr;
      case SkinArea::MAIN:
        return &MainArea;
      case SkinArea::SPIN_TEXT:
        return &Spin.TextPart;
      case SkinArea::SPIN_UP:
        return &Spin.UpPart;
      case SkinArea::SPIN_DOWN:
        return &Spin.DownPart;
      case SkinArea::SLIDER_THUMB:
        return &Slider.Thumb;
      case SkinArea::SLIDER_TRACK:
        return &Slider.Track;
    }
    return nullptr;
  }
  HitArea* Area(SkinArea area) { return const_cast<HitArea*>(std::as_const(*this).Area(area)); }
};

}  // namespace r36
