/*
 * Tests how KeyNames turns usage codes and hook key events into key names, replay scan codes and
 * flags, and how it turns built-in names back into usages. In the cases, consumer usages carry the
 * 0x8000 bit and keyboard usages do not. FakeSystemKeyNames answers the layout's questions from
 * two maps, and GermanLikeLayout fills them for only a few scan codes, so each case shows whether
 * the system name or the built-in table name wins. Giving KeyNames a null pointer, or constructing
 * it with no argument, leaves only the built-in tables. A sweep over every nonzero usage checks
 * that each known usage's replay event is recorded as the same usage again.
 */
#include "skin/key_names.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <utility>

namespace r36 {
namespace {

// A keyboard layout with localised names for a few keys only, so that both the system names
// and the fallbacks to the built-in names show.
class FakeSystemKeyNames : public SystemKeyNames {
 public:
  // Keyed by scan code and extended flag. A missing pair yields an empty name, and KeyNames then
  // falls back to its built-in name, as the keypad Enter case shows.
  std::map<std::pair<int, bool>, std::u16string> Names;
  // A virtual key that is missing here yields scan code 0. The event cases use this for a key
  // whose scan code cannot be found.
  std::map<int, int> ScanCodes;

  std::u16string KeyName(int scanCode, bool extended) const override {
    const auto found = Names.find({scanCode, extended});
    return found == Names.end() ? std::u16string() : found->second;
  }
  int ScanCodeOfVirtualKey(int virtualKey) const override {
    const auto found = ScanCodes.find(virtualKey);
    return found == ScanCodes.end() ? 0 : found->second;
  }
};

// 0x36 is named only without the extended flag, so an extended right Shift must retry the plain
// lookup. 0x73 and 0x7D hold a backslash and a yen sign for the 0x73 correction. 0x22 extended is
// named but must not rename Play/Pause. 0x100 lies beyond the scan codes that KeyNames asks about,
// so its name never shows.
FakeSystemKeyNames GermanLikeLayout() {
  FakeSystemKeyNames system;
  system.Names = {
      {{0x1C, false}, u"Eingabe"},
      // No name for keypad Enter (0x1C extended): the built-in name stands in.
      {{0x1D, true}, u"Strg-Rechts"},
      {{0x2A, false}, u"Umschalt"},
      {{0x36, false}, u"Umschalt Rechts"},
      {{0x2B, false}, u"#"},
      {{0x73, false}, u"\\"},
      {{0x7D, false}, u"\uFFE5"},
      {{0x22, true}, u"Medien"},
      {{0x54, false}, u"S-Abf"},
      {{0xF1, true}, u"Hanja"},
      {{0x100, false}, u"beyond the scan codes"},
  };
  // Only Play/Pause has a scan code, so a Media Stop event that arrives with scan code 0 stays
  // unnamed.
  system.ScanCodes = {{0xB3, 0x22}};
  return system;
}

// Flags are passed as the events' HookFlags. FLAG_KEY_UP must not change the result. FLAG_INJECTED
// is accepted only together with FLAG_EXTENDED, and only for a multimedia key; an injected letter,
// Enter or Hanja gets no name.
constexpr int VK_RETURN = 0x0D;
constexpr int VK_RSHIFT = 0xA1;
constexpr int VK_RCONTROL = 0xA3;
constexpr int VK_MEDIA_PLAY_PAUSE = 0xB3;
constexpr int VK_MEDIA_STOP = 0xB2;
constexpr int VK_A = 0x41;
constexpr int FLAG_EXTENDED = 0x01;
constexpr int FLAG_INJECTED = 0x10;
constexpr int FLAG_KEY_UP = 0x80;

// Name, ScanCode and Flags are the expected result. A ScanCode of 0 with an empty name and zero
// flags marks a usage that the tables do not know.
struct UsageCase {
  const char* Label;
  bool WithSystem;
  std::uint16_t Usage;
  std::u16string Name;
  int ScanCode;
  std::uint16_t Flags;
};

class KeyNameFromUsageTest : public testing::TestWithParam<UsageCase> {};

TEST_P(KeyNameFromUsageTest, NamesTheKeyAndHowToReplayIt) {
  const auto system = GermanLikeLayout();
  const KeyNames names(GetParam().WithSystem ? &system : nullptr);
  const KeyUsageName result = names.KeyNameFromUsage(GetParam().Usage);
  EXPECT_EQ(result.Name, GetParam().Name);
  EXPECT_EQ(result.ScanCode, GetParam().ScanCode);
  EXPECT_EQ(result.Flags, GetParam().Flags);
}

// 0x80E2 gives Mute while 0x00E2 gives L-ALT, so the 0x8000 bit picks the table. 0x31 and 0x32
// both replay as scan code 0x2B. 0x87 is named U+FF3C when the system calls 0x73 a backslash,
// while 0x89 keeps its yen. The boundary cases 0x00FF, 0x83FF and 0x8400 show that the tables
// cover usages up to 0xFF and 0x8000 to 0x83FF, and that unfilled slots in them give nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeyNameFromUsageTest,
    testing::Values(
        UsageCase{"EnterBySystemName", true, 0x28, u"Eingabe", 0x1C, KEY_PLAIN},
        UsageCase{"KeypadEnterFallsBackToTableName", true, 0x58, u"NPAD Enter", 0x1C, KEY_EXTENDED},
        UsageCase{"RightCtrlBySystemName", true, 0xE4, u"Strg-Rechts", 0x1D, KEY_EXTENDED},
        UsageCase{"RightShiftThroughRetry", true, 0xE5, u"Umschalt Rechts", 0x36, KEY_EXTENDED},
        UsageCase{"LetterWithoutSystemName", true, 0x04, u"A", 0x1E, KEY_PLAIN},
        UsageCase{"PlayPauseIgnoresSystemName", true, 0x80CD, u"Play/Pause", 0x22, KEY_EXTENDED_INJECTED},
        UsageCase{"Calculator", false, 0x8192, u"Calculator", 0x21, KEY_EXTENDED_INJECTED},
        UsageCase{"MuteIsConsumer", false, 0x80E2, u"Mute", 0x20, KEY_EXTENDED_INJECTED},
        UsageCase{"SameCodeOnKeyboardPageIsLeftAlt", false, 0x00E2, u"L-ALT", 0x38, KEY_PLAIN},
        UsageCase{"NonUsHashLikeBackslash", true, 0x32, u"#", 0x2B, KEY_PLAIN},
        UsageCase{"BackslashBySystemName", true, 0x31, u"#", 0x2B, KEY_PLAIN},
        UsageCase{"NonUsHashTableName", false, 0x32, u"\\|", 0x2B, KEY_PLAIN},
        UsageCase{"NonUsBackslashKey", false, 0x64, u"\\|", 0x56, KEY_PLAIN},
        UsageCase{"ApostropheQuote", false, 0x34, u"'\"", 0x28, KEY_PLAIN},
        UsageCase{"International1TableName", false, 0x87, u"\\", 0x73, KEY_PLAIN},
        UsageCase{"International1NotLikeYen", true, 0x87, u"\uFF3C", 0x73, KEY_PLAIN},
        UsageCase{"YenKeepsItsName", true, 0x89, u"\uFFE5", 0x7D, KEY_PLAIN},
        UsageCase{"HanjaReplaysAsF1Extended", true, 0x91, u"Hanja", 0xF1, KEY_EXTENDED},
        UsageCase{"HangulReplaysAsF2Extended", true, 0x90, u"KANA/HANGUL", 0xF2, KEY_EXTENDED},
        UsageCase{"PauseAndNumLockShareScanCode", false, 0x53, u"NumLock", 0x45, KEY_EXTENDED},
        UsageCase{"UsageZero", true, 0x0000, u"", 0, 0}, UsageCase{"KeyboardUsageNotInTable", true, 0x0001, u"", 0, 0},
        UsageCase{"KeyboardUsageAbove255", true, 0x0100, u"", 0, 0},
        UsageCase{"LastKeyboardUsageNotInTable", true, 0x00FF, u"", 0, 0},
        UsageCase{"ConsumerZero", true, 0x8000, u"", 0, 0}, UsageCase{"ConsumerNotInTable", true, 0x80CC, u"", 0, 0},
        UsageCase{"LastConsumerSlot", true, 0x83FF, u"", 0, 0},
        UsageCase{"ConsumerBeyondTable", true, 0x8400, u"", 0, 0}, UsageCase{"AllBitsSet", true, 0xFFFF, u"", 0, 0}),
    [](const auto& param) { return std::string(param.param.Label); });

// When ScanCode is 0, the scan code is looked up from VirtualKey through the system layout.
// Without a layout, or without the injected flag, that lookup gives nothing. Usage 0 means the key
// has no usage, even when it has a name.
struct EventCase {
  const char* Label;
  bool WithSystem;
  int VirtualKey;
  int ScanCode;
  int HookFlags;
  std::u16string Name;
  std::uint16_t Usage;
};

class KeyNameFromEventTest : public testing::TestWithParam<EventCase> {};

TEST_P(KeyNameFromEventTest, NamesTheEventAndLearnsItsUsage) {
  const auto system = GermanLikeLayout();
  const KeyNames names(GetParam().WithSystem ? &system : nullptr);
  const KeyEventName result = names.KeyNameFromEvent(GetParam().VirtualKey, GetParam().ScanCode, GetParam().HookFlags);
  EXPECT_EQ(result.Name, GetParam().Name);
  EXPECT_EQ(result.Usage, GetParam().Usage);
}

// Scan code 0x54 has a system name but no usage, so the name is kept while Usage stays 0. The scan
// codes 0x80, 0x100 and -1 fall outside the table and give neither a name nor a usage.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeyNameFromEventTest,
    testing::Values(
        EventCase{"Enter", true, VK_RETURN, 0x1C, 0, u"Eingabe", 0x28},
        EventCase{"KeypadEnter", true, VK_RETURN, 0x1C, FLAG_EXTENDED, u"NPAD Enter", 0x58},
        EventCase{"RightShiftExtendedRetried", true, VK_RSHIFT, 0x36, FLAG_EXTENDED, u"Umschalt Rechts", 0xE5},
        EventCase{"RightShiftWithoutSystem", false, VK_RSHIFT, 0x36, FLAG_EXTENDED, u"R-SHIFT", 0xE5},
        EventCase{"RightCtrl", true, VK_RCONTROL, 0x1D, FLAG_EXTENDED, u"Strg-Rechts", 0xE4},
        EventCase{"KeyUpBitIgnored", true, VK_A, 0x1E, FLAG_KEY_UP, u"A", 0x04},
        EventCase{"PlayPause", true, VK_MEDIA_PLAY_PAUSE, 0x22, FLAG_EXTENDED | FLAG_INJECTED, u"Play/Pause", 0x80CD},
        EventCase{"PlayPauseWithoutScanCode", true, VK_MEDIA_PLAY_PAUSE, 0, FLAG_EXTENDED | FLAG_INJECTED,
                  u"Play/Pause", 0x80CD},
        EventCase{"NoScanCodeForVirtualKey", true, VK_MEDIA_STOP, 0, FLAG_EXTENDED | FLAG_INJECTED, u"", 0},
        EventCase{"NoScanCodeWithoutSystem", false, VK_MEDIA_PLAY_PAUSE, 0, FLAG_EXTENDED | FLAG_INJECTED, u"", 0},
        EventCase{"NoScanCodeNotInjected", true, VK_MEDIA_PLAY_PAUSE, 0, FLAG_EXTENDED, u"", 0},
        EventCase{"InjectedWithoutExtended", true, VK_A, 0x1E, FLAG_INJECTED, u"", 0},
        EventCase{"InjectedEnterWithoutExtended", true, VK_RETURN, 0x1C, FLAG_INJECTED, u"", 0},
        EventCase{"KeyWithoutUsageKeepsSystemName", true, 0x2C, 0x54, 0, u"S-Abf", 0},
        EventCase{"International1NotLikeYen", true, 0xE2, 0x73, 0, u"\uFF3C", 0x87},
        EventCase{"HanjaF1Extended", true, 0x19, 0xF1, FLAG_EXTENDED, u"Hanja", 0x91},
        EventCase{"HangulF2Extended", true, 0x15, 0xF2, FLAG_EXTENDED, u"KANA/HANGUL", 0x90},
        EventCase{"HanjaF1Injected", true, 0x19, 0xF1, FLAG_EXTENDED | FLAG_INJECTED, u"", 0},
        EventCase{"HanjaF1NotExtended", true, 0x19, 0xF1, 0, u"", 0},
        EventCase{"ScanCodeBeyondTable", true, 0, 0x80, 0, u"", 0},
        EventCase{"ScanCodeAbove255", true, 0, 0x100, 0, u"", 0},
        EventCase{"NegativeScanCode", true, 0, -1, 0, u"", 0}),
    [](const auto& param) { return std::string(param.param.Label); });

