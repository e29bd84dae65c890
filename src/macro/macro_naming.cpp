/*
 * Builds generated macro names and finds the first name of a series that no stored macro uses, by
 * trying the numbers in increasing order. Suffixed names are cut so that the whole fits the
 * record's name limit.
 */
#include "macro/macro_naming.h"

#include <algorithm>
#include <string>

#include "base/fixed_text.h"
#include "device/key_assignment_record.h"
#include "macro/macro_store.h"

namespace r36 {

namespace {

// Pads with zeros on the left up to minDigits and keeps longer numbers whole. Decimal(7, 5) gives
// "00007", and Decimal(123456, 5) gives "123456".
std::u16string Decimal(int n, std::size_t minDigits) {
  const std::string digits = std::to_string(n);
  std::u16string text(minDigits > digits.size() ? minDigits - digits.size() : 0, u'0');
  text.append(digits.begin(), digits.end());
  return text;
}

}  // namespace

std::u16string NumberedName(const NameSeries& series, int n) {
  std::u16string name(series.Prefix);
  name += Decimal(n, 5);
  name += series.Suffix;
  return name;
}

int FirstFreeNumber(const MacroStore& store, const NameSeries& series, int from) {
  // The search starts at whichever is larger, `from` or the series' first number. It stops after
  // Last with -1.
  for (int n = std::max(from, series.First); n <= series.Last; ++n)
    if (!store.NameInUse(NumberedName(series, n))) return n;
  return -1;
}

std::u16string FirstFreeName(const MacroStore& store, const NameSeries& series) {
  const int n = FirstFreeNumber(store, series, series.First);
  return n < 0 ? std::u16string() : NumberedName(series, n);
}

std::u16string SuffixedName(std::u16string_view name, int n) {
  const std::u16string suffix = u"#" + Decimal(n, 1);
  // The name gets the limit minus the suffix length. For n = 12, "#12" leaves 15 - 3 = 12
  // characters of the name.
  const std::size_t room = KEY_NAME_MAX_CHARS > suffix.size() ? KEY_NAME_MAX_CHARS - suffix.size() : 0;
  std::u16string result(CutToFixedText(name, room));
  result += suffix;
  return result;
}

}  // namespace r36
