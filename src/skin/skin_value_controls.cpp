/*
 * Holds the numeric rules of spin boxes and progress bars; the slider code uses ClampToRange too.
 * Progress values pass through ProgressOffset, which clamps into Min..Max, and ProgressRange,
 * which is never below 1, so the percent, the caption and the fill rectangle all divide safely.
 * The fill rectangle is derived from the rounded-up percent.
 */
#include "skin/skin_value_controls.h"

#include <algorithm>

namespace r36 {

namespace {

// Progress ranges that are empty or inverted count as 1, so nothing divides by zero.
long long ProgressRange(const ProgressFields& progress) {
  // Done in long long so that Max - Min cannot overflow int.
  const long long range = static_cast<long long>(progress.Max) - progress.Min;
  return range > 0 ? range : 1;
}

long long ProgressOffset(const ProgressFields& progress) {
  return static_cast<long long>(ClampToRange(progress.Value, progress.Min, progress.Max)) - progress.Min;
}

}  // namespace

int ClampToRange(long long value, int min, int max) {
  return static_cast<int>(std::max<long long>(min, std::min<long long>(value, max)));
}

void BuildSpinParts(TSkinButton& button) {
  SpinFields& spin = button.Spin;
  const SkinRect main = button.MainArea.Rect();
  SkinRect text = main;
  // Equal widths are read as a caption over the whole control; otherwise its right edge is only
  // held inside the main area.
  if (button.TextRect.Width() == button.BaseRect.Width()) {
    // The arrows take the right 16 pixels; the caption keeps to the rest.
    text.Right = std::max(text.Left, text.Right - 16);
    button.TextRect = text;
  } else {
    text.Right = std::clamp(button.TextRect.Right, text.Left, text.Right);
  }
  // Example: top 0 and bottom 21 give split 11, so the up arrow takes the odd row.
  const int split = main.Bottom - main.Height() / 2;
  spin.TextPart = HitArea{};
  spin.UpPart = HitArea{};
  spin.DownPart = HitArea{};
  spin.TextPart.SetRect(text);
  spin.UpPart.SetRect({text.Right, main.Top, main.Right, split});
  spin.DownPart.SetRect({text.Right, split, main.Right, main.Bottom});
}

bool StepSpin(SpinFields& spin, int step) {
  const long long next = static_cast<long long>(spin.Value) + step;
  // A step that would leave the range is refused, not clamped. Example: Value 9, Max 10, step 2
  // returns false and keeps 9.
  if (next > spin.Max || next < spin.Min) return false;
  spin.Value = static_cast<int>(next);
  return true;
}

std::u16string DecimalText(long long value) {
  const std::string text = std::to_string(value);
  // Digits and '-' are ASCII, so each char widens straight to a char16_t.
  return std::u16string(text.begin(), text.end());
}

int ProgressFillPercent(const ProgressFields& progress) {
  const long long range = ProgressRange(progress);
  // Example: offset 1 in a range of 300 fills 1 percent, while ProgressCaption shows 0%.
  const long long percent = (ProgressOffset(progress) * 100 + range - 1) / range;
  return static_cast<int>(std::clamp<long long>(percent, 0, 100));
}

std::u16string ProgressCaption(const ProgressFields& progress) {
  if (!progress.ShowPercent) return {};
  // The check comes before clamping, so a negative Value shows "?" even when Min is negative.
  if (progress.Value < 0) return u"?";
  const long long percent = ProgressOffset(progress) * 100 / ProgressRange(progress);
  return DecimalText(std::clamp<long long>(percent, 0, 100)) + u"%";
}

SkinRect ProgressFill(const ProgressFields& progress, const SkinRect& area) {
  const bool vertical = area.Height() > area.Width();
  const long long length = vertical ? area.Height() : area.Width();
  // Example: 30 percent over a width of 200 leaves 140 empty, so 60 pixels stay filled; a square
  // area counts as horizontal.
  const auto empty = static_cast<int>((100 - ProgressFillPercent(progress)) * length / 100);
  SkinRect fill = area;
  if (vertical) {
    if (progress.Reversed)
      fill.Bottom -= empty;
    else
      fill.Top += empty;
  } else {
    if (progress.Reversed)
      fill.Left += empty;
    else
      fill.Right -= empty;
  }
  return fill;
}

}  // namespace r36