struct SystemNameCase {
  const char* Label;
  std::map<std::pair<int, bool>, std::u16string> Names;
  int ScanCode;
  bool Extended;
  std::u16string Expected;
};

class SystemKeyNameTest : public testing::TestWithParam<SystemNameCase> {};

TEST_P(SystemKeyNameTest, AppliesTheCorrections) {
  FakeSystemKeyNames system;
  system.Names = GetParam().Names;
  const KeyNames names(&system);
  EXPECT_EQ(names.SystemKeyName(GetParam().ScanCode, GetParam().Extended), GetParam().Expected);
}

// Only an extended 0x36 retries the plain name; 0x2A stays empty. A plain 0x73 named backslash or
// yen becomes fullwidth backslash U+FF3C, while other names, and 0x73 with the extended flag, are
// kept. Scan code 0xFF is still asked, but 0x100 and negative codes never are.
INSTANTIATE_TEST_SUITE_P(
    Cases, SystemKeyNameTest,
    testing::Values(
        SystemNameCase{
            "RightShiftRetriedWithoutExtended", {{{0x36, false}, u"Right Shift"}}, 0x36, true, u"Right Shift"},
        SystemNameCase{"RightShiftExtendedNameKept",
                       {{{0x36, false}, u"Shift"}, {{0x36, true}, u"Right Shift"}},
                       0x36,
                       true,
                       u"Right Shift"},
        SystemNameCase{"OnlyRightShiftRetried", {{{0x2A, false}, u"Shift"}}, 0x2A, true, u""},
        SystemNameCase{"BackslashAt73", {{{0x73, false}, u"\\"}}, 0x73, false, u"\uFF3C"},
        SystemNameCase{"YenSignAt73", {{{0x73, false}, u"\uFFE5"}}, 0x73, false, u"\uFF3C"},
        SystemNameCase{"OtherNameAt73Kept", {{{0x73, false}, u"\u308D"}}, 0x73, false, u"\u308D"},
        SystemNameCase{"ExtendedAt73Kept", {{{0x73, true}, u"\\"}}, 0x73, true, u"\\"},
        SystemNameCase{"BackslashElsewhereKept", {{{0x2B, false}, u"\\"}}, 0x2B, false, u"\\"},
        SystemNameCase{"LastScanCodeAsked", {{{0xFF, false}, u"Last"}}, 0xFF, false, u"Last"},
        SystemNameCase{"ScanCodeAbove255", {{{0x100, false}, u"Beyond"}}, 0x100, false, u""},
        SystemNameCase{"NegativeScanCode", {{{-1, false}, u"Negative"}}, -1, false, u""}),
    [](const auto& param) { return std::string(param.param.Label); });

