/*
 * Turns a number field's text into an int: FieldNumber accepts only text that is wholly a decimal
 * number fitting an int, and ClampedFieldValue clamps the result.
 */
#include "app/dialogs/setup_fields.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "base/utf.h"

namespace r36 {

std::optional<int> FieldNumber(std::u16string_view text) {
  const std::string digits = Utf16ToUtf8(text);
  int value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return value;
}

int ClampedFieldValue(std::u16string_view text, NumberLimits limits) {
  // With limits 1..255, empty text or x gives 0, which clamps to 1; 300 gives 255.
  return std::clamp(FieldNumber(text).value_or(limits.Min - 1), limits.Min, limits.Max);
}

}  // namespace r36
