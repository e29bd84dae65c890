/*
 * Builds keymaps for one text in which each key types exactly one character, so the text comes out
 * the same whatever the user's layout is. TextKeymaps walks the typed characters and gives each
 * new distinct character the next XKB key code from 9 on. It records, in order, the evdev code of
 * every character. When a piece already holds MAX_KEYMAP_KEYS characters, finishPiece compiles it
 * and starts the next one with Return and Tab again. KeymapSource writes the keycodes, types and
 * symbols sections as text, and CompiledKeymap runs that through libxkbcommon and writes it back
 * out.
 */
#include "platform/wayland/text_keymap.h"

#include <xkbcommon/xkbcommon.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "platform/typed_characters.h"

namespace r36 {
namespace {

// XKB key codes are evdev codes plus 8, so code 9 is evdev key 1.
constexpr std::uint32_t FIRST_XKB_KEY_CODE = 9;
// With 247 keys, the last code is 9 + 247 - 1 = 255.
constexpr std::uint32_t LAST_XKB_KEY_CODE = FIRST_XKB_KEY_CODE + MAX_KEYMAP_KEYS - 1;
constexpr std::uint32_t EVDEV_OFFSET = 8;

using Context = std::unique_ptr<xkb_context, decltype(&xkb_context_unref)>;
using Keymap = std::unique_ptr<xkb_keymap, decltype(&xkb_keymap_unref)>;

// Return and Tab have their own markers among the typed characters and map to the control keysyms;
// any other character takes the keysym libxkbcommon gives its code point.
xkb_keysym_t KeySymOf(char32_t character) {
  if (character == TYPED_RETURN) return XKB_KEY_Return;
  if (character == TYPED_TAB) return XKB_KEY_Tab;
  return xkb_utf32_to_keysym(character);
}

// Key names of four characters at most, as X11's XKB compiler wants them.
std::string KeyName(std::uint32_t xkbCode) {
  char name[8];
  // Code 9 gives <C009> and code 255 gives <C255>: four characters inside the brackets, which fit
  // the 8-byte buffer together with the zero.
  std::snprintf(name, sizeof name, "<C%03u>", static_cast<unsigned>(xkbCode));
  return name;
}

// The source of a keymap whose key codes from 9 on carry the characters, one level each.
std::string KeymapSource(const std::vector<char32_t>& characters) {
  // The declared maximum always covers the full code range, even when a piece uses fewer keys.
  std::string codes = "xkb_keycodes \"r36\" {\n minimum = 8;\n maximum = " + std::to_string(LAST_XKB_KEY_CODE) + ";\n";
  std::string symbols = "xkb_symbols \"r36\" {\n";
  for (std::size_t i = 0; i < characters.size(); ++i) {
    const auto code = static_cast<std::uint32_t>(FIRST_XKB_KEY_CODE + i);
    char sym[64];
    xkb_keysym_get_name(KeySymOf(characters[i]), sym, sizeof sym);
    codes += " " + KeyName(code) + " = " + std::to_string(code) + ";\n";
    // ONE_LEVEL with no modifiers makes each key give its single symbol, whatever modifiers are
    // held.
    symbols += " key " + KeyName(code) + " { type = \"ONE_LEVEL\", symbols[Group1] = [ " + sym + " ] };\n";
  }
  return "xkb_keymap {\n" + codes + "};\n" +
         "xkb_types \"r36\" {\n type \"ONE_LEVEL\" {\n  modifiers = none;\n  level_name[Level1] = \"Any\";\n };\n};\n" +
         "xkb_compatibility \"r36\" {\n};\n" + symbols + "};\n};\n";
}

// Compiling and then writing the keymap back yields the complete form that libxkbcommon produces;
// the returned buffer is released with std::free.
Result<std::string> CompiledKeymap(xkb_context* context, const std::string& source) {
  const Keymap keymap(
      xkb_keymap_new_from_string(context, source.c_str(), XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS),
      xkb_keymap_unref);
  if (!keymap) return Error{"libxkbcommon refused the keymap made for the text"};
  const std::unique_ptr<char, decltype(&std::free)> text(
      xkb_keymap_get_as_string(keymap.get(), XKB_KEYMAP_FORMAT_TEXT_V1), std::free);
  if (!text) return Error{"libxkbcommon could not write the keymap made for the text"};
  return std::string(text.get());
}

}  // namespace

Result<std::vector<TextKeymap>> TextKeymaps(std::u16string_view text) {
  // Without default include paths or environment names, the keymap depends only on the generated
  // source.
  const Context context(xkb_context_new(static_cast<xkb_context_flags>(XKB_CONTEXT_NO_DEFAULT_INCLUDES |
                                                                       XKB_CONTEXT_NO_ENVIRONMENT_NAMES)),
                        xkb_context_unref);
  if (!context) return Error{"libxkbcommon could not start"};
  std::vector<TextKeymap> keymaps;
  std::vector<char32_t> keyCharacters;
  std::vector<std::uint32_t> keys;
  // Compiles the current piece, moves its keys into the result and resets the character list, so
  // the next piece again has Return and Tab at codes 9 and 10.
  const auto finishPiece = [&]() -> Status {
    Result<std::string> compiled = CompiledKeymap(context.get(), KeymapSource(keyCharacters));
    if (!compiled) return Error{compiled.ErrorText()};
    keymaps.push_back({std::move(compiled).Value(), std::move(keys)});
    keys.clear();
    keyCharacters = {TYPED_RETURN, TYPED_TAB};
    return {};
  };
  // Return and Tab come first in every keymap.
  keyCharacters = {TYPED_RETURN, TYPED_TAB};
  for (const char32_t character : TypedCharacters(text)) {
    auto found = std::find(keyCharacters.begin(), keyCharacters.end(), character);
    if (found == keyCharacters.end()) {
      // A repeated character reuses its key. Once 245 distinct characters sit beside Return and
      // Tab, the next new character starts a new keymap.
      if (keyCharacters.size() == MAX_KEYMAP_KEYS) {
        if (Status finished = finishPiece(); !finished) return Error{finished.ErrorText()};
      }
      keyCharacters.push_back(character);
      found = keyCharacters.end() - 1;
    }
    const auto index = static_cast<std::uint32_t>(found - keyCharacters.begin());
    // Example: the first new character lands at index 2, which is XKB code 11 and evdev key 3; Tab
    // is index 1, which is evdev key 2.
    keys.push_back(FIRST_XKB_KEY_CODE + index - EVDEV_OFFSET);
  }
  // A final piece is compiled only if it has keys, so an empty text gives no keymaps.
  if (!keys.empty()) {
    if (Status finished = finishPiece(); !finished) return Error{finished.ErrorText()};
  }
  return keymaps;
}

}  // namespace r36