// With no system layout, SystemKeyName is always empty, yet events are still named from the
// built-in table.
TEST(SystemKeyName, NoSystemMeansNoName) {
  const KeyNames names;
  EXPECT_EQ(names.SystemKeyName(0x1E, false), u"");
  EXPECT_EQ(names.KeyNameFromEvent(VK_A, 0x1E, 0).Name, u"A");
}

// U+1F600 is a surrogate pair whose high half would be the 127th unit. Keeping that half would
// leave a lone surrogate, so the cut stops at 126 units.
TEST(SystemKeyName, OverlongNameIsCutWithoutSplittingASurrogatePair) {
  FakeSystemKeyNames system;
  // 126 units, then a pair that would straddle the 127-unit limit.
  system.Names[{0x1E, false}] = std::u16string(126, u'x') + u"\U0001F600" + u"tail";
  const KeyNames names(&system);
  EXPECT_EQ(names.SystemKeyName(0x1E, false), std::u16string(126, u'x'));
  // The map is changed after names was built, and the new name still shows. So KeyNames asks the
  // layout on each call rather than copying the names once.
  system.Names[{0x1E, false}] = std::u16string(200, u'y');
  EXPECT_EQ(names.SystemKeyName(0x1E, false), std::u16string(SYSTEM_KEY_NAME_MAX, u'y'));
}

