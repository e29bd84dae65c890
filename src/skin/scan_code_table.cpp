/*
 * Builds one fixed table of key names and usage codes, indexed by scan code, at compile time and
 * hands it out by reference. BuildScanCodeTable starts from value-initialized rows and fills only
 * the scan codes that have keys. Within a row, the designated initializers set the named variants
 * and leave the others with an empty name and usage 0. Consumer marks a usage as a Consumer-page
 * code before it is stored in an ExtendedInjected variant.
 */
#include "skin/scan_code_table.h"

#include "skin/key_names.h"

namespace r36 {

namespace {

// ORs the Consumer flag into the usage, so the code itself must fit in the low 15 bits; the
// largest here, 0x22A, does. With the header's bit-15 flag, Consumer(u"Mute", 0x0E2) stores
// 0x80E2.
constexpr ScanCodeEntry Consumer(std::u16string_view name, std::uint16_t usage) {
  return {name, static_cast<std::uint16_t>(usage | CONSUMER_USAGE_FLAG)};
}

// Every index assigned below is under SCAN_CODE_COUNT; the highest is 0x7D.
constexpr std::array<ScanCodeRow, SCAN_CODE_COUNT> BuildScanCodeTable() {
  // Value-initialized, so the scan codes never assigned below (0x00, 0x54, 0x55, 0x59, 0x5A,
  // 0x5E–0x63, 0x6F, 0x74, 0x75, 0x77, 0x78, 0x7A, 0x7C, 0x7E, 0x7F) keep three empty variants.
  std::array<ScanCodeRow, SCAN_CODE_COUNT> table{};
  table[0x01] = {.Plain = {u"Esc", 0x29}};
  table[0x02] = {.Plain = {u"1", 0x1E}};
  table[0x03] = {.Plain = {u"2", 0x1F}};
  table[0x04] = {.Plain = {u"3", 0x20}};
  table[0x05] = {.Plain = {u"4", 0x21}};
  table[0x06] = {.Plain = {u"5", 0x22}};
  table[0x07] = {.Plain = {u"6", 0x23}};
  table[0x08] = {.Plain = {u"7", 0x24}};
  table[0x09] = {.Plain = {u"8", 0x25}};
  table[0x0A] = {.Plain = {u"9", 0x26}};
  table[0x0B] = {.Plain = {u"0", 0x27}};
  table[0x0C] = {.Plain = {u"-_", 0x2D}};
  table[0x0D] = {.Plain = {u"=+", 0x2E}};
  table[0x0E] = {.Plain = {u"Backspace", 0x2A}};
  table[0x0F] = {.Plain = {u"TAB", 0x2B}};
  // Rows with an ExtendedInjected variant give one name to the plain code and another to the
  // injected E0 code. Their Extended variant stays empty, so a non-injected E0 code for these keys
  // has no name or usage.
  table[0x10] = {.Plain = {u"Q", 0x14}, .ExtendedInjected = Consumer(u"Prev Track", 0x0B6)};
  table[0x11] = {.Plain = {u"W", 0x1A}};
  table[0x12] = {.Plain = {u"E", 0x08}};
  table[0x13] = {.Plain = {u"R", 0x15}};
  table[0x14] = {.Plain = {u"T", 0x17}};
  table[0x15] = {.Plain = {u"Y", 0x1C}};
  table[0x16] = {.Plain = {u"U", 0x18}};
  table[0x17] = {.Plain = {u"I", 0x0C}};
  table[0x18] = {.Plain = {u"O", 0x12}};
  table[0x19] = {.Plain = {u"P", 0x13}, .ExtendedInjected = Consumer(u"Next Track", 0x0B5)};
  table[0x1A] = {.Plain = {u"[{", 0x2F}};
  table[0x1B] = {.Plain = {u"]}", 0x30}};
  table[0x1C] = {.Plain = {u"Enter", 0x28}, .Extended = {u"NPAD Enter", 0x58}};
  table[0x1D] = {.Plain = {u"L-CTRL", 0xE0}, .Extended = {u"R-CTRL", 0xE4}};
  table[0x1E] = {.Plain = {u"A", 0x04}};
  table[0x1F] = {.Plain = {u"S", 0x16}};
  table[0x20] = {.Plain = {u"D", 0x07}, .ExtendedInjected = Consumer(u"Mute", 0x0E2)};
  table[0x21] = {.Plain = {u"F", 0x09}, .ExtendedInjected = Consumer(u"Calculator", 0x192)};
  table[0x22] = {.Plain = {u"G", 0x0A}, .ExtendedInjected = Consumer(u"Play/Pause", 0x0CD)};
  table[0x23] = {.Plain = {u"H", 0x0B}};
  table[0x24] = {.Plain = {u"J", 0x0D}, .ExtendedInjected = Consumer(u"Stop", 0x0B7)};
  table[0x25] = {.Plain = {u"K", 0x0E}};
  table[0x26] = {.Plain = {u"L", 0x0F}};
  table[0x27] = {.Plain = {u";:", 0x33}};
  table[0x28] = {.Plain = {u"'\"", 0x34}};
  table[0x29] = {.Plain = {u"`~", 0x35}};
  table[0x2A] = {.Plain = {u"L-SHIFT", 0xE1}};
  table[0x2B] = {.Plain = {u"\\|", 0x31}};
  table[0x2C] = {.Plain = {u"Z", 0x1D}};
  table[0x2D] = {.Plain = {u"X", 0x1B}};
  table[0x2E] = {.Plain = {u"C", 0x06}, .ExtendedInjected = Consumer(u"Volume-", 0x0EA)};
  table[0x2F] = {.Plain = {u"V", 0x19}};
  table[0x30] = {.Plain = {u"B", 0x05}, .ExtendedInjected = Consumer(u"Volume+", 0x0E9)};
  table[0x31] = {.Plain = {u"N", 0x11}};
  table[0x32] = {.Plain = {u"M", 0x10}, .ExtendedInjected = Consumer(u"WWW Home", 0x223)};
  table[0x33] = {.Plain = {u",<", 0x36}};
  table[0x34] = {.Plain = {u".>", 0x37}};
  table[0x35] = {.Plain = {u"/?", 0x38}, .Extended = {u"NPAD /", 0x54}};
  // Only the E0 variant is filled, so the plain 0x36 code has no name or usage; L-SHIFT at 0x2A is
  // the reverse and has only a plain one.
  table[0x36] = {.Extended = {u"R-SHIFT", 0xE5}};
  // The plain and E0 variants of one scan code can name unrelated keys, as here and at 0x45, so
  // the variant must be chosen before the name means anything.
  table[0x37] = {.Plain = {u"NPAD *", 0x55}, .Extended = {u"PrintScreen", 0x46}};
  table[0x38] = {.Plain = {u"L-ALT", 0xE2}, .Extended = {u"R-ALT", 0xE6}};
  table[0x39] = {.Plain = {u"Spacebar", 0x2C}};
  table[0x3A] = {.Plain = {u"CapsLock", 0x39}};
  table[0x3B] = {.Plain = {u"F1", 0x3A}};
  table[0x3C] = {.Plain = {u"F2", 0x3B}};
  table[0x3D] = {.Plain = {u"F3", 0x3C}};
  table[0x3E] = {.Plain = {u"F4", 0x3D}};
  table[0x3F] = {.Plain = {u"F5", 0x3E}};
  table[0x40] = {.Plain = {u"F6", 0x3F}};
  table[0x41] = {.Plain = {u"F7", 0x40}};
  table[0x42] = {.Plain = {u"F8", 0x41}};
  table[0x43] = {.Plain = {u"F9", 0x42}};
  table[0x44] = {.Plain = {u"F10", 0x43}};
  table[0x45] = {.Plain = {u"Pause", 0x48}, .Extended = {u"NumLock", 0x53}};
  table[0x46] = {.Plain = {u"ScrollLock", 0x47}};
  table[0x47] = {.Plain = {u"NPAD 7", 0x5F}, .Extended = {u"Home", 0x4A}};
  table[0x48] = {.Plain = {u"NPAD 8", 0x60}, .Extended = {u"Up", 0x52}};
  table[0x49] = {.Plain = {u"NPAD 9", 0x61}, .Extended = {u"PageUp", 0x4B}};
  table[0x4A] = {.Plain = {u"NPAD -", 0x56}};
  table[0x4B] = {.Plain = {u"NPAD 4", 0x5C}, .Extended = {u"Left", 0x50}};
  table[0x4C] = {.Plain = {u"NPAD 5", 0x5D}};
  table[0x4D] = {.Plain = {u"NPAD 6", 0x5E}, .Extended = {u"Right", 0x4F}};
  table[0x4E] = {.Plain = {u"NPAD +", 0x57}};
  table[0x4F] = {.Plain = {u"NPAD 1", 0x59}, .Extended = {u"End", 0x4D}};
  table[0x50] = {.Plain = {u"NPAD 2", 0x5A}, .Extended = {u"Down", 0x51}};
  table[0x51] = {.Plain = {u"NPAD 3", 0x5B}, .Extended = {u"PageDown", 0x4E}};
  table[0x52] = {.Plain = {u"NPAD 0", 0x62}, .Extended = {u"Insert", 0x49}};
  table[0x53] = {.Plain = {u"NPAD .", 0x63}, .Extended = {u"Delete", 0x4C}};
  // The name "\\|" also belongs to 0x2B with a different usage, so a name alone does not identify
  // a row.
  table[0x56] = {.Plain = {u"\\|", 0x64}};
  table[0x57] = {.Plain = {u"F11", 0x44}};
  table[0x58] = {.Plain = {u"F12", 0x45}};
  // Rows 0x5B to 0x5D have only an E0 variant; their plain codes stay empty.
  table[0x5B] = {.Extended = {u"L-WIN", 0xE3}};
  table[0x5C] = {.Extended = {u"R-WIN", 0xE7}};
  table[0x5D] = {.Extended = {u"Menu", 0x65}};
  // Rows 0x64 to 0x6D pair a plain function key with an injected Consumer usage, except 0x64,
  // which has only a plain variant. Row 0x6E and the rows after it have only a plain variant.
  table[0x64] = {.Plain = {u"F13", 0x68}};
  table[0x65] = {.Plain = {u"F14", 0x69}, .ExtendedInjected = Consumer(u"WWW Search", 0x221)};
  table[0x66] = {.Plain = {u"F15", 0x6A}, .ExtendedInjected = Consumer(u"WWW Favorites", 0x22A)};
  table[0x67] = {.Plain = {u"F16", 0x6B}, .ExtendedInjected = Consumer(u"WWW Refresh", 0x227)};
  table[0x68] = {.Plain = {u"F17", 0x6C}, .ExtendedInjected = Consumer(u"WWW Stop", 0x226)};
  table[0x69] = {.Plain = {u"F18", 0x6D}, .ExtendedInjected = Consumer(u"WWW Forward", 0x225)};
  table[0x6A] = {.Plain = {u"F19", 0x6E}, .ExtendedInjected = Consumer(u"WWW Back", 0x224)};
  table[0x6B] = {.Plain = {u"F20", 0x6F}, .ExtendedInjected = Consumer(u"MyComputer", 0x194)};
  table[0x6C] = {.Plain = {u"F21", 0x70}, .ExtendedInjected = Consumer(u"E-Mail", 0x18A)};
  table[0x6D] = {.Plain = {u"F22", 0x71}, .ExtendedInjected = Consumer(u"MediaSelect", 0x183)};
  table[0x6E] = {.Plain = {u"F23", 0x72}};
  table[0x70] = {.Plain = {u"KANA", 0x88}};
  table[0x71] = {.Plain = {u"HANJA/KANJI", 0x91}};
  table[0x72] = {.Plain = {u"KANA/HANGUL", 0x90}};
  table[0x73] = {.Plain = {u"\\", 0x87}};
  table[0x76] = {.Plain = {u"F24", 0x73}};
  table[0x79] = {.Plain = {u"Convert", 0x8A}};
  table[0x7B] = {.Plain = {u"NonConvert", 0x8B}};
  table[0x7D] = {.Plain = {u"Yen", 0x89}};
  return table;
}

// Has static storage, so the reference that ScanCodeTable returns stays valid for the whole
// program.
constexpr std::array<ScanCodeRow, SCAN_CODE_COUNT> SCAN_CODE_TABLE = BuildScanCodeTable();

}  // namespace

const std::array<ScanCodeRow, SCAN_CODE_COUNT>& ScanCodeTable() { return SCAN_CODE_TABLE; }

}  // namespace r36
