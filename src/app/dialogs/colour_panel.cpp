/*
 * Converts colours between packed 0x00BBGGRR integers and hue-saturation-value triples, and maps
 * pixels of the colour panel and its bar to HSV components and back. A panel pick sets only value
 * (from x) and hue (from y), and a bar pick sets only saturation, so each keeps the other's
 * components of the colour passed in. The Point functions invert the picks to place the cross and
 * arrows. The ColourAt functions run a pick through RgbOf to paint each pixel.
 */
#include "app/dialogs/colour_panel.h"

#include <algorithm>
#include <cmath>

namespace r36 {

namespace {

constexpr int HUE_MAX = 359;
constexpr int PART_MAX = 255;

// Red sits in the low byte and blue in bits 16..23.
int Red(std::uint32_t rgb) { return static_cast<int>(rgb & 0xFF); }
int Green(std::uint32_t rgb) { return static_cast<int>((rgb >> 8) & 0xFF); }
int Blue(std::uint32_t rgb) { return static_cast<int>((rgb >> 16) & 0xFF); }

std::uint32_t Rgb(int red, int green, int blue) {
  return static_cast<std::uint32_t>(red) | (static_cast<std::uint32_t>(green) << 8) |
         (static_cast<std::uint32_t>(blue) << 16);
}

// Position 0..extent-1 on a scale of 0..max, and back.
int Scale(int position, int extent, int max) {
  // An empty or one-pixel extent has no span to divide, so every position reads 0.
  if (extent <= 1) return 0;
  // The position is clamped first, so points outside the control count as its nearest edge. For
  // example, y 99 of a 100-pixel-high panel gives round(99*359/99) = 359.
  return static_cast<int>(std::lround(std::clamp(position, 0, extent - 1) * static_cast<double>(max) / (extent - 1)));
}
int Unscale(int value, int extent, int max) {
  // A zero max would divide by zero, so it maps to position 0. Unlike Scale, the value is not
  // clamped here.
  if (extent <= 1 || max == 0) return 0;
  return static_cast<int>(std::lround(value * static_cast<double>(extent - 1) / max));
}

// A square control counts as horizontal.
bool Upright(int width, int height) { return height > width; }

// The bar's scale runs from its start: the left end, or the bottom of an upright bar.
int BarPosition(int x, int y, int width, int height) { return Upright(width, height) ? height - 1 - y : x; }
int BarExtent(int width, int height) { return Upright(width, height) ? height : width; }

}  // namespace

HsvColour HsvOf(std::uint32_t rgb) {
  const int r = Red(rgb), g = Green(rgb), b = Blue(rgb);
  const int high = std::max({r, g, b});
  const int low = std::min({r, g, b});
  const int range = high - low;
  HsvColour colour;
  colour.Value = high;
  // For rgb (200,100,100), high is 200 and range is 100, so saturation is round(255*100/200) = 128
  // and value is 200.
  colour.Saturation = high == 0 ? 0 : static_cast<int>(std::lround(PART_MAX * static_cast<double>(range) / high));
  // Greys have no hue, so Hue keeps its default 0.
  if (range == 0) return colour;
  double hue = 0;
  if (high == r)
    hue = 60.0 * (g - b) / range;
  else if (high == g)
    hue = 60.0 * (b - r) / range + 120.0;
  else
    hue = 60.0 * (r - g) / range + 240.0;
  // A red-led colour with blue above green gives a negative hue such as -30; adding 360 first
  // turns it into 330. A rounded 360 wraps to 0.
  colour.Hue = (static_cast<int>(std::lround(hue)) + 360) % 360;
  return colour;
}

std::uint32_t RgbOf(const HsvColour& colour) {
  const double value = std::clamp(colour.Value, 0, PART_MAX);
  const double saturation = std::clamp(colour.Saturation, 0, PART_MAX) / static_cast<double>(PART_MAX);
  // Hue is clamped to 359, so hue/60 stays below 6 and the sector is 0..5.
  const double hue = std::clamp(colour.Hue, 0, HUE_MAX) / 60.0;
  const int sector = static_cast<int>(hue) % 6;
  const double fraction = hue - std::floor(hue);
  const auto part = [](double v) { return static_cast<int>(std::lround(v)); };
  // For hue 0, full saturation and value 255: fraction 0 gives p=0, t=0 and v=255, so sector 0
  // returns pure red.
  const int p = part(value * (1 - saturation));
  const int q = part(value * (1 - saturation * fraction));
  const int t = part(value * (1 - saturation * (1 - fraction)));
  const int v = part(value);
  switch (sector) {
    case 0:
      return Rgb(v, t, p);
    case 1:
      return Rgb(q, v, p);
    case 2:
      return Rgb(p, v, t);
    case 3:
      return Rgb(p, q, v);
    case 4:
      return Rgb(t, p, v);
    default:
      return Rgb(v, p, q);
  }
}

HsvColour PanelPick(HsvColour current, int x, int y, int width, int height) {
  current.Value = Scale(x, width, PART_MAX);
  current.Hue = Scale(y, height, HUE_MAX);
  return current;
}

HsvColour BarPick(HsvColour current, int x, int y, int width, int height) {
  current.Saturation = Scale(BarPosition(x, y, width, height), BarExtent(width, height), PART_MAX);
  return current;
}

SkinPoint PanelPoint(const HsvColour& colour, int width, int height) {
  return {Unscale(colour.Value, width, PART_MAX), Unscale(colour.Hue, height, HUE_MAX)};
}

int BarPoint(const HsvColour& colour, int width, int height) {
  const int position = Unscale(colour.Saturation, BarExtent(width, height), PART_MAX);
  // An upright bar counts from its bottom, so the position is flipped back to a y measured from
  // the top.
  return Upright(width, height) ? height - 1 - position : position;
}

std::uint32_t PanelColourAt(const HsvColour& colour, int x, int y, int width, int height) {
  return RgbOf(PanelPick(colour, x, y, width, height));
}

std::uint32_t BarColourAt(const HsvColour& colour, int x, int y, int width, int height) {
  return RgbOf(BarPick(colour, x, y, width, height));
}

}  // namespace r36
