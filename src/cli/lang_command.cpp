/*
 * Implements r36ctl lang, which prints single texts from the language tables or lists the
 * languages. RunLangCommand answers a leading help request and dispatches text and list with the
 * subcommand word removed. RunText looks up a text by index, in the table the program would use or
 * in one chosen by code, and leaves out-of-range handling to TableText. RunList walks a newly
 * constructed Languages object and prints each table's code and own name.
 */
#include "cli/lang_command.h"

#include <charconv>
#include <iostream>
#include <string>

#include "base/utf.h"
#include "cli/cli_output.h"
#include "cli/json_writer.h"
#include "text/languages.h"

namespace r36::cli {

namespace {

constexpr std::string_view LANG_HELP =
    "Usage: r36ctl lang <command>\n"
    "\n"
    "Commands:\n"
    "  text N [--lang CODE]  print text N of a language table\n"
    "  list                  list the languages with their codes and names\n";

constexpr std::string_view TEXT_HELP =
    "Usage: r36ctl lang text N [--lang en|zh-cn|zh-tw|ja|de]\n"
    "\n"
    "Prints text N (0-326) of the language table. Without --lang, the table is the one\n"
    "the program shows: the language saved in config_main.ini, else the system language.\n"
    "An index outside the table prints \"[???]\" or \"[N]\", as the program would.\n";

constexpr std::string_view LIST_HELP =
    "Usage: r36ctl lang list\n"
    "\n"
    "Lists the five languages: code, language code, and the language's own name.\n";

// Arguments may come in any order. A help word prints TEXT_HELP as soon as the loop reaches it, so
// it wins only over errors in later arguments.
int RunText(const CliContext& context, std::span<const std::string_view> args) {
  std::string_view number;
  std::string_view code;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (IsHelp(args[i])) {
      std::cout << TEXT_HELP;
      return EXIT_OK;
    }
    if (args[i] == "--lang") {
      if (i + 1 == args.size()) return UsageError("lang text: --lang needs a language code (en, zh-cn, zh-tw, ja, de)");
      code = args[++i];
    } else if (number.empty()) {
      number = args[i];
    } else {
      return UsageError("lang text: unexpected argument '" + std::string(args[i]) + "'");
    }
  }
  if (number.empty()) return UsageError("lang text: missing the text number N");
  int index = 0;
  // from_chars must consume the whole word: '12a' stops at 'a' and is rejected, and a leading '+'
  // is not accepted. Negative numbers parse and are passed on to TableText.
  const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), index);
  if (ec != std::errc() || end != number.data() + number.size())
    return UsageError("lang text: '" + std::string(number) + "' is not a number");

  // Without --lang: the table the program would choose at start.
  const LanguageTable* table = context.Texts->Current();
  if (!code.empty()) {
    // Any of the five tables can be shown here, also the two the program never offers.
    table = context.Texts->FindByCode(code);
    if (table == nullptr)
      return UsageError("lang text: unknown language '" + std::string(code) + "' (en, zh-cn, zh-tw, ja, de)");
  }
  const std::u16string text = TableText(table, index);
  if (context.Json) {
    JsonWriter json;
    json.BeginObject().Key("index").Number(index).Key("language");
    // The null check covers a Current() that gives no table; a table found by code is never null
    // here.
    if (table != nullptr)
      json.String(table->Code);
    else
      json.Null();
    std::cout << json.Key("text").String(text).EndObject().Text() << "\n";
    return EXIT_OK;
  }
  std::cout << Utf16ToUtf8(text) << "\n";
  return EXIT_OK;
}

int RunList(const CliContext& context, std::span<const std::string_view> args) {
  if (!args.empty() && IsHelp(args[0])) {
    std::cout << LIST_HELP;
    return EXIT_OK;
  }
  if (!args.empty()) return UsageError("lang list: unexpected argument '" + std::string(args[0]) + "'");
  Languages languages;
  if (context.Json) {
    JsonWriter json;
    json.BeginObject().Key("languages").BeginArray();
    for (const auto& table : languages.Tables())
      json.BeginObject().Key("code").String(table.Code).Key("name").String(table.Rows[ROW_OWN_NAME]).EndObject();
    std::cout << json.EndArray().EndObject().Text() << "\n";
    return EXIT_OK;
  }
  for (const auto& table : languages.Tables()) {
    std::string code(table.Code);
    // Pads the code to seven columns so the names line up ('en' gains five spaces); a longer code
    // would be cut to seven characters.
    code.resize(7, ' ');
    std::cout << code << Utf16ToUtf8(table.Rows[ROW_OWN_NAME]) << "\n";
  }
  return EXIT_OK;
}

}  // namespace

int RunLangCommand(const CliContext& context, std::span<const std::string_view> args) {
  // Only a leading --help is the group's; "lang text --help" is the subcommand's.
  if (args.empty() || IsHelp(args[0])) return *AnswerHelp(args.first(args.empty() ? 0 : 1), LANG_HELP);
  if (args[0] == "text") return RunText(context, args.subspan(1));
  if (args[0] == "list") return RunList(context, args.subspan(1));
  return UsageError("lang: unknown command '" + std::string(args[0]) + "' (try 'r36ctl lang --help')");
}

}  // namespace r36::cli
