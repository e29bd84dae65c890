// Which keyboards are offered the built-in firmware, counted for the update button.

#include <gtest/gtest.h>

#include "device/device_table.h"
#include "firmware/image_header.h"
#include "firmware/pending_updates.h"
#include "firmware/update_rig.h"

namespace r36::test {
namespace {

// The firmware version the virtual keyboard reports, the need expected from it, and whether the
// keyboard must be marked for the update.
struct NeedCase {
  std::uint16_t Firmware;
  UpdateNeed Need;
  bool Pending;
};

class PendingUpdates : public testing::TestWithParam<NeedCase> {};

TEST_P(PendingUpdates, FollowTheKeyboardsFirmware) {
  // The cases show that 0x001F is outdated, while 0x0020 and above stay up to date until 0x0100,
  // which is unusable. Version 0 is taken as bootloader mode.
  UpdateRig rig(GetParam().Firmware);
  EXPECT_EQ(FirmwareUpdateNeed(*rig.R36), GetParam().Need);

  DeviceTable table;
  std::vector<std::unique_ptr<TClassDevice>> devices;
  devices.push_back(std::move(rig.R36));
  // The table takes ownership of the device object. After the move, rig.R36 is null.
  ASSERT_TRUE(table.Create(std::move(devices), false).Ok());
  int count = -1;
  // With no update pass running, the callback gets the number of pending updates. That number
  // counts this keyboard when it is pending, plus one for the software update.
  EXPECT_TRUE(MarkPendingUpdates(table, false, true, [&count](int n) { count = n; }));
  EXPECT_EQ(table.DeviceAt(0)->FirmwareUpdatePending, GetParam().Pending);
  EXPECT_EQ(count, (GetParam().Pending ? 1 : 0) + 1);  // plus the known software update

  // Refused while an update pass runs: nothing is counted.
  count = -1;
  EXPECT_FALSE(MarkPendingUpdates(table, true, false, [&count](int n) { count = n; }));
  EXPECT_EQ(count, -1);
  // The table is cleared while the rig that the device object was built on still exists.
  rig.R36 = nullptr;
  table.Clear();
}

INSTANTIATE_TEST_SUITE_P(Versions, PendingUpdates,
                         testing::Values(NeedCase{0x001F, UpdateNeed::OUTDATED, true},
                                         NeedCase{0x0020, UpdateNeed::UP_TO_DATE, false},
                                         NeedCase{0x0021, UpdateNeed::UP_TO_DATE, false},
                                         NeedCase{0x0000, UpdateNeed::BOOTLOADER_MODE, true},
                                         NeedCase{0x0100, UpdateNeed::UNUSABLE, true}));

TEST(PendingUpdates, AbsentKeyboardIsNotOffered) {
  UpdateRig rig;
  rig.Controller.Unplug(rig.Virtual->KeyboardDevice());
  // Events are processed so that the unplugging reaches the device object before its need is read.
  rig.Host.processEvents(10);
  EXPECT_EQ(FirmwareUpdateNeed(*rig.R36), UpdateNeed::NOT_PRESENT);
}

TEST(RowText, NamesTheDeviceFileKindAndBuiltInVersion) {
  UpdateRig rig;
  EXPECT_EQ(RowText(*rig.R36), u"R36(R36 F/W file, V: 0.20)");
}

// Images built for each variant with WriteImageHeader, then spoiled one way at a time.
TEST(CheckImage, RefusesEverySpoiledHeader) {
  const std::string identity = "Maker(Model)-Name";
  // Each pair gives a variant and the end address written into its header, which is 0 for variant
  // 1.
  for (const auto& [variant, end] : {std::pair{1, 0u}, std::pair{3, 0xB000u}, std::pair{4, 0xA000u}}) {
    SCOPED_TRACE(variant);
    std::vector<std::uint8_t> image(FLASH_IMAGE_SIZE, 0xFF);
    // Bytes that are not fill are placed between 0x9100 and 0x91FF, so the header's sum covers
    // real data. Address 0x9150 lies inside this range.
    for (std::size_t at = 0x9100; at < 0x9200; ++at) image[at] = static_cast<std::uint8_t>(at);
    ASSERT_TRUE(WriteImageHeader(variant, identity, 0x0123, end, image));
    const ImageLayout layout = *LayoutOfVariant(variant);
    EXPECT_TRUE(CheckImage(variant, identity, 0x0123, image));
    EXPECT_EQ(ImageHeaderVersion(variant, image), 0x0123);
    EXPECT_FALSE(CheckImage(variant, identity, 0x0124, image));
    EXPECT_FALSE(CheckImage(variant, identity + "X", 0x0123, image));
    // Flips the lowest bit of one byte in a copy and checks the copy as a whole.
    const auto spoiled = [&, variant = variant](std::size_t at) {
      std::vector<std::uint8_t> copy = image;
      copy[at] ^= 0x01;
      return CheckImage(variant, identity, 0x0123, copy);
    };
    EXPECT_FALSE(spoiled(layout.MarkerAt));
    EXPECT_FALSE(spoiled(layout.IdentityAt));
    EXPECT_FALSE(spoiled(0x9150));  // covered by the sum
    EXPECT_FALSE(spoiled(layout.Base));
    // Address 0xF800 lies outside every variant's image, so changing it must not make the check
    // fail.
    EXPECT_TRUE(spoiled(0xF800));  // beyond every image
  }
  std::vector<std::uint8_t> anything(FLASH_IMAGE_SIZE, 0x00);
  // Variant 2 accepts any image, while variant 5 has no layout and is refused.
  EXPECT_TRUE(CheckImage(2, identity, 1, anything));
  EXPECT_FALSE(CheckImage(5, identity, 1, anything));
}

TEST(CheckImage, RefusesAnEndFieldOutsideItsRange) {
  std::vector<std::uint8_t> image(FLASH_IMAGE_SIZE, 0xFF);
  // Variant 3 refuses 0xF400 as an end address and variant 4 refuses 0x2400, yet variant 4 accepts
  // 0xEFFF.
  EXPECT_FALSE(WriteImageHeader(3, "id", 1, 0xF400, image));
  EXPECT_FALSE(WriteImageHeader(4, "id", 1, 0x2400, image));
  EXPECT_TRUE(WriteImageHeader(4, "id", 1, 0xEFFF, image));
  EXPECT_TRUE(CheckImage(4, "id", 1, image));
}

}  // namespace
}  // namespace r36::test