// Every usage the tables know must replay as a key event that is recorded as the same usage,
// or a recorded macro would change when it is edited and played back.
TEST(KeyNames, EveryKnownUsageRoundTripsThroughItsReplayEvent) {
  const KeyNames names;
  int known = 0;
  for (int usage = 1; usage < 0x10000; ++usage) {
    const auto code = static_cast<std::uint16_t>(usage);
    const KeyUsageName key = names.KeyNameFromUsage(code);
    // Scan code 0 is how KeyNameFromUsage reports an unknown usage, and it must then give no name
    // and no flags.
    if (key.ScanCode == 0) {
      EXPECT_EQ(key.Name, u"") << std::hex << usage;
      EXPECT_EQ(key.Flags, 0) << std::hex << usage;
      continue;
    }
    ++known;
    EXPECT_NE(key.Name, u"") << std::hex << usage;
    // Shifting the flags right by 8 turns them into the hook flags that KeyNameFromEvent takes.
    // Virtual key 0 leaves only the scan code and the flags to decide the result.
    const KeyEventName event = names.KeyNameFromEvent(0, key.ScanCode, key.Flags >> 8);
    EXPECT_EQ(event.Name, key.Name) << std::hex << usage;
    // Usage 0x32 shares the key of 0x31 and is recorded as 0x31.
    EXPECT_EQ(event.Usage, usage == 0x32 ? 0x31 : usage) << std::hex << usage;
  }
  // 104 plain and 20 extended keys, 0x32 borrowed, and 18 multimedia keys.
  EXPECT_EQ(known, 104 + 20 + 1 + 18);
}

