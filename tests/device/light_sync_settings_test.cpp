/*
 * Checks the light-sync settings file, a fixed 50-byte image with a trailing checksum. Loading a
 * missing, wrong-sized or badly summed file falls back to the defaults, reports the file by name
 * and rewrites it at once, and settings saved into a new folder load back unchanged.
 */
#include <gtest/gtest.h>

#include <optional>

#include "device/light_sync_settings.h"
#include "support/temp_folder.h"

namespace r36 {
namespace {

using test::TempFolder;

// The default file, written out by hand from the table of defaults.
const std::string DEFAULT_FILE = std::string(
    "\x01\x00\x03\x03"  // Breathe, one colour, brightness 3, speed 3
    "\x00\x00\x00\x00"  // no zones
    "\x00\x00\xFF\x00"  // blue
    "\xFF\x00\x00\x00"
    "\xFF\x7F\x00\x00"
    "\xFF\xFF\x00\x00"
    "\x00\xFF\x00\x00"
    "\x00\x00\xFF\x00"
    "\x00\xFF\xFF\x00"
    "\xFF\x00\xFF\x00"
    "\xFF\xFF\xFF\x00"
    "\x00\x00\x00\x00"
    "\xF0\x64",  // 0x5678 + 7 + 14 * 0xFF + 0x7F = 0x64F0
    50);

// Copies the raw bytes into a string so comparisons show the whole file, zero bytes included.
std::string FileBytes(const LightSyncSettings& settings) {
  return std::string(settings.Bytes.begin(), settings.Bytes.end());
}

TEST(LightSyncSettings, DefaultsAreTheTableWithTheirChecksum) {
  EXPECT_EQ(FileBytes(DefaultLightSyncSettings()), DEFAULT_FILE);
}

TEST(LightSyncSettings, MissingOrDamagedFileIsReplacedByDefaults) {
  // 49 and 51 bytes miss the fixed size by one either way; 50 zero bytes have the right size but
  // fail the checksum.
  const std::pair<const char*, std::optional<std::string>> cases[] = {{"missing", std::nullopt},
                                                                      {"short", std::string(49, '\0')},
                                                                      {"long", std::string(51, '\0')},
                                                                      {"checksum", std::string(50, '\0')}};
  for (const auto& [name, content] : cases) {
    // Each case gets a fresh folder, so a file rewritten by one case cannot satisfy the next.
    TempFolder config;
    if (content) config.WriteText(LIGHT_SYNC_FILE, *content);
    const LightSyncLoad load = LoadLightSync(config.Path());
    EXPECT_EQ(load.Settings, DefaultLightSyncSettings()) << name;
    EXPECT_FALSE(load.Problem.Ok()) << name;
    EXPECT_NE(load.Problem.ErrorText().find(LIGHT_SYNC_FILE), std::string::npos)
        << name << ": " << load.Problem.ErrorText();
    EXPECT_EQ(config.ReadText(LIGHT_SYNC_FILE), FileBytes(DefaultLightSyncSettings())) << name << ": rewritten at once";
  }
}

TEST(LightSyncSettings, SavedSettingsLoadBack) {
  TempFolder config;
  LightSyncSettings settings = DefaultLightSyncSettings();
  settings.SetEffect(3);
  settings.SetZones(ZONE_KEYBOARD | ZONE_HUB);
  settings.SetUserColor(8, 0x00123456);
  // The target folder does not exist yet, so this also checks that saving creates it.
  ASSERT_TRUE(SaveLightSync(config.Path() / "new", settings).Ok()) << "the folder is created";
  const LightSyncLoad load = LoadLightSync(config.Path() / "new");
  EXPECT_TRUE(load.Problem.Ok()) << load.Problem.ErrorText();
  EXPECT_EQ(load.Settings.Effect(), 3);
  EXPECT_EQ(load.Settings.Zones(), 0x81u);
  EXPECT_EQ(load.Settings.UserColor(8), 0x00123456u);
  // The checksum was never sealed by the caller, so a valid one shows that saving computes it.
  EXPECT_TRUE(load.Settings.ChecksumValid());
}

}  // namespace
}  // namespace r36
