/*
 * Keeps a slider's geometry and value in step on the button's SliderFields. BuildSlider fills the
 * fields from a setup and the thumb picture, and StoreSliderPosition then clamps the position
 * while PlaceSliderThumb turns it into ThumbX, ThumbY and the thumb rectangle. In the other
 * direction SliderValueAt maps a point on the usable track back to a value. SetSliderFromPoint
 * stores that value, while DragSliderThumb only moves the thumb and flags ThumbMoved. SliderFill
 * derives the filled rectangle from the thumb's place or from the marker offsets.
 */
#include "skin/skin_slider.h"

#include <algorithm>
#include <cmath>

#include "skin/skin_value_controls.h"

namespace r36 {

namespace {

// The track without half a thumb at either end, so that the thumb's centre covers it.
SkinRect UsableTrack(const TSkinButton& button) {
  // Example: a track from 10 to 110 with a thumb 20 wide gives a usable track from 20 to 100.
  const SliderFields& slider = button.Slider;
  SkinRect usable = slider.Track.Rect();
  if (!slider.HasThumb) return usable;
  if (slider.Vertical) {
    usable.Top += slider.Thumb.Rect().Height() / 2;
    usable.Bottom -= slider.Thumb.Rect().Height() / 2;
  } else {
    usable.Left += slider.Thumb.Rect().Width() / 2;
    usable.Right -= slider.Thumb.Rect().Width() / 2;
  }
  return usable;
}

long long ClampCoordinate(int value, int low, int high) {
  // When low > high the result is low; it is returned as long long so that differences taken from
  // it cannot overflow int.
  return std::max<long long>(low, std::min<long long>(value, high));
}

// Scales count by numerator / denominator with the ratio in single precision, rounding
// half up as the slider always has.
long long ScaleRounded(long long count, long long numerator, long long denominator) {
  const float ratio = static_cast<float>(numerator) / static_cast<float>(denominator);
  const float scaled = static_cast<float>(count) * ratio;
  // Example: count 33, ratio 100/80 = 1.25: scaled is 41.25, and adding 0.5 and truncating gives
  // 41; count 34 gives 42.5, which becomes 43.
  return static_cast<long long>(std::trunc(static_cast<double>(scaled) + 0.5));
}

// Moves [low, low + size) back inside [first, last) when it sticks out.
int PushInside(long long low, int size, int first, int last) {
  // The high end is checked first, so a size larger than last - first starts at first. Example:
  // first 0, last 100, size 20, low 95 gives 80.
  if (low + size > last) low = static_cast<long long>(last) - size;
  if (low < first) low = first;
  return static_cast<int>(low);
}

}  // namespace

int SliderArrowIndex(const SkinRect& track, bool thumbSide) {
  // A square track counts as horizontal.
  const bool vertical = track.Width() < track.Height();
  if (vertical) return thumbSide ? ARROW_RIGHT : ARROW_LEFT;
  return thumbSide ? ARROW_DOWN : ARROW_UP;
}

void BuildSlider(TSkinButton& button, const SliderSetup& setup, const Picture& thumbPicture) {
  SliderFields& slider = button.Slider;
  button.Kind = skSlider;
  const SkinRect track = button.MainArea.Rect();
  slider.Vertical = track.Width() < track.Height();
  slider.ArrowIndex = SliderArrowIndex(track, setup.ThumbSide);
  // When the picture does not fit, the thumb area becomes the whole track and the thumb is a point
  // (ThumbX, ThumbY) on it.
  slider.HasThumb = setup.UseThumbPicture && !thumbPicture.Empty() && thumbPicture.Width <= track.Width() &&
                    thumbPicture.Height <= track.Height();
  slider.Min = setup.Min;
  slider.Max = setup.Max;
  slider.Reversed = setup.Reversed;
  slider.MarkerOffsets = setup.MarkerOffsets;
  slider.ThumbWhenDisabled = setup.ThumbWhenDisabled;
  slider.Track = HitArea{};
  slider.Track.SetRect(track);
  slider.Thumb = HitArea{};
  if (slider.HasThumb)
    slider.Thumb.SetRect({track.Left, track.Top, track.Left + thumbPicture.Width, track.Top + thumbPicture.Height});
  else
    slider.Thumb.SetRect(track);
  slider.ThumbX = track.Left;
  slider.ThumbY = track.Top;
  // Must come last, because placing the thumb reads Min, Max, Track, Thumb and HasThumb set above.
  StoreSliderPosition(button, setup.Position);
}

std::optional<int> SliderValueAt(const TSkinButton& button, int x, int y) {
  const SliderFields& slider = button.Slider;
  const SkinRect usable = UsableTrack(button);
  if (slider.Min >= slider.Max) return std::nullopt;
  long long offset = 0;
  long long span = 0;
  if (slider.Vertical) {
    // Offsets count up from the bottom, so the top of the track gives Max unless the slider is
    // reversed.
    offset = usable.Bottom - ClampCoordinate(y, usable.Top, usable.Bottom);
    span = static_cast<long long>(usable.Bottom) - usable.Top;
  } else {
    offset = ClampCoordinate(x, usable.Left, usable.Right) - usable.Left;
    span = static_cast<long long>(usable.Right) - usable.Left;
  }
  // A thumb as long as the track leaves no usable length, and 1 stands in to avoid dividing by
  // zero.
  if (span <= 0) span = 1;
  const long long range = static_cast<long long>(slider.Max) - slider.Min;
  // Example: Min 0, Max 100, usable 20..100, x = 70: offset 50, span 80, steps 63, value 63, or 37
  // when reversed.
  const long long steps = ScaleRounded(offset, range, span);
  return ClampToRange(slider.Reversed ? slider.Max - steps : slider.Min + steps, slider.Min, slider.Max);
}

void PlaceSliderThumb(TSkinButton& button) {
  SliderFields& slider = button.Slider;
  const SkinRect thumb = slider.Thumb.Rect();
  const int w = thumb.Width();
  const int h = thumb.Height();
  // A thumb of no area is cleared, and ThumbX and ThumbY keep their old values.
  if (w <= 0 || h <= 0) {
    slider.Thumb.SetRect({});
    return;
  }
  const SkinRect track = slider.Track.Rect();
  long long along = 0;
  // With an empty range along stays 0, so the thumb rests at the left, or at the bottom of a
  // vertical track.
  if (slider.Min < slider.Max) {
    const long long position =
        slider.Reversed ? static_cast<long long>(slider.Max) + slider.Min - slider.Position : slider.Position;
    const long long length =
        slider.Vertical ? track.Height() - (slider.HasThumb ? h : 0) : track.Width() - (slider.HasThumb ? w : 0);
    along = ScaleRounded(position - slider.Min, length, static_cast<long long>(slider.Max) - slider.Min);
  }
  if (slider.Vertical) {
    slider.ThumbX = track.Left;
    slider.ThumbY = static_cast<int>(track.Bottom - (slider.HasThumb ? h : 0) - along);
  } else {
    slider.ThumbX = static_cast<int>(track.Left + along);
    // Without a thumb picture Thumb equals Track, so this is track.Top.
    slider.ThumbY = thumb.Top;
  }
  if (slider.HasThumb) slider.Thumb.SetRect({slider.ThumbX, slider.ThumbY, slider.ThumbX + w, slider.ThumbY + h});
}

void StoreSliderPosition(TSkinButton& button, long long position) {
  button.Slider.Position = ClampToRange(position, button.Slider.Min, button.Slider.Max);
  PlaceSliderThumb(button);
}

bool SetSliderFromPoint(TSkinButton& button, int x, int y) {
  const std::optional<int> value = SliderValueAt(button, x, y);
  // Neither an empty range nor an unchanged value places the thumb again.
  if (!value || *value == button.Slider.Position) return false;
  StoreSliderPosition(button, *value);
  return true;
}

void DragSliderThumb(TSkinButton& button, int x, int y) {
  SliderFields& slider = button.Slider;
  const SkinRect track = slider.Track.Rect();
  if (slider.HasThumb) {
    SkinRect thumb = slider.Thumb.Rect();
    const int w = thumb.Width();
    const int h = thumb.Height();
    if (slider.Vertical)
      thumb.Top = PushInside(static_cast<long long>(y) - h / 2, h, track.Top, track.Bottom);
    else
      thumb.Left = PushInside(static_cast<long long>(x) - w / 2, w, track.Left, track.Right);
    thumb.Right = thumb.Left + w;
    thumb.Bottom = thumb.Top + h;
    slider.Thumb.SetRect(thumb);
    slider.ThumbX = thumb.Left;
    slider.ThumbY = thumb.Top;
  } else {
    slider.ThumbX = static_cast<int>(ClampCoordinate(x, track.Left, track.Right));
    slider.ThumbY = static_cast<int>(ClampCoordinate(y, track.Top, track.Bottom));
  }
  // Position is not changed here, and ThumbMoved is only ever set, never cleared.
  const std::optional<int> value = SliderValueAt(button, x, y);
  if (value && *value != slider.Position) slider.ThumbMoved = true;
}

SkinRect SliderFill(const TSkinButton& button) {
  const SliderFields& slider = button.Slider;
  const auto& marker = slider.MarkerOffsets;
  // Markers count only when they give a rectangle with right > left and bottom > top.
  if (marker[2] > marker[0] && marker[3] > marker[1]) {
    const bool flipped = slider.ArrowIndex == ARROW_DOWN || slider.ArrowIndex == ARROW_RIGHT;
    const int left = slider.ThumbX + marker[0];
    // Example: ThumbY 50, marker {2, 5, 12, 9}: top 55, or 45 on the down or right side.
    const int top = slider.ThumbY + (flipped ? -marker[1] : marker[1]);
    return {left, top, left + (marker[2] - marker[0]), top + (marker[3] - marker[1])};
  }
  SkinRect fill = slider.Track.Rect();
  const SkinRect thumb = slider.Thumb.Rect();
  // The fill keeps the track's top or left and ends at the thumb's centre, or at the thumb point
  // when there is no picture.
  if (slider.Vertical)
    fill.Bottom = slider.HasThumb ? thumb.Top + thumb.Height() / 2 : slider.ThumbY;
  else
    fill.Right = slider.HasThumb ? thumb.Left + thumb.Width() / 2 : slider.ThumbX;
  return fill;
}

}  // namespace r36
