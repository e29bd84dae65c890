/*
 * Holds the built-in tables and picks the current one. Select sets system_ from the system
 * language id and current_ from the chosen index. SetLanguage runs Select again for a menu choice
 * and saves it, and GetText reads current_. Select reads the Enabled flags that SetUp sets, so
 * before SetUp any index outside 0..2 falls back to English. The free GetText reads whichever
 * object SetActiveLanguages last registered, without owning it.
 */
#include "text/languages.h"

#include "text/main_settings.h"

namespace r36 {

namespace {

const Languages* g_activeLanguages = nullptr;

}  // namespace

Languages::Languages() : tables_(LoadBuiltInLanguageTables()) {}

void Languages::SetUp() {
  // Only tags 0..2 are enabled; the German and Japanese tables stay disabled.
  for (int tag = 0; tag < LANGUAGE_MENU_COUNT; ++tag) tables_[static_cast<std::size_t>(tag)].Enabled = true;
}

void Languages::Select(int languageIndex, SystemLanguageId systemLanguage) {
  languageIndex_ = languageIndex;
  systemLanguage_ = systemLanguage;
  int systemTag = LANGUAGE_ENGLISH;
  switch (systemLanguage.Primary) {
    case LANG_CHINESE:
      // The Taiwan, Hong Kong, Singapore and Macau sub-languages choose Traditional Chinese; any
      // other Chinese sub-language chooses Simplified.
      systemTag = systemLanguage.Sub == SUBLANG_CHINESE_TRADITIONAL || systemLanguage.Sub == SUBLANG_CHINESE_HONGKONG ||
                          systemLanguage.Sub == SUBLANG_CHINESE_SINGAPORE || systemLanguage.Sub == SUBLANG_CHINESE_MACAU
                      ? LANGUAGE_CHINESE_TRADITIONAL
                      : LANGUAGE_CHINESE_SIMPLIFIED;
      break;
    case LANG_GERMAN:
      systemTag = LANGUAGE_GERMAN;
      break;
    case LANG_JAPANESE:
      systemTag = LANGUAGE_JAPANESE;
      break;
    default:
      systemTag = LANGUAGE_ENGLISH;
      break;
  }
  system_ = &tables_[static_cast<std::size_t>(systemTag)];
  // An index of 0..2 picks its table whether or not it is enabled. Any other value, such as -1,
  // follows the system table if it is enabled, so with only the menu tables enabled a German or
  // Japanese system gets English.
  if (languageIndex >= 0 && languageIndex < LANGUAGE_MENU_COUNT)
    current_ = &tables_[static_cast<std::size_t>(languageIndex)];
  else
    current_ = system_->Enabled ? system_ : &tables_[LANGUAGE_ENGLISH];
}

bool Languages::SetLanguage(int index, const std::filesystem::path& configFolder, Status* saveStatus) {
  if (index == languageIndex_) return false;
  Select(index, systemLanguage_);
  // The handler runs after the new table is current and before saving; a failed save does not undo
  // the choice, and the call still returns true.
  if (OnLanguageChanged) OnLanguageChanged();
  const Status saved = SaveLanguageIndex(configFolder, index);
  if (saveStatus != nullptr) *saveStatus = saved;
  return true;
}

std::u16string Languages::GetText(int index) const { return TableText(current_, index); }

std::string Languages::LanguageCode(bool forceEnglish) const {
  static constexpr std::string_view CODES[LANGUAGE_COUNT] = {"EN", "ZH-CN", "ZH-TW", "DE", "JA"};
  // CODES is indexed by tag, so a tag outside 0..4 or no current table gives "EN".
  if (forceEnglish || current_ == nullptr || current_->Tag < 0 || current_->Tag >= LANGUAGE_COUNT) return "EN";
  return std::string(CODES[current_->Tag]);
}

const LanguageTable* Languages::FindByCode(std::string_view code) const {
  for (const auto& table : tables_)
    if (table.Code == code) return &table;
  return nullptr;
}

void SetActiveLanguages(const Languages* languages) { g_activeLanguages = languages; }

// Gives empty text while no Languages object is active.
std::u16string GetText(int index) { return g_activeLanguages ? g_activeLanguages->GetText(index) : std::u16string(); }

}  // namespace r36
