#pragma once
// Generated macro names: "Copy-00003" for copies, "New-00001" for unnamed macros,
// "[00000]" for macros taken over from the keyboard, and "Name#2" for a name that is taken.

#include <string>
#include <string_view>

namespace r36 {

class MacroStore;

struct NameSeries {
  std::u16string_view Prefix;
  std::u16string_view Suffix;
  int First;  // the numbers tried, in increasing order
  int Last;
};

inline constexpr NameSeries COPY_NAMES{u"Copy-", u"", 0, 99};
inline constexpr NameSeries NEW_NAMES{u"New-", u"", 1, 100};
inline constexpr NameSeries DEVICE_MACRO_NAMES{u"[", u"]", 0, 99};

// Prefix, n as five decimal digits, suffix.
std::u16string NumberedName(const NameSeries& series, int n);

// The smallest n of the series, not below `from`, whose name no macro of the store uses;
// -1 when every one is in use.
int FirstFreeNumber(const MacroStore& store, const NameSeries& series, int from);
// The name of FirstFreeNumber from the start of the series; empty when every one is in use.
std::u16string FirstFreeName(const MacroStore& store, const NameSeries& series);

// `name` followed by "#n", the name cut first so that the whole keeps to 15 characters.
std::u16string SuffixedName(std::u16string_view name, int n);

}  // namespace r36
