#include "platform/uinput/layout_keys.h"

#include <gtest/gtest.h>
#include <linux/input-event-codes.h>
#include <xkbcommon/xkbcommon.h>

#include <memory>

namespace r36 {
namespace {

constexpr const char* COMPOSE_LOCALE = "en_US.UTF-8";

struct StrokeCase {
  KeyboardLayoutNames Layout;
  char32_t Character;
  std::vector<KeyStroke> Strokes;  // none: the layout lacks the character
};

KeyStroke Plain(std::uint16_t key) { return {key, false, false}; }
KeyStroke Shifted(std::uint16_t key) { return {key, true, false}; }
KeyStroke AltGr(std::uint16_t key) { return {key, false, true}; }
KeyStroke ShiftAltGr(std::uint16_t key) { return {key, true, true}; }

std::string Describe(const std::vector<KeyStroke>& strokes) {
  std::string text;
  for (const KeyStroke& stroke : strokes) {
    text +=
        std::string(stroke.Shift ? "Shift+" : "") + (stroke.AltGr ? "AltGr+" : "") + std::to_string(stroke.Key) + " ";
  }
  return text.empty() ? "(none)" : text;
}

TEST(LayoutKeys, EachCharacterHasTheKeysOfTheLayout) {
  const KeyboardLayoutNames us{"us", "", ""};
  const KeyboardLayoutNames de{"de", "", ""};
  const KeyboardLayoutNames fr{"fr", "", ""};
  const std::vector<StrokeCase> cases = {
      {us, U'a', {Plain(KEY_A)}},
      {us, U'A', {Shifted(KEY_A)}},
      {us, U'@', {Shifted(KEY_2)}},
      {us, U'\r', {Plain(KEY_ENTER)}},
      {us, U'\t', {Plain(KEY_TAB)}},
      {us, U'5', {Plain(KEY_5)}},
      {us, U'€', {}},
      {us, U'ü', {}},
      // German: Y and Z swapped, umlauts and ß keys of their own, AltGr for € and @, dead
      // keys for the accents.
      {de, U'z', {Plain(KEY_Y)}},
      {de, U'G', {Shifted(KEY_G)}},
      {de, U'ü', {Plain(KEY_LEFTBRACE)}},
      {de, U'Ü', {Shifted(KEY_LEFTBRACE)}},
      {de, U'ß', {Plain(KEY_MINUS)}},
      {de, U'€', {AltGr(KEY_E)}},
      {de, U'@', {AltGr(KEY_Q)}},
      {de, U'ẞ', {ShiftAltGr(KEY_S)}},
      {de, U'^', {Plain(KEY_GRAVE), Plain(KEY_SPACE)}},
      {de, U'â', {Plain(KEY_GRAVE), Plain(KEY_A)}},
      {de, U'ф', {}},
      {{"de", "nodeadkeys", ""}, U'^', {Plain(KEY_GRAVE)}},
      // French: AZERTY, digits with Shift, circumflex and diaeresis only as dead keys.
      {fr, U'a', {Plain(KEY_Q)}},
      {fr, U'1', {Shifted(KEY_1)}},
      {fr, U'é', {Plain(KEY_2)}},
      {fr, U'@', {AltGr(KEY_0)}},
      {fr, U'€', {AltGr(KEY_E)}},
      {fr, U'ê', {Plain(KEY_LEFTBRACE), Plain(KEY_E)}},
      {fr, U'Ê', {Plain(KEY_LEFTBRACE), Shifted(KEY_E)}},
      {fr, U'ü', {Shifted(KEY_LEFTBRACE), Plain(KEY_U)}},
      {fr, U'ф', {}},
  };
  for (const StrokeCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Layout.Layout << "(" << c.Layout.Variant << ") U+" << std::hex
                                    << static_cast<unsigned>(c.Character));
    Result<LayoutKeys> keys = LayoutKeys::FromNames(c.Layout, COMPOSE_LOCALE);
    ASSERT_TRUE(keys.Ok()) << keys.ErrorText();
    EXPECT_EQ(Describe(keys.Value().StrokesFor(c.Character)), Describe(c.Strokes));
  }
}

TEST(LayoutKeys, ModifierKeysAreThoseOfTheLayout) {
  Result<LayoutKeys> de = LayoutKeys::FromNames({"de", "", ""}, COMPOSE_LOCALE);
  Result<LayoutKeys> us = LayoutKeys::FromNames({"us", "", ""}, COMPOSE_LOCALE);
  // Caps Lock as AltGr: the option reaches the keymap.
  Result<LayoutKeys> capsAltGr = LayoutKeys::FromNames({"us", "", "lv3:caps_switch"}, COMPOSE_LOCALE);
  ASSERT_TRUE(de.Ok() && us.Ok() && capsAltGr.Ok());
  EXPECT_EQ(de.Value().ShiftKey(), KEY_LEFTSHIFT);
  EXPECT_EQ(de.Value().AltGrKey(), KEY_RIGHTALT);
  // us: Right Alt is an Alt key of its own.
  EXPECT_NE(us.Value().AltGrKey(), KEY_RIGHTALT);
  EXPECT_EQ(capsAltGr.Value().AltGrKey(), KEY_CAPSLOCK);
}

// What a Wayland compositor hands out: the keymap as text, here German.
TEST(LayoutKeys, KeymapTextOfTheCompositor) {
  const std::unique_ptr<xkb_context, decltype(&xkb_context_unref)> context(
      xkb_context_new(XKB_CONTEXT_NO_ENVIRONMENT_NAMES), xkb_context_unref);
  const xkb_rule_names names{nullptr, nullptr, "de", "", ""};
  const std::unique_ptr<xkb_keymap, decltype(&xkb_keymap_unref)> keymap(
      xkb_keymap_new_from_names(context.get(), &names, XKB_KEYMAP_COMPILE_NO_FLAGS), xkb_keymap_unref);
  ASSERT_TRUE(keymap);
  const std::unique_ptr<char, decltype(&std::free)> text(
      xkb_keymap_get_as_string(keymap.get(), XKB_KEYMAP_FORMAT_TEXT_V1), std::free);

  Result<LayoutKeys> keys = LayoutKeys::FromKeymap(text.get(), COMPOSE_LOCALE);
  ASSERT_TRUE(keys.Ok()) << keys.ErrorText();
  EXPECT_EQ(keys.Value().Name(), "German");
  EXPECT_EQ(keys.Value().StrokesFor(U'€'), std::vector<KeyStroke>{AltGr(KEY_E)});
  EXPECT_EQ(keys.Value().StrokesFor(U'z'), std::vector<KeyStroke>{Plain(KEY_Y)});
}

TEST(LayoutKeys, UnknownLayoutOrBrokenKeymapIsAnError) {
  Result<LayoutKeys> unknown = LayoutKeys::FromNames({"no-such-layout", "", ""}, COMPOSE_LOCALE);
  ASSERT_FALSE(unknown.Ok());
  EXPECT_NE(unknown.ErrorText().find("no-such-layout"), std::string::npos);
  EXPECT_FALSE(LayoutKeys::FromKeymap("xkb_keymap { broken", COMPOSE_LOCALE).Ok());
}

// Without a compose table dead keys compose nothing: such characters are not typable.
TEST(LayoutKeys, WithoutComposeTableDeadKeyCharactersAreMissing) {
  Result<LayoutKeys> fr = LayoutKeys::FromNames({"fr", "", ""}, "xx_NO.NOWHERE");
  ASSERT_TRUE(fr.Ok());
  EXPECT_TRUE(fr.Value().StrokesFor(U'ê').empty());
  EXPECT_EQ(fr.Value().StrokesFor(U'é'), std::vector<KeyStroke>{Plain(KEY_2)});
}

}  // namespace
}  // namespace r36
