#pragma once
// The fields and lists the setup dialog hosts over its screens, and the number fields'
// limits.

#include <optional>
#include <string_view>

#include "app/dialogs/dialog_desktop.h"

namespace r36 {

inline constexpr FieldDescription KEY_FIELD{"TntCenterEditKeyboard", FieldKind::KEY_NAME, 64};
inline constexpr FieldDescription SPEED_FIELD{"CenterEditSpeed", FieldKind::NUMBER, 3};
inline constexpr FieldDescription REPEAT_FIELD{"CenterEditRepeat", FieldKind::NUMBER, 3};
inline constexpr FieldDescription FIXED_DELAY_FIELD{"CenterEditFixedDelay", FieldKind::NUMBER, 4};
inline constexpr FieldDescription MACRO_NAME_FIELD{"TntEditMacroName", FieldKind::TEXT, 15};
inline constexpr FieldDescription PAUSE_FIELD{"TntEditDelayTime", FieldKind::TEXT, 12};
// The insert page's fixed pause and the delay page's pause length.
inline constexpr FieldDescription INSERT_FIXED_DELAY_FIELD{"CenterEditFixedDelay1", FieldKind::NUMBER, 4};
inline constexpr FieldDescription INSERT_DELAY_FIELD{"CenterEditInsertDelay", FieldKind::NUMBER, 4};
inline constexpr std::string_view MACRO_LIST = "TntListBoxMacro";
inline constexpr std::string_view EVENT_LIST = "TntListBoxMacroData";

// A number field's limits; text that is empty or no number counts as one below the minimum.
struct NumberLimits {
  int Min = 0;
  int Max = 0;
};
int ClampedFieldValue(std::u16string_view text, NumberLimits limits);
// The number a field's whole text is, if it is one.
std::optional<int> FieldNumber(std::u16string_view text);

inline constexpr NumberLimits FIXED_DELAY_LIMITS{1, 1000};

}  // namespace r36
