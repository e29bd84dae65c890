/*
 * Turns a POSIX locale string into a Windows-style language id. The codeset and modifier are cut
 * off, the language part is looked up in LANGUAGES, and for Chinese only the territory is looked
 * up in CHINESE_REGIONS. SystemDefaultLanguage applies this to the first non-empty value of
 * LC_ALL, LC_MESSAGES and LANG.
 */
#include "text/system_language.h"

#include <cstdlib>
#include <span>

namespace r36 {

namespace {

struct Mapping {
  std::string_view Code;
  int Value;
};

constexpr Mapping LANGUAGES[] = {
    {"zh", LANG_CHINESE}, {"de", LANG_GERMAN}, {"en", LANG_ENGLISH}, {"ja", LANG_JAPANESE}};

constexpr Mapping CHINESE_REGIONS[] = {{"TW", SUBLANG_CHINESE_TRADITIONAL},
                                       {"CN", SUBLANG_CHINESE_SIMPLIFIED},
                                       {"HK", SUBLANG_CHINESE_HONGKONG},
                                       {"SG", SUBLANG_CHINESE_SINGAPORE},
                                       {"MO", SUBLANG_CHINESE_MACAU}};

// Exact, case-sensitive match: "ZH" or "zh-TW" finds nothing and gives the fallback.
int Find(std::span<const Mapping> table, std::string_view code, int fallback) {
  for (const auto& entry : table)
    if (entry.Code == code) return entry.Value;
  return fallback;
}

}  // namespace

SystemLanguageId LanguageIdFromLocale(std::string_view locale) {
  // language[_territory][.codeset][@modifier]
  locale = locale.substr(0, locale.find_first_of(".@"));
  const std::size_t underscore = locale.find('_');
  const std::string_view language = locale.substr(0, underscore);
  // With no underscore the territory is empty: "de" gives language "de" and no territory.
  const std::string_view territory = underscore == locale.npos ? std::string_view{} : locale.substr(underscore + 1);
  SystemLanguageId id;
  id.Primary = Find(LANGUAGES, language, LANG_NEUTRAL);
  // Chinese without a territory, or with an unknown one, is Simplified; for every other language
  // Sub stays 0.
  if (id.Primary == LANG_CHINESE) id.Sub = Find(CHINESE_REGIONS, territory, SUBLANG_CHINESE_SIMPLIFIED);
  return id;
}

std::string MessageLocaleFromEnvironment() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    // A variable that is set but empty is skipped, as if unset.
    if (value != nullptr && *value != '\0') return value;
  }
  // With none set the result is empty, which LanguageIdFromLocale maps to neutral.
  return {};
}

SystemLanguageId SystemDefaultLanguage() { return LanguageIdFromLocale(MessageLocaleFromEnvironment()); }

}  // namespace r36
