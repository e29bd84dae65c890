#include "platform/wayland/text_keymap.h"

#include <gtest/gtest.h>
#include <xkbcommon/xkbcommon.h>

#include <memory>
#include <string>

#include "base/utf.h"
#include "platform/typed_text_cases.h"

namespace r36 {
namespace {

constexpr std::uint32_t EVDEV_OFFSET = 8;

// What a program that is given the keymap receives from its keys: the UTF-8 text of each
// key press, in order.
std::string Received(const TextKeymap& keymap) {
  const std::unique_ptr<xkb_context, decltype(&xkb_context_unref)> context(xkb_context_new(XKB_CONTEXT_NO_FLAGS),
                                                                           xkb_context_unref);
  const std::unique_ptr<xkb_keymap, decltype(&xkb_keymap_unref)> compiled(
      xkb_keymap_new_from_string(context.get(), keymap.Text.c_str(), XKB_KEYMAP_FORMAT_TEXT_V1,
                                 XKB_KEYMAP_COMPILE_NO_FLAGS),
      xkb_keymap_unref);
  if (!compiled) return "(keymap refused)";
  const std::unique_ptr<xkb_state, decltype(&xkb_state_unref)> state(xkb_state_new(compiled.get()), xkb_state_unref);
  std::string text;
  for (const std::uint32_t key : keymap.Keys) {
    char utf8[16];
    xkb_state_update_key(state.get(), key + EVDEV_OFFSET, XKB_KEY_DOWN);
    xkb_state_key_get_utf8(state.get(), key + EVDEV_OFFSET, utf8, sizeof utf8);
    xkb_state_update_key(state.get(), key + EVDEV_OFFSET, XKB_KEY_UP);
    text += utf8;
  }
  return text;
}

std::string ReceivedAll(std::u16string_view text) {
  Result<std::vector<TextKeymap>> keymaps = TextKeymaps(text);
  if (!keymaps) return "(failed: " + keymaps.ErrorText() + ")";
  std::string received;
  for (const TextKeymap& keymap : keymaps.Value()) received += Received(keymap);
  return received;
}

TEST(TextKeymaps, TheKeysTypeExactlyTheText) {
  for (const TypedTextCase& c : TypedTextCases()) {
    SCOPED_TRACE(testing::Message() << "text " << testing::PrintToString(c.Received));
    EXPECT_EQ(ReceivedAll(c.Text), c.Received);
  }
}

// More distinct characters than key codes that X11 programs take: the text goes out in
// pieces, each keymap within the codes up to 255.
TEST(TextKeymaps, ManyDistinctCharactersArePiecesWithinX11KeyCodes) {
  std::u16string characters;
  for (char16_t c = u'\u4E00'; c < u'\u4E00' + 520; ++c) characters += c;
  const std::u16string text = characters + u"\u4E00\n";
  const std::string expected = Utf16ToUtf8(characters) + "\u4E00\r";

  Result<std::vector<TextKeymap>> keymaps = TextKeymaps(text);
  ASSERT_TRUE(keymaps.Ok()) << keymaps.ErrorText();
  EXPECT_EQ(keymaps.Value().size(), 3u);
  for (const TextKeymap& keymap : keymaps.Value()) {
    for (const std::uint32_t key : keymap.Keys) EXPECT_LE(key + EVDEV_OFFSET, 255u);
  }
  EXPECT_EQ(ReceivedAll(text), expected);
}

TEST(TextKeymaps, NothingToTypeNeedsNoKeymap) {
  Result<std::vector<TextKeymap>> keymaps = TextKeymaps(u"\x01\x02");
  ASSERT_TRUE(keymaps.Ok()) << keymaps.ErrorText();
  EXPECT_TRUE(keymaps.Value().empty());
}

}  // namespace
}  // namespace r36
