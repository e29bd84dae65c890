#pragma once
// The full-colour panel of the colour chooser and its track bar as values. They work in the
// hue-saturation-value space; with the axis order ZXY the panel runs through the value
// across (left dark, right bright) and the hue down (red at the top), and the bar through
// the saturation (grey at the start: the left end, or the bottom of an upright bar).
// Colours are 0x00BBGGRR.

#include <array>
#include <cstdint>

#include "skin/skin_owner.h"

namespace r36 {

struct HsvColour {
  int Hue = 0;         // 0..359 degrees
  int Saturation = 0;  // 0..255
  int Value = 0;       // 0..255
  bool operator==(const HsvColour&) const = default;
};

HsvColour HsvOf(std::uint32_t rgb);
std::uint32_t RgbOf(const HsvColour& colour);

// The colour the panel points at after a pick at (x, y) of a panel of width x height
// pixels; the bar's component stays. Points outside count as the nearest edge.
HsvColour PanelPick(HsvColour current, int x, int y, int width, int height);
// The colour after a pick at (x, y) of a bar of width x height pixels, upright when it is
// taller than wide; the panel's components stay.
HsvColour BarPick(HsvColour current, int x, int y, int width, int height);
// Where the panel's cross and the bar's arrows show `colour`.
SkinPoint PanelPoint(const HsvColour& colour, int width, int height);
int BarPoint(const HsvColour& colour, int width, int height);
// The colour of pixel (x, y) of the panel and of the bar, for drawing them.
std::uint32_t PanelColourAt(const HsvColour& colour, int x, int y, int width, int height);
std::uint32_t BarColourAt(const HsvColour& colour, int x, int y, int width, int height);

}  // namespace r36
