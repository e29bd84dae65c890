// The keyboard's operations on controls: clicks and value steps that take the mouse's paths
// to the owner, and the focus mark.

#include <algorithm>

#include "skin/picture_blit.h"
#include "skin/skin_model.h"
#include "skin/skin_slider.h"
#include "skin/skin_value_controls.h"

namespace r36 {

namespace {

constexpr int FOCUS_MARK_WIDTH = 2;

}  // namespace

bool TSkin::ClickByKey(TSkinButton& button) {
  if (!button.Visible || !button.EffectivelyEnabled()) return false;
  if (button.Kind == skSlider || button.Kind == skProgress) return false;
  if (button.Kind == skSpin) button.Spin.TextPart.Clicked = true;
  // The click is decided and delivered as a release of the mouse over the control would be,
  // but leaves the mouse's own state alone: no press is to be ignored after a key.
  const SkinRect place = button.MainArea.Rect();
  if (!EventDue(button, {place.Left + place.Width() / 2, place.Top + place.Height() / 2, false, true})) {
    Present(false);
    return true;
  }
  if (DeliverEvent(button, nullptr)) Present(false);
  return true;
}

bool TSkin::StepByKey(TSkinButton& button, int steps) {
  if (!button.Visible || !button.EffectivelyEnabled()) return false;
  if (button.Kind == skSpin) {
    const SpinFields& spin = button.Spin;
    const int value = ClampToRange(static_cast<long long>(spin.Value) + steps, spin.Min, spin.Max);
    if (value == spin.Value) return false;
    StoreSpinValue(button, value, std::u16string(button.Caption));
  } else if (button.Kind == skSlider) {
    const SliderFields& slider = button.Slider;
    if (slider.Min >= slider.Max) return false;
    const int position = ClampToRange(static_cast<long long>(slider.Position) + steps, slider.Min, slider.Max);
    if (position == slider.Position) return false;
    StoreSliderPosition(button, position);
  } else {
    return false;
  }
  if (DeliverEvent(button, nullptr)) Present(false);
  return true;
}

void TSkin::SetFocusMark(TSkinButton& button, bool focused) {
  if (button.Focused == focused) return;
  button.Focused = focused;
  Redraw(button);
  Present(false);
}

void TSkin::DrawFocusMark(const TSkinButton& button) {
  SkinRect place = button.MainArea.Rect();
  if (place.Empty()) place = button.BaseRect;
  const std::uint32_t color = button.Fonts[STATE_OVER].Color & SKIN_RGB_MASK;
  const int width = std::min({FOCUS_MARK_WIDTH, place.Width() / 2, place.Height() / 2});
  if (width <= 0) return;
  FillRect(work_, {place.Left, place.Top, place.Right, place.Top + width}, color);
  FillRect(work_, {place.Left, place.Bottom - width, place.Right, place.Bottom}, color);
  FillRect(work_, {place.Left, place.Top, place.Left + width, place.Bottom}, color);
  FillRect(work_, {place.Right - width, place.Top, place.Right, place.Bottom}, color);
}

}  // namespace r36