struct TableNameCase {
  const char* Label;
  std::u16string Name;
  std::optional<std::uint16_t> Usage;
};

class UsageFromTableNameTest : public testing::TestWithParam<TableNameCase> {};

TEST_P(UsageFromTableNameTest, FindsTheUsageOfABuiltInName) {
  // The system names must not matter: a script names keys the same way on every layout.
  const auto system = GermanLikeLayout();
  const KeyNames names(&system);
  EXPECT_EQ(names.UsageFromTableName(GetParam().Name), GetParam().Usage);
}

// The match is exact and case-sensitive on the whole built-in name, and system names never match.
// "\\|" belongs to both 0x31 and 0x32, and the first match, 0x31, is returned.
INSTANTIATE_TEST_SUITE_P(
    Cases, UsageFromTableNameTest,
    testing::Values(TableNameCase{"Letter", u"A", 0x04}, TableNameCase{"FunctionKey", u"F5", 0x3E},
                    TableNameCase{"Keypad", u"NPAD 7", 0x5F}, TableNameCase{"Consumer", u"Play/Pause", 0x80CD},
                    TableNameCase{"ConsumerAboveFF", u"WWW Home", 0x8223},
                    TableNameCase{"BackslashBarFirstMatch", u"\\|", 0x31},
                    TableNameCase{"ApostropheQuote", u"'\"", 0x34}, TableNameCase{"Backslash", u"\\", 0x87},
                    TableNameCase{"ExtendedKey", u"R-SHIFT", 0xE5}, TableNameCase{"MovedHanja", u"HANJA/KANJI", 0x91},
                    TableNameCase{"CaseSensitive", u"a", std::nullopt},
                    TableNameCase{"SystemNameNotMatched", u"Eingabe", std::nullopt},
                    TableNameCase{"Prefix", u"Play", std::nullopt}, TableNameCase{"TrailingSpace", u"A ", std::nullopt},
                    TableNameCase{"Empty", u"", std::nullopt}),
    [](const auto& param) { return std::string(param.param.Label); });

}  // namespace
}  // namespace r36
