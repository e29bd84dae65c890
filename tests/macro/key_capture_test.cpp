/*
 * Checks how KeyCapture turns low-level key hook events into macro event words with delays. Each
 * test feeds (virtual key, scan code, hook flags, time) tuples through TakeKey and checks which
 * tuples yield a key, and with what word and delay. Auto-repeated presses collapse into one press,
 * a release carries the time since its press, and extended keys map to keys of their own. Long
 * pauses are capped, language keys give a press every time, and Reset clears the state kept
 * between keys.
 */
#include <gtest/gtest.h>

#include <vector>

#include "macro/key_capture.h"
#include "skin/key_names.h"

namespace r36 {
namespace {

constexpr int VK_T = 0x54, SCAN_T = 0x14;
constexpr int VK_RIGHT = 0x27, SCAN_CURSOR_RIGHT = 0x4D;
constexpr int VK_F2_LANGUAGE = 0xF2, VK_F0 = 0xF0;

// The parts of a taken key that the tests compare: its event word and its delay in milliseconds.
struct Taken {
  std::uint16_t Event;
  std::uint32_t Delay;
};

class KeyCaptureTest : public ::testing::Test {
 protected:
  // Feeds (vk, scan, flags, time) events and keeps what was taken.
  std::vector<Taken> Feed(std::initializer_list<std::array<int, 4>> events) {
    std::vector<Taken> taken;
    for (const auto& [vk, scan, flags, time] : events)
      if (auto key = Capture.TakeKey(vk, scan, flags, static_cast<std::uint32_t>(time)))
        taken.push_back({key->Event, key->DelayMs});
    return taken;
  }

  KeyNames Names;
  // Names is declared before Capture, so it is built first and already exists when Capture is
  // constructed from it.
  KeyCapture Capture{Names};
};

TEST_F(KeyCaptureTest, HeldKeyGivesOnePressAndOneReleaseWithTheTimeBetween) {
  const auto taken = Feed({{VK_T, SCAN_T, 0, 1000},
                           {VK_T, SCAN_T, 0, 1030},
                           {VK_T, SCAN_T, 0, 1060},
                           {VK_T, SCAN_T, HOOK_FLAG_RELEASED, 1200}});
  ASSERT_EQ(taken.size(), 2u);
  EXPECT_EQ(taken[0].Event, 0x0017);  // usage of T
  EXPECT_EQ(taken[0].Delay, 0u);
  EXPECT_EQ(taken[1].Event, 0x4017);
  EXPECT_EQ(taken[1].Delay, 200u);
}

TEST_F(KeyCaptureTest, ExtendedKeysAreTheirOwnKeysAndLongPausesAreCapped) {
  const auto taken = Feed({{VK_RIGHT, SCAN_CURSOR_RIGHT, HOOK_FLAG_EXTENDED, 0},
                           {VK_RIGHT, SCAN_CURSOR_RIGHT, HOOK_FLAG_EXTENDED | HOOK_FLAG_RELEASED, 9000}});
  ASSERT_EQ(taken.size(), 2u);
  EXPECT_EQ(taken[0].Event, 0x004F);  // Right Arrow, not keypad 6
  EXPECT_EQ(taken[1].Delay, CAPTURE_PAUSE_MAX_MS);
}

TEST_F(KeyCaptureTest, LanguageKeysAreTakenAsAPressEveryTime) {
  const KeyUsageName hangul = Names.KeyNameFromUsage(0x90);
  ASSERT_NE(hangul.ScanCode, 0);
  // The hook's extended flag comes from the key name's flags shifted down by eight bits.
  const int flags = (hangul.Flags >> 8) & HOOK_FLAG_EXTENDED;
  const auto taken = Feed({{0x15, hangul.ScanCode, flags, 0},
                           {0x15, hangul.ScanCode, flags | HOOK_FLAG_RELEASED, 5},
                           {0x15, hangul.ScanCode, flags, 10}});
  ASSERT_EQ(taken.size(), 3u);
  for (const Taken& key : taken) EXPECT_EQ(key.Event, 0x0090);
}

TEST_F(KeyCaptureTest, SharedUsage0x88DependsOnTheVirtualKey) {
  const KeyUsageName shared = Names.KeyNameFromUsage(0x88);
  ASSERT_NE(shared.ScanCode, 0);
  const int flags = (shared.Flags >> 8) & HOOK_FLAG_EXTENDED;
  // The same scan code under VK_F0 yields nothing.
  EXPECT_TRUE(Feed({{VK_F0, shared.ScanCode, flags, 0}}).empty());
  EXPECT_EQ(Feed({{VK_F2_LANGUAGE, shared.ScanCode, flags, 0}, {VK_F2_LANGUAGE, shared.ScanCode, flags, 1}}).size(),
            2u);
}

TEST_F(KeyCaptureTest, ResetForgetsTheLastKeyAndTheClock) {
  Feed({{VK_T, SCAN_T, 0, 1000}});
  Capture.Reset();
  // This press comes 3000 ms after the last one, yet its delay is 0 because Reset also cleared the
  // clock.
  const auto taken = Feed({{VK_T, SCAN_T, 0, 4000}});
  ASSERT_EQ(taken.size(), 1u);
  EXPECT_EQ(taken[0].Delay, 0u);
}

TEST_F(KeyCaptureTest, KeysWithoutAUsageAreNotTaken) { EXPECT_TRUE(Feed({{0xFF, 0xFF, 0, 0}}).empty()); }

}  // namespace
}  // namespace r36
