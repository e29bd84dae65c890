#pragma once
// The value rules of spin boxes and progress bars: clamping, stepping, the spin box's
// parts, and a progress bar's fill and percent text.

#include <string>

#include "skin/skin_button.h"

namespace r36 {

// value limited to min..max; when the range is empty (max < min) every value becomes min.
int ClampToRange(long long value, int min, int max);

// Splits the main area into the text part and the up and down arrows at its right, and
// moves the text rectangle onto the text part when it was the whole control.
void BuildSpinParts(TSkinButton& button);

// Value + 1 when that is at most Max, or Value - 1 when that is at least Min; reports
// whether the value changed.
bool StepSpin(SpinFields& spin, int step);

// The decimal text of a number.
std::u16string DecimalText(long long value);

// How much of the bar is filled, 0..100, rounded up.
int ProgressFillPercent(const ProgressFields& progress);

// The caption a progress bar shows for its value: empty without Show percent, "?" for a
// negative value, else the percent rounded down with a '%' sign.
std::u16string ProgressCaption(const ProgressFields& progress);

// The filled part of a bar over area: from the left, or the right when reversed; a bar
// taller than wide fills from the bottom, or the top when reversed.
SkinRect ProgressFill(const ProgressFields& progress, const SkinRect& area);

}  // namespace r36
