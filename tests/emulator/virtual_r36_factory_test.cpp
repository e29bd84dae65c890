// The virtual keyboard's factory memory read by the program's own decoders and compared with
// the program's own defaults. Both sides are written independently, so a fault in either
// shows here as a mismatch.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "device/key_image.h"
#include "device/profile_data.h"
#include "device/settings_header.h"
#include "drivers/r36/r36_fixture.h"
#include "emulator/virtual_r36.h"

namespace r36 {
namespace {

using Bytes = std::vector<std::uint8_t>;

// What each key of a new keyboard does: a single consumer-control press.
struct FactoryKey {
  int Button;
  FunctionKind Kind;
  std::uint8_t NameId;  // language text id of the function's name
  std::uint16_t Usage;  // HID consumer usage
};

constexpr std::array<FactoryKey, 4> FACTORY_KEYS = {{
    {0, KIND_SYSTEM, 47, 0x223},      // www Home
    {1, KIND_SYSTEM, 64, 0x18A},      // E-Mail
    {2, KIND_MULTIMEDIA, 22, 0x183},  // Open player
    {3, KIND_SYSTEM, 63, 0x192},      // Calculator
}};

// Event word of a press in the consumer-control class.
constexpr std::uint16_t CONSUMER_PRESS = 0x1000;

const Bytes FACTORY_SETTINGS = {0x00, 0x00, 0x04, 0x02, 0x02, 0xFF, 0x00, 0x00, 0x00,
                                0xFF, 0x00, 0x00, 0x00, 0xFF, 0x01, 0x00, 0x02};

void ExpectFactoryFunction(const FactoryKey& key, ConstFunctionView function) {
  SCOPED_TRACE(testing::Message() << "button " << key.Button);
  EXPECT_EQ(function.Kind(), key.Kind);
  EXPECT_FALSE(function.LoopUntilPress());
  EXPECT_EQ(function.FunctionId(), key.NameId);
  EXPECT_EQ(function.RepeatCount(), 0);
  EXPECT_EQ(function.EventCount(), 1);
  EXPECT_EQ(function.Event(0), CONSUMER_PRESS | key.Usage);
  // Further events and the companion word are all zero.
  const auto rest = function.Bytes().subspan(6);
  EXPECT_TRUE(std::ranges::all_of(rest, [](std::uint8_t b) { return b == 0; }));
}

void ExpectFactoryHeader(ConstSettingsSpan header) {
  EXPECT_EQ(Bytes(header.begin(), header.begin() + SETTINGS_BYTE_COUNT), FACTORY_SETTINGS);
  EXPECT_TRUE(SettingsHeaderChecksumValid(header));
  SettingsHeader decoded;
  std::ranges::copy(header, decoded.Bytes.begin());
  EXPECT_FALSE(decoded.GMode());
}

KeyImage FactoryImage(int button) {
  const auto memory = VirtualR36::FactoryMemory();
  KeyImage image;
  std::copy_n(memory.begin() + R36_KEY_IMAGES_ADDRESS + KEY_IMAGE_SIZE * button, KEY_IMAGE_SIZE, image.begin());
  return image;
}

TEST(VirtualR36Factory, ImagesAndHeaderDecodeAsTheDefaults) {
  for (const FactoryKey& key : FACTORY_KEYS) {
    const KeyImage image = FactoryImage(key.Button);
    EXPECT_TRUE(KeyImageChecksumValid(image)) << "button " << key.Button;
    const FunctionEntry function = FunctionFromKeyImage(image);
    ExpectFactoryFunction(key, function.View());
  }
  const auto memory = VirtualR36::FactoryMemory();
  ExpectFactoryHeader(std::span(memory).first<SETTINGS_HEADER_SIZE>());
}

// A new profile is what a factory keyboard holds: nothing to write when one meets the other.
TEST(VirtualR36Factory, NewProfileEncodesToTheFactoryMemory) {
  const auto memory = VirtualR36::FactoryMemory();
  const ProfileData profile = ProfileData::Default(0);
  const ConstSettingsSpan header = profile.SettingsBytes();
  EXPECT_EQ(Bytes(header.begin(), header.end()), Bytes(memory.begin(), memory.begin() + SETTINGS_HEADER_SIZE));
  for (const FactoryKey& key : FACTORY_KEYS)
    EXPECT_EQ(profile.ButtonImage(key.Button), FactoryImage(key.Button)) << "button " << key.Button;
}

class VirtualR36FactorySync : public testing::Test, public test::R36Rig {};

TEST_F(VirtualR36FactorySync, ConnectingAdoptsTheFactoryAssignments) {
  Plug();
  Connect();
  ASSERT_TRUE(R36->Usable);
  EXPECT_EQ(Count(WRITE), 0) << "the keyboard's images were taken as they are";
  const ProfileData& active = *R36->Profiles().Profile(R36->ActiveProfile);
  for (const FactoryKey& key : FACTORY_KEYS) {
    const KeyAssignmentRecord record = active.KeyRecord(key.Button);
    ExpectFactoryFunction(key, record.Function());
  }
  ExpectFactoryHeader(active.SettingsBytes());
}

}  // namespace
}  // namespace r36
