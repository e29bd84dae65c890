#pragma once
// Block operations on 24-bit pictures: copies between pictures, fills and the colour
// effects of colour controls. Every operation is cut to the pictures it touches, so a
// rectangle that reaches outside them is safe.

#include <cstdint>

#include "skin/picture.h"
#include "skin/skin_button.h"

namespace r36 {

SkinRect Intersect(const SkinRect& a, const SkinRect& b);
SkinRect PictureBounds(const Picture& picture);

void PutColor(Picture& picture, int x, int y, std::uint32_t color);

// Copies the part of src at (srcX, srcY) of dstRect's size to dstRect of dst.
void CopyRectFrom(Picture& dst, const SkinRect& dstRect, const Picture& src, int srcX, int srcY);
// Copies rect of src to the same place of dst.
void CopyRect(Picture& dst, const Picture& src, const SkinRect& rect);

void FillRect(Picture& dst, const SkinRect& rect, std::uint32_t color);

// Draws src with its top-left corner at (x, y), leaving the pixels of dst where src shows
// keyColor.
void DrawKeyed(Picture& dst, int x, int y, const Picture& src, std::uint32_t keyColor);

// A hue spectrum across rect: from red over blue and green back to red, the same in every row.
void PaintHueBar(Picture& dst, const SkinRect& rect);

// Every pixel of rect whose red, green and blue are all at least 230 takes color.
void TintWhite(Picture& dst, const SkinRect& rect, std::uint32_t color);

}  // namespace r36
