/*
 * Builds a table from characters to keystrokes for an XKB layout with libxkbcommon. FromNames or
 * FromKeymap compiles the keymap, then Builder reads it in two passes. ReadKeys presses Shift and
 * AltGr in a fresh state for each level and records the first stroke that gives each character,
 * setting dead keys aside. ReadCompositions then feeds every dead key and base keysym through the
 * locale's compose table, to find characters no single stroke gives. StrokesFor looks in the
 * direct table first, then in the composed one.
 */
#include "platform/uinput/layout_keys.h"

#include <linux/input-event-codes.h>
#include <xkbcommon/xkbcommon-compose.h>
#include <xkbcommon/xkbcommon.h>

#include <cstdlib>
#include <memory>

namespace r36 {
namespace {

// XKB keycodes are evdev codes plus 8, so KEY_A (30) is XKB keycode 38.
constexpr std::uint32_t EVDEV_OFFSET = 8;

using Context = std::unique_ptr<xkb_context, decltype(&xkb_context_unref)>;
using Keymap = std::unique_ptr<xkb_keymap, decltype(&xkb_keymap_unref)>;
using State = std::unique_ptr<xkb_state, decltype(&xkb_state_unref)>;
using ComposeTable = std::unique_ptr<xkb_compose_table, decltype(&xkb_compose_table_unref)>;
using ComposeState = std::unique_ptr<xkb_compose_state, decltype(&xkb_compose_state_unref)>;

// Names from the caller only: XKB_DEFAULT_LAYOUT and the like must not change the layout.
Context NewContext() { return Context(xkb_context_new(XKB_CONTEXT_NO_ENVIRONMENT_NAMES), xkb_context_unref); }

// An empty locale falls back to the first non-empty one of LC_ALL, LC_CTYPE and LANG, then to "C".
std::string ComposeLocale(const std::string& given) {
  if (!given.empty()) return given;
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') return value;
  }
  return "C";
}

bool IsDeadKey(xkb_keysym_t sym) { return sym >= XKB_KEY_dead_grave && sym <= XKB_KEY_dead_greek; }

// What a key gives on its own, without modifiers, in the first group.
xkb_keysym_t PlainSym(xkb_keymap* keymap, std::uint16_t key) {
  const xkb_keysym_t* syms = nullptr;
  const int count = xkb_keymap_key_get_syms_by_level(keymap, key + EVDEV_OFFSET, 0, 0, &syms);
  // Only level 0 of group 0 is read; a key with no keysym or with several there counts as
  // NoSymbol.
  return count == 1 ? syms[0] : XKB_KEY_NoSymbol;
}

// The key that gives one of the keysyms, the preferred key first.
std::uint16_t FindKey(xkb_keymap* keymap, std::uint16_t preferred, xkb_keysym_t sym, xkb_keysym_t otherSym) {
  const auto gives = [&](std::uint16_t key) {
    const xkb_keysym_t plain = PlainSym(keymap, key);
    return plain == sym || plain == otherSym;
  };
  // The preferred key is tried first, so it wins whenever several keys give the keysym.
  if (gives(preferred)) return preferred;
  for (const std::uint16_t key : TypingKeys()) {
    if (gives(key)) return key;
  }
  // Zero means the layout has no such key; ReadKeys then skips each level that needs it.
  return 0;
}

}  // namespace

std::vector<std::uint16_t> TypingKeys() {
  std::vector<std::uint16_t> keys;
  for (std::uint16_t key = KEY_ESC; key <= KEY_RIGHTALT; ++key) keys.push_back(key);
  for (std::uint16_t key = KEY_KPEQUAL; key <= KEY_YEN; ++key) {
    if (key != KEY_PAUSE && key != KEY_SCALE) keys.push_back(key);
  }
  return keys;
}

// Reads the keymap once: which character each key gives with each modifier, then which
// characters a dead key and another key compose.
struct LayoutKeys::Builder {
  struct Typed {
    KeyStroke Stroke;
    xkb_keysym_t Sym;
  };

  xkb_keymap* Keymap;
  LayoutKeys Keys;
  std::vector<Typed> Bases;
  std::vector<Typed> DeadKeys;

  static LayoutKeys Build(xkb_context* context, xkb_keymap* keymap, const std::string& composeLocale,
                          std::string name) {
    // The keymap is borrowed from the caller, which keeps it alive until Build returns.
    Builder builder{keymap, {}, {}, {}};
    builder.ReadKeys();
    builder.ReadCompositions(context, ComposeLocale(composeLocale));
    builder.Keys.name_ = std::move(name);
    return std::move(builder.Keys);
  }

  void ReadKeys() {
    Keys.shiftKey_ = FindKey(Keymap, KEY_LEFTSHIFT, XKB_KEY_Shift_L, XKB_KEY_Shift_R);
    Keys.altGrKey_ = FindKey(Keymap, KEY_RIGHTALT, XKB_KEY_ISO_Level3_Shift, XKB_KEY_ISO_Level3_Shift);
    // Fewer modifiers first, so that a character on several levels is typed the simplest way.
    for (const bool altGr : {false, true}) {
      for (const bool shift : {false, true}) {
        if ((shift && Keys.shiftKey_ == 0) || (altGr && Keys.altGrKey_ == 0)) continue;
        ReadLevel(shift, altGr);
      }
    }
  }

