#pragma once
// The mouse state machine of a control's areas: hover, press, capture while held, and the
// click on a release inside. A slider's thumb keeps the control held while it is dragged.

#include "skin/skin_button.h"

namespace r36 {

// One mouse report in picture coordinates.
struct MouseReport {
  int X = 0;
  int Y = 0;
  bool LeftDown = false;
  bool Foreground = false;
};

// Handles a report for one area of a control; reports whether Down, Over or Clicked changed.
bool HandleArea(TSkinButton& button, SkinArea area, const MouseReport& report);

// Handles a report for a control: its main area, then the sub-areas of its kind. Sets and
// returns the control's Changed flag.
bool HandleControl(TSkinButton& button, const MouseReport& report);

}  // namespace r36
