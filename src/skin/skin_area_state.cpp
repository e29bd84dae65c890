/*
 * Advances the hover, press, capture and click flags of a control's areas for one mouse report.
 * HandleControl runs HandleArea on the main area first, then on the sub-areas of a spin or a
 * slider. HandleArea skips areas shut out by a capture, sends a slider whose thumb is captured
 * through HandleDraggedSlider, and sends every other case through OrdinarySteps. A held sub-area
 * claims CapturedArea and keeps it until it is no longer held.
 */
#include "skin/skin_area_state.h"

#include "skin/skin_hit_test.h"
#include "skin/skin_slider.h"

namespace r36 {

namespace {

MouseReport AtCentre(const HitArea& area, const MouseReport& report) {
  MouseReport centred = report;
  // The sum is taken in long long so that two large coordinates cannot overflow int before the
  // halving.
  centred.X = static_cast<int>((static_cast<long long>(area.Left) + area.Right) / 2);
  centred.Y = static_cast<int>((static_cast<long long>(area.Top) + area.Bottom) / 2);
  return centred;
}

bool OrdinarySteps(TSkinButton& button, SkinArea id, const MouseReport& report) {
  HitArea& area = *button.Area(id);
  bool changed = false;
  // A disabled control with a cut-off caption still takes hover, for its balloon.
  const bool hoverable = button.EffectivelyEnabled() || button.Truncated;
  if (report.Foreground && button.Visible && hoverable && HitTest(button, id, report.X, report.Y)) {
    if (!area.Over) changed = true;
    area.Over = true;
    if (area.Down) {
      if (!report.LeftDown && area.Held) {
        area.Held = false;
        area.Down = false;
        area.Clicked = true;
        changed = true;
      }
    } else if (report.LeftDown && button.EffectivelyEnabled()) {
      area.Down = true;
      area.Held = true;
      changed = true;
    }
  } else {
    if (area.Down || area.Over) changed = true;
    area.Down = false;
    area.Over = false;
    // Held survives leaving the area while the button stays down in the foreground. This keeps the
    // capture and lets a return followed by a release inside still end in a click.
    if (!report.LeftDown || !report.Foreground) area.Held = false;
  }
  // The main area never takes the capture, so it cannot shut out the sub-areas.
  if (id != SkinArea::MAIN) {
    if (button.CapturedArea != SkinArea::NONE) {
      if (button.CapturedArea == id && !area.Held) button.CapturedArea = SkinArea::NONE;
    } else if (area.Held) {
      button.CapturedArea = id;
    }
  }
  return changed;
}

// While the thumb is dragged, every report with the button down keeps the control held
// and lets the event stage look at the slider; the release is handled at the area's
// centre so that it ends in a click.
bool HandleDraggedSlider(TSkinButton& button, SkinArea id, MouseReport report) {
  HitArea& area = *button.Area(id);
  const bool pressed = report.LeftDown && report.Foreground;
  if (id == SkinArea::SLIDER_THUMB && button.Visible && button.EffectivelyEnabled() && area.Held) {
    DragSliderThumb(button, report.X, report.Y);
    if (pressed) {
      button.MainArea.Held = true;
      // While dragging, the main area reports a click only when the thumb actually moved.
      button.MainArea.Clicked = button.Slider.ThumbMoved;
      return true;
    }
  }
  if (!button.Visible) return OrdinarySteps(button, id, report);
  if (pressed) {
    button.MainArea.Held = true;
    button.MainArea.Clicked = true;
    return true;
  }
  return OrdinarySteps(button, id, AtCentre(area, report));
}

}  // namespace

bool HandleArea(TSkinButton& button, SkinArea area, const MouseReport& report) {
  if (button.Area(area) == nullptr) return false;
  // Under a capture, only the captured area and the main area are handled; the other areas keep
  // their flags as they were.
  if (button.CapturedArea != SkinArea::NONE && area != button.CapturedArea && area != SkinArea::MAIN) return false;
  if (button.Kind == skSlider && button.CapturedArea == SkinArea::SLIDER_THUMB)
    return HandleDraggedSlider(button, area, report);
  return OrdinarySteps(button, area, report);
}

bool HandleControl(TSkinButton& button, const MouseReport& report) {
  bool changed = HandleArea(button, SkinArea::MAIN, report);
  if (button.Kind == skSpin) {
    // HandleArea comes first in each ||, so every area is handled even after an earlier one
    // reported a change.
    changed = HandleArea(button, SkinArea::SPIN_TEXT, report) || changed;
    changed = HandleArea(button, SkinArea::SPIN_UP, report) || changed;
    changed = HandleArea(button, SkinArea::SPIN_DOWN, report) || changed;
  } else if (button.Kind == skSlider) {
    if (HandleArea(button, SkinArea::SLIDER_THUMB, report)) {
      // The thumb took the report; the track only loses its hover.
      MouseReport released = report;
      // With Foreground false, the track clears Down, Over and Held instead of starting a press of
      // its own.
      released.LeftDown = false;
      released.Foreground = false;
      HandleArea(button, SkinArea::SLIDER_TRACK, released);
      changed = true;
    } else {
      changed = HandleArea(button, SkinArea::SLIDER_TRACK, report) || changed;
    }
  }
  button.Changed = changed;
  return changed;
}

}  // namespace r36
