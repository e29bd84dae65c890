#pragma once
// Skin colours are 0x00BBGGRR (red in the low byte); Qt wants them the other way round.

#include <QColor>

#include <cstdint>

namespace r36 {

inline QColor ToQColor(std::uint32_t colour) {
  return QColor(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                static_cast<int>((colour >> 16) & 0xFF));
}

}  // namespace r36
