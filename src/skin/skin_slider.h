#pragma once
// The geometry and value rules of slider controls: the usable track, the value under a
// point, where the thumb sits for a position, dragging the thumb and the filled part.

#include <array>
#include <optional>

#include "skin/picture.h"
#include "skin/skin_button.h"

namespace r36 {

struct SliderSetup {
  int Min = 0;
  int Max = 0;
  int Position = 0;
  bool Reversed = false;
  bool UseThumbPicture = true;
  // The thumb sits on the other side of the track: down (horizontal) or right (vertical)
  // arrow instead of up or left.
  bool ThumbSide = false;
  std::array<int, 4> MarkerOffsets{};
  bool ThumbWhenDisabled = false;
};

// The arrow direction that serves as the thumb of a slider with this main area.
int SliderArrowIndex(const SkinRect& track, bool thumbSide);

// Turns the control into a slider over its main area. thumbPicture is the normal arrow
// picture of SliderArrowIndex; it becomes the thumb only when asked for and when it fits
// the track.
void BuildSlider(TSkinButton& button, const SliderSetup& setup, const Picture& thumbPicture);

// The value under a point, or nothing when the range is empty (Min >= Max).
std::optional<int> SliderValueAt(const TSkinButton& button, int x, int y);

// Places the thumb for the current position.
void PlaceSliderThumb(TSkinButton& button);

// Stores the position, clamped into the range, and moves the thumb there.
void StoreSliderPosition(TSkinButton& button, long long position);

// Sets the position to the value under a point; reports whether the position changed.
bool SetSliderFromPoint(TSkinButton& button, int x, int y);

// Moves the thumb with the pointer while it is dragged (the position follows later, in
// the event), and sets Thumb moved when the value under the pointer differs.
void DragSliderThumb(TSkinButton& button, int x, int y);

// The part of the track drawn from the Down picture: up to the thumb, or the marker.
SkinRect SliderFill(const TSkinButton& button);

}  // namespace r36