  void ReadLevel(bool shift, bool altGr) {
    // Each level gets a fresh state holding only the modifiers pressed here; they are pressed as
    // keys, so the keymap decides which level they select.
    const State state(xkb_state_new(Keymap), xkb_state_unref);
    if (shift) xkb_state_update_key(state.get(), Keys.shiftKey_ + EVDEV_OFFSET, XKB_KEY_DOWN);
    if (altGr) xkb_state_update_key(state.get(), Keys.altGrKey_ + EVDEV_OFFSET, XKB_KEY_DOWN);
    for (const std::uint16_t key : TypingKeys()) {
      const xkb_keysym_t sym = xkb_state_key_get_one_sym(state.get(), key + EVDEV_OFFSET);
      const KeyStroke stroke{key, shift, altGr};
      // Dead keys give no character themselves and are kept only as first strokes for
      // ReadCompositions.
      if (IsDeadKey(sym)) {
        DeadKeys.push_back({stroke, sym});
        continue;
      }
      const char32_t character = xkb_keysym_to_utf32(sym);
      // A character already typed by an earlier stroke keeps that stroke, and this key is not kept
      // as a compose base either, so each character has one base stroke. Keysyms with no UTF-32
      // form give 0 and are skipped.
      if (character == 0 || !Keys.direct_.emplace(character, stroke).second) continue;
      Bases.push_back({stroke, sym});
    }
  }

  // Each dead key before each key that types a character, through the compose table.
  void ReadCompositions(xkb_context* context, const std::string& locale) {
    // With no dead keys the compose table is never loaded and composed_ stays empty.
    if (DeadKeys.empty()) return;
    const ComposeTable table(xkb_compose_table_new_from_locale(context, locale.c_str(), XKB_COMPOSE_COMPILE_NO_FLAGS),
                             xkb_compose_table_unref);
    // A locale without a compose table leaves only the direct strokes, and building still
    // succeeds.
    if (!table) return;
    const ComposeState state(xkb_compose_state_new(table.get(), XKB_COMPOSE_STATE_NO_FLAGS), xkb_compose_state_unref);
    for (const Typed& dead : DeadKeys) {
      for (const Typed& base : Bases) {
        // The state is reset for each pair so that a sequence left unfinished by the previous pair
        // does not carry over.
        xkb_compose_state_reset(state.get());
        xkb_compose_state_feed(state.get(), dead.Sym);
        xkb_compose_state_feed(state.get(), base.Sym);
        if (xkb_compose_state_get_status(state.get()) != XKB_COMPOSE_COMPOSED) continue;
        const char32_t character = xkb_keysym_to_utf32(xkb_compose_state_get_one_sym(state.get()));
        // Characters a single stroke types are skipped, and emplace keeps the first pair found, in
        // the order of DeadKeys and then Bases.
        if (character == 0 || Keys.direct_.count(character) != 0) continue;
        Keys.composed_.emplace(character, std::vector<KeyStroke>{dead.Stroke, base.Stroke});
      }
    }
  }
};

Result<LayoutKeys> LayoutKeys::FromNames(const KeyboardLayoutNames& names, const std::string& composeLocale) {
  const Context context = NewContext();
  if (!context) return Error{"libxkbcommon could not start"};
  // Rules and model are left null, so libxkbcommon uses its defaults for them.
  const xkb_rule_names rmlvo{nullptr, nullptr, names.Layout.c_str(), names.Variant.c_str(), names.Options.c_str()};
  const Keymap keymap(xkb_keymap_new_from_names(context.get(), &rmlvo, XKB_KEYMAP_COMPILE_NO_FLAGS), xkb_keymap_unref);
  // Layout "fr" with variant "bepo" is named "fr(bepo)"; with no variant the name is just "fr".
  std::string name = names.Layout + (names.Variant.empty() ? "" : "(" + names.Variant + ")");
  if (!keymap) return Error{"XKB does not know the keyboard layout " + name};
  return Builder::Build(context.get(), keymap.get(), composeLocale, std::move(name));
}

Result<LayoutKeys> LayoutKeys::FromKeymap(const std::string& keymapText, const std::string& composeLocale) {
  const Context context = NewContext();
  if (!context) return Error{"libxkbcommon could not start"};
  const Keymap keymap(xkb_keymap_new_from_string(context.get(), keymapText.c_str(), XKB_KEYMAP_FORMAT_TEXT_V1,
                                                 XKB_KEYMAP_COMPILE_NO_FLAGS),
                      xkb_keymap_unref);
  if (!keymap) return Error{"libxkbcommon refused the compositor's keymap"};
  // The name of group 0; a keymap without one is called "the compositor's keymap".
  const char* layoutName = xkb_keymap_layout_get_name(keymap.get(), 0);
  return Builder::Build(context.get(), keymap.get(), composeLocale,
                        layoutName != nullptr ? layoutName : "the compositor's keymap");
}

std::vector<KeyStroke> LayoutKeys::StrokesFor(char32_t character) const {
  // A direct stroke wins, though the builder never stores a character in both tables.
  if (const auto found = direct_.find(character); found != direct_.end()) return {found->second};
  if (const auto found = composed_.find(character); found != composed_.end()) return found->second;
  return {};
}

}  // namespace r36
