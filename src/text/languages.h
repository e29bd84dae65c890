#pragma once
// The five built-in language tables, the choice among them and the text lookup that every
// visible text goes through.

#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "base/result.h"
#include "text/language_table.h"
#include "text/system_language.h"

namespace r36 {

// Table tags: 0..2 are the entries of the language menu, in menu order.
inline constexpr int LANGUAGE_ENGLISH = 0;
inline constexpr int LANGUAGE_CHINESE_SIMPLIFIED = 1;
inline constexpr int LANGUAGE_CHINESE_TRADITIONAL = 2;
inline constexpr int LANGUAGE_GERMAN = 3;
inline constexpr int LANGUAGE_JAPANESE = 4;
inline constexpr int LANGUAGE_MENU_COUNT = 3;
inline constexpr int LANGUAGE_COUNT = 5;
// LanguageIndex value that follows the system language.
inline constexpr int LANGUAGE_FOLLOW_SYSTEM = -1;

class Languages {
 public:
  // Loads the built-in tables, all disabled, with no current table.
  Languages();

  // Enables the tables of the language menu (English, Simplified and Traditional Chinese).
  void SetUp();

  // The selection rule: the system table from the system language, then the current table
  // from languageIndex (0, 1, 2; any other value follows the system table when it is
  // enabled, else English).
  void Select(int languageIndex, SystemLanguageId systemLanguage);

  // Applies a new choice from the language menu; nothing when it is the current choice.
  // Otherwise selects again, calls the change handler and writes the choice to
  // "config_main.ini" in configFolder. Returns whether the choice changed.
  bool SetLanguage(int index, const std::filesystem::path& configFolder, Status* saveStatus = nullptr);
  // Applies fonts and captions after a change (set by the main window).
  std::function<void()> OnLanguageChanged;

  std::u16string GetText(int index) const;
  // "EN" when forceEnglish; else the code of the current table ("EN", "ZH-CN", "ZH-TW",
  // "DE", "JA"), "EN" when there is none.
  std::string LanguageCode(bool forceEnglish) const;

  int LanguageIndex() const { return languageIndex_; }
  const LanguageTable* Current() const { return current_; }
  const LanguageTable* SystemTable() const { return system_; }
  const std::array<LanguageTable, LANGUAGE_COUNT>& Tables() const { return tables_; }
  const LanguageTable* FindByCode(std::string_view code) const;

 private:
  std::array<LanguageTable, LANGUAGE_COUNT> tables_;
  const LanguageTable* current_ = nullptr;
  const LanguageTable* system_ = nullptr;
  int languageIndex_ = LANGUAGE_FOLLOW_SYSTEM;
  SystemLanguageId systemLanguage_;
};

// The tables compiled into the program, indexed by tag. Checked by the tests; a damaged
// resource aborts at start with a message naming the table and line.
std::array<LanguageTable, LANGUAGE_COUNT> LoadBuiltInLanguageTables();

// Every visible text goes through GetText; it reads the Languages object that the
// program made active (empty text while none is).
void SetActiveLanguages(const Languages* languages);
std::u16string GetText(int index);

}  // namespace r36
