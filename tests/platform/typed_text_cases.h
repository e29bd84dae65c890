#pragma once
// Texts and what the focused window must receive of them, as UTF-8: what every typer is
// held to, whatever the desktop.

#include <string>
#include <vector>

namespace r36 {

struct TypedTextCase {
  std::u16string Text;
  std::string Received;
};

inline const std::vector<TypedTextCase>& TypedTextCases() {
  static const std::vector<TypedTextCase> cases = {
      {u"Hello, World! 1234567890 (x+y)*z=?~`|\\\"'<>[]{}_-#$%^&@;:/.",
       "Hello, World! 1234567890 (x+y)*z=?~`|\\\"'<>[]{}_-#$%^&@;:/."},
      {u"äöüßÄÖÜ", "äöüßÄÖÜ"},
      {u"Grüße €5", "Grüße €5"},
      // Not on a US layout, one outside the BMP as a surrogate pair; the repeated sign
      // reuses its key.
      {u"€字✓фы\U0001F600€", "€字✓фы\U0001F600€"},
      {u"a\nb\r\nc\rd\te", "a\rb\rc\rd\te"},
      {std::u16string(u"ab\0cd", 5), "ab"},
      {u"x\xD800y\xDC00", "x\uFFFDy\uFFFD"},
      {u"\x01\x1B\x7F\x85", ""},
  };
  return cases;
}

}  // namespace r36
