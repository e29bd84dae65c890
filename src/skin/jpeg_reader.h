#pragma once
// JPEG skin pictures, decoded with libjpeg in its fast mode (fast integer transform, no
// smoothing of chroma upsampling) into 24-bit B, G, R pixels.

#include <cstdint>
#include <span>
#include <string_view>

#include "base/result.h"
#include "skin/picture.h"

namespace r36 {

// Decodes a JPEG file held in memory; `name` names the file in error messages. Colour and
// greyscale pictures are accepted, CMYK ones are an error, as is anything libjpeg refuses.
Result<Picture> DecodeJpeg(std::span<const std::uint8_t> bytes, std::string_view name);

}  // namespace r36
