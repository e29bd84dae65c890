#pragma once
// The system's default language as a primary and sub-language number in the manner of a
// Windows language id, read on Linux from the locale (LC_ALL, LC_MESSAGES, LANG).

#include <string>
#include <string_view>

namespace r36 {

inline constexpr int LANG_NEUTRAL = 0;
inline constexpr int LANG_CHINESE = 4;
inline constexpr int LANG_GERMAN = 7;
inline constexpr int LANG_ENGLISH = 9;
inline constexpr int LANG_JAPANESE = 17;

inline constexpr int SUBLANG_CHINESE_TRADITIONAL = 1;  // Taiwan
inline constexpr int SUBLANG_CHINESE_SIMPLIFIED = 2;   // mainland China
inline constexpr int SUBLANG_CHINESE_HONGKONG = 3;
inline constexpr int SUBLANG_CHINESE_SINGAPORE = 4;
inline constexpr int SUBLANG_CHINESE_MACAU = 5;

struct SystemLanguageId {
  int Primary = LANG_NEUTRAL;
  int Sub = 0;
  bool operator==(const SystemLanguageId&) const = default;
};

// "zh_TW.UTF-8" gives Chinese/1, "de_AT" German, "C" or an unknown language neutral.
SystemLanguageId LanguageIdFromLocale(std::string_view locale);

// The locale that names the message language: the first set of LC_ALL, LC_MESSAGES, LANG.
std::string MessageLocaleFromEnvironment();

SystemLanguageId SystemDefaultLanguage();

}  // namespace r36
