/*
 * Parses language table resources into UTF-16 rows and looks rows up by index. ParseLanguageTable
 * reads one line at a time and checks each index against the number of rows so far. It resolves
 * escapes with Unescape and then converts from UTF-8. Any problem returns an Error naming the
 * table and the line, counted from 1.
 */
#include "text/language_table.h"

#include <charconv>

#include "base/utf.h"

namespace r36 {

namespace {

Error LineError(std::string_view name, int line, const std::string& what) {
  return Error{std::string(name) + " line " + std::to_string(line) + ": " + what};
}

// Resolves the escapes of a row text; false on an unknown escape.
bool Unescape(std::string_view text, std::string& out) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      out += text[i];
      continue;
    }
    // A backslash at the very end of the text has nothing to escape and counts as unknown.
    if (++i == text.size()) return false;
    if (text[i] == 'n')
      out += '\n';
    else if (text[i] == '\\')
      out += '\\';
    else
      return false;
  }
  return true;
}

}  // namespace

std::u16string TableText(const LanguageTable* table, int index) {
  if (table == nullptr) return {};
  if (index < 0) return u"[???]";
  // An index past the rows shows itself: index 400 gives "[400]".
  if (static_cast<std::size_t>(index) >= table->Rows.size()) return Utf8ToUtf16("[" + std::to_string(index) + "]");
  return table->Rows[static_cast<std::size_t>(index)];
}

Result<std::vector<std::u16string>> ParseLanguageTable(std::string_view resource, std::string_view name) {
  std::vector<std::u16string> rows;
  int line = 0;
  while (!resource.empty()) {
    ++line;
    const std::size_t end = resource.find('\n');
    // Every line needs its '\n', the last one included, so a resource not ending in a line break
    // fails.
    if (end == std::string_view::npos) return LineError(name, line, "the last line has no line end");
    const std::string_view text = resource.substr(0, end);
    resource.remove_prefix(end + 1);

    const std::size_t tab = text.find('\t');
    int index = -1;
    // Without a tab the parse range is empty and from_chars fails. The digits must also end
    // exactly at the tab, so "12x\tText" and " 12\tText" are rejected.
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + (tab == text.npos ? 0 : tab), index);
    if (tab == text.npos || ec != std::errc() || ptr != text.data() + tab)
      return LineError(name, line, "expected \"<index><TAB><text>\"");
    // Indices must run 0, 1, 2, … with no gap or repeat; a negative index such as -1 fails here as
    // well.
    if (index != static_cast<int>(rows.size()))
      return LineError(name, line,
                       "expected index " + std::to_string(rows.size()) + ", found " + std::to_string(index));
    // Checked before the row is stored, so no more than 327 rows are ever kept.
    if (index >= LANGUAGE_ROW_COUNT) return LineError(name, line, "more than 327 rows");
    std::string row;
    if (!Unescape(text.substr(tab + 1), row)) return LineError(name, line, "unknown escape sequence");
    rows.push_back(Utf8ToUtf16(row));
  }
  // A table that stops early fails here, including an empty resource with 0 rows.
  if (rows.size() != LANGUAGE_ROW_COUNT)
    return Error{std::string(name) + ": " + std::to_string(rows.size()) + " rows, expected 327"};
  return rows;
}

}  // namespace r36
