/*
 * Checks ParseReportDescriptor, which turns a HID report descriptor into one HidCollectionCaps per
 * top-level Application collection. Each entry holds its usage page and usage, the longest input,
 * output and feature report in bytes counting the id byte, and the report ids of each type. Real
 * descriptors are read from fixture files, hand-made ones each isolate one parsing rule, and
 * malformed ones must fail with a message that names the offset of the item at fault. The one-line
 * text from DescribeCollection is checked last. PrintTo lets GoogleTest print a caps value
 * readably when a comparison fails.
 */
#include "device/hid_report_descriptor.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "base/binary_file.h"

namespace r36 {

// GoogleTest looks for a PrintTo overload next to the printed type. Without one, a failed
// EXPECT_EQ on collections would show raw object bytes instead of these fields.
void PrintTo(const HidCollectionCaps& caps, std::ostream* out) {
  const auto ids = [out](const std::vector<std::uint8_t>& list) {
    *out << " {";
    // int{id} prints the number; streaming a uint8_t directly would print it as a character.
    for (const std::uint8_t id : list) *out << " " << int{id};
    *out << " }";
  };
  *out << std::hex << "page 0x" << caps.UsagePage << " usage 0x" << caps.Usage << std::dec << " lengths "
       << caps.InputReportByteLength << "/" << caps.OutputReportByteLength << "/" << caps.FeatureReportByteLength
       << " ids";
  // The three lists print in input, output, feature order, the same order as the lengths before
  // them.
  ids(caps.InputReportIds);
  ids(caps.OutputReportIds);
  ids(caps.FeatureReportIds);
}

namespace {

using Bytes = std::vector<std::uint8_t>;
using Ids = std::vector<std::uint8_t>;

// Arguments follow the field order: page, usage, the input, output and feature lengths, then the
// input, output and feature id lists.
HidCollectionCaps Caps(std::uint16_t page, std::uint16_t usage, std::uint16_t input, std::uint16_t output,
                       std::uint16_t feature, Ids inputIds, Ids outputIds, Ids featureIds) {
  return {page, usage, input, output, feature, std::move(inputIds), std::move(outputIds), std::move(featureIds)};
}

// Appends item times over, e.g. Repeat({0xA1, 0x00}, 3) gives six bytes; zero times gives an empty
// vector.
Bytes Repeat(const Bytes& item, std::size_t times) {
  Bytes bytes;
  for (std::size_t i = 0; i < times; ++i) bytes.insert(bytes.end(), item.begin(), item.end());
  return bytes;
}

Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes bytes;
  for (const Bytes& part : parts) bytes.insert(bytes.end(), part.begin(), part.end());
  return bytes;
}

// The file is read from the build's fixture folder under "hid-descriptors", with 65536 passed to
// ReadWholeFile as the size limit.
Bytes ReadFixture(const std::string& name) {
  const auto bytes = ReadWholeFile(std::string(R36_FIXTURES_DIR) + "/hid-descriptors/" + name, 65536);
  // A failed read is recorded as a test failure and answers an empty vector, which callers then
  // assert against.
  if (!bytes) ADD_FAILURE() << bytes.ErrorText();
  return bytes ? bytes.Value() : Bytes{};
}

// The vendor collection of an R36-style keyboard: report 9 carries 63 bytes in and out,
// feature report 20 carries 19 bytes.
const Bytes R36_VENDOR = {
    0x06, 0x19, 0xFF,  // Usage Page (0xFF19)
    0x0A, 0x19, 0xFF,  // Usage (0xFF19)
    0xA1, 0x01,        // Collection (Application)
    0x85, 0x09,        //   Report ID (9)
    0x15, 0x00,        //   Logical Minimum (0)
    0x26, 0xFF, 0x00,  //   Logical Maximum (255)
    0x75, 0x08,        //   Report Size (8)
    0x95, 0x3F,        //   Report Count (63)
    0x09, 0x01,        //   Usage (1)
    0x81, 0x02,        //   Input (Data, Variable, Absolute)
    0x09, 0x02,        //   Usage (2)
    0x91, 0x02,        //   Output (Data, Variable, Absolute)
    0x85, 0x14,        //   Report ID (20)
    0x95, 0x13,        //   Report Count (19)
    0x09, 0x03,        //   Usage (3)
    0xB1, 0x02,        //   Feature (Data, Variable, Absolute)
    0xC0,              // End Collection
};

// ---- Real devices ----

struct FixtureCase {
  const char* File;
  // The expected collections in the order the descriptor declares them, not sorted.
  std::vector<HidCollectionCaps> Collections;
};

class RealDescriptorTest : public testing::TestWithParam<FixtureCase> {};

TEST_P(RealDescriptorTest, FindsTheTopLevelCollectionsWithTheirReports) {
  const Bytes descriptor = ReadFixture(GetParam().File);
  // Stops here when the fixture could not be read, so an empty parse is not mistaken for a real
  // result.
  ASSERT_FALSE(descriptor.empty());
  const auto collections = ParseReportDescriptor(descriptor);
  ASSERT_TRUE(collections.Ok()) << collections.ErrorText();
  // Comparing the whole vector checks the count and order of the collections as well as every
  // field.
  EXPECT_EQ(collections.Value(), GetParam().Collections);
}

// Worked out from the descriptor bytes: per collection, the largest report of each type
// in whole bytes plus the report id byte.
INSTANTIATE_TEST_SUITE_P(
    RealDevices, RealDescriptorTest,
    testing::Values<FixtureCase>(
        FixtureCase{"apple_wireless_kbd_bt_05ac_0256.bin",
                    {Caps(0x0001, 0x0006, 9, 2, 0, {1}, {1}, {}), Caps(0x000C, 0x0001, 2, 0, 0, {71}, {}, {}),
                     Caps(0x000C, 0x0001, 2, 0, 4, {17, 18, 19}, {}, {9})}},
        FixtureCase{"cherry_kbd_046a_0011.bin", {Caps(0x0001, 0x0006, 9, 2, 0, {0}, {0}, {})}},
        FixtureCase{"dell_xps9360_touchpad.bin",
                    {Caps(0x0001, 0x0002, 4, 0, 0, {2}, {}, {}), Caps(0x000D, 0x0005, 30, 0, 257, {3}, {}, {7, 8, 13}),
                     Caps(0x000D, 0x000E, 0, 0, 2, {}, {}, {4, 6}),
                     Caps(0xFF00, 0x0001, 62, 21, 4, {11, 12}, {9, 10}, {14, 15})}},
        FixtureCase{"genius_gila_mouse_0458_0138_if0.bin",
                    {Caps(0x0001, 0x0002, 8, 0, 0, {1}, {}, {}), Caps(0x0001, 0x0080, 2, 0, 0, {2}, {}, {}),
                     Caps(0x000C, 0x0001, 8, 0, 0, {3}, {}, {}), Caps(0xFF00, 0x0001, 4, 0, 0, {6}, {}, {}),
                     Caps(0xFF01, 0x0001, 0, 0, 8, {}, {}, {7})}},
        FixtureCase{"genius_imperator_kbd_0458_4018_if1.bin",
                    {Caps(0x0001, 0x0002, 5, 0, 0, {1}, {}, {}), Caps(0x0001, 0x0080, 2, 0, 0, {2}, {}, {}),
                     Caps(0x000C, 0x0001, 3, 0, 0, {3}, {}, {}), Caps(0xFF00, 0x0001, 3, 0, 0, {6}, {}, {})}},
        FixtureCase{"huion_kamvas_pro19_256c_006b.bin",
                    {Caps(0x000D, 0x0002, 10, 0, 0, {10}, {}, {}), Caps(0x000D, 0x0004, 28, 0, 257, {4}, {}, {5, 6})}},
        FixtureCase{"ite_keyboard_06cb_2968.bin",
                    {Caps(0xFF85, 0x0095, 0, 0, 17, {}, {}, {90}), Caps(0x0001, 0x0006, 9, 2, 0, {1}, {1}, {}),
                     Caps(0x000C, 0x0001, 3, 0, 0, {2}, {}, {}), Caps(0x0001, 0x000C, 2, 0, 0, {3}, {}, {}),
                     Caps(0x0088, 0x0001, 3, 0, 0, {4}, {}, {}), Caps(0x0001, 0x0080, 2, 0, 0, {5}, {}, {})}},
        FixtureCase{"lenovo_miix2_sensor_hub_2047_0855.bin",
                    {Caps(0x0020, 0x0001, 27, 0, 45, {1, 2, 3, 4, 5, 6, 7, 8}, {}, {1, 2, 3, 4, 5, 6, 7, 8})}},
        FixtureCase{"lg_touchscreen_043e_9aa1.bin",
                    {Caps(0x000D, 0x0004, 62, 0, 2, {1}, {}, {1}), Caps(0x000D, 0x000E, 0, 0, 3, {}, {}, {3}),
                     Caps(0x0001, 0x0002, 6, 0, 0, {4}, {}, {}), Caps(0xFF00, 0x0001, 0, 0, 26, {}, {}, {5})}},
        FixtureCase{"logitech_m557_bt_mouse_046d_b010.bin",
                    {Caps(0x0001, 0x0002, 7, 0, 0, {2}, {}, {}), Caps(0x000C, 0x0001, 2, 0, 0, {3}, {}, {}),
                     Caps(0xFF00, 0x0001, 7, 7, 0, {16}, {16}, {}), Caps(0xFF00, 0x0002, 20, 20, 0, {17}, {17}, {}),
                     Caps(0x0001, 0x0006, 9, 2, 0, {4}, {4}, {}), Caps(0x000C, 0x0001, 2, 0, 0, {5}, {}, {})}},
        FixtureCase{"logitech_wingman_force3d_046d_c283.bin", {Caps(0x0001, 0x0004, 8, 9, 0, {0}, {0}, {})}},
        FixtureCase{"mistel_md770_04d9_0339_if1.bin",
                    {Caps(0x0001, 0x0080, 2, 0, 0, {1}, {}, {}), Caps(0x000C, 0x0001, 5, 0, 0, {2}, {}, {}),
                     Caps(0x0001, 0x0002, 8, 0, 0, {3}, {}, {}), Caps(0x0001, 0x0006, 31, 0, 0, {4}, {}, {})}},
        FixtureCase{
            "ntrig_duosense_1b96_0c01.bin",
            {Caps(0xFF0B, 0x000B, 4095, 0, 511, {46, 47, 48, 49, 50, 53}, {}, {41, 42, 43, 44, 45, 72}),
             Caps(0x000D, 0x0002, 10, 0, 13, {1}, {}, {11, 12, 17, 21, 24}),
             Caps(0x000D, 0x0004, 198, 0, 257, {3}, {}, {4, 10, 27}), Caps(0x0001, 0x0002, 4, 0, 0, {2}, {}, {})}},
        FixtureCase{"sony_ds4_usb_054c_05c4.bin",
                    {Caps(0x0001, 0x0005, 64, 32, 64, {1}, {5},
                          {2,   4,   8,   16,  17,  18,  19,  20,  21,  128, 129, 130, 131, 132, 133, 134,
                           135, 136, 137, 144, 145, 146, 147, 148, 160, 161, 162, 163, 164, 167, 168, 169,
                           170, 171, 172, 173, 174, 175, 176, 179, 180, 181, 208, 212, 224, 240, 241, 242})}},
        FixtureCase{
            "surface_book2_typecover_touchpad.bin",
            {Caps(0x0001, 0x0006, 12, 2, 7, {1}, {1}, {1}), Caps(0x0001, 0x0002, 6, 0, 2, {2}, {}, {2}),
             Caps(0x000C, 0x0001, 3, 0, 0, {3}, {}, {}), Caps(0xFF05, 0x0001, 35, 35, 0, {13}, {13}, {}),
             Caps(0xFF05, 0x0002, 0, 2, 0, {}, {12}, {}), Caps(0x000D, 0x0005, 30, 0, 34, {4}, {}, {4, 5}),
             Caps(0x000D, 0x000E, 0, 0, 2, {}, {}, {7, 8}), Caps(0xFF07, 0x0001, 39, 21, 2, {9, 10}, {9, 10}, {9, 11}),
             Caps(0xFF05, 0x0004, 60, 60, 0, {14}, {14}, {}),
             Caps(0xFF05, 0x0050, 61, 61, 61, {32, 33, 34, 35, 36, 37, 38, 39, 40, 41},
                  {32, 33, 34, 35, 36, 37, 38, 39, 40, 41}, {32, 33, 34, 35, 36, 37, 38, 39, 40, 41}),
             Caps(0xFF00, 0xF900, 3, 0, 49, {50}, {}, {50})}},
        FixtureCase{"thrustmaster_tca_yoke_044f_0409.bin", {Caps(0x0001, 0x0004, 64, 0, 64, {1}, {}, {242, 243})}},
        FixtureCase{"traktor_kontrol_z2_17cc_1130.bin",
                    {Caps(0xFF01, 0x0000, 53, 95, 33, {1, 2}, {128, 129},
                          {208, 209, 210, 211, 212, 213, 214, 216, 217, 241, 243})}},
        FixtureCase{"ups_5131_2007.bin", {Caps(0x0084, 0x0004, 7, 0, 23, {11}, {}, {11})}},
        FixtureCase{"wacom_intuos_pro_pth660_056a_0357.bin",
                    {Caps(0x0001, 0x0002, 4, 0, 0, {1}, {}, {}),
                     Caps(0xFF0D, 0x0001, 192, 0, 2561, {16, 17, 19, 172}, {},
                          {2,   3,   4,   7,   12,  13,  18,  20,  21,  22,  49,  50,  51,  52,  53,  54,
                           64,  65,  66,  67,  68,  69,  96,  97,  98,  100, 204, 208, 209, 210, 211, 212,
                           213, 214, 215, 216, 217, 218, 219, 220, 221, 222, 223, 224, 225, 226, 227, 228})}}),
    [](const auto& param) {
      // The test name is the file name up to its first dot, e.g. "cherry_kbd_046a_0011.bin" gives
      // "cherry_kbd_046a_0011".
      const std::string name = param.param.File;
      return name.substr(0, name.find('.'));
    });

TEST(ReportDescriptor, CutRealDescriptorIsAnError) {
  const Bytes cherry = ReadFixture("cherry_kbd_046a_0011.bin");
  // The size check keeps the cut offsets below pointing at the items they describe.
  ASSERT_EQ(cherry.size(), 66u);
  // Byte 34 starts Logical Maximum with two data bytes, of which only one is left.
  const auto cutInItem = ParseReportDescriptor(std::span(cherry).first(36));
  ASSERT_FALSE(cutInItem.Ok());
  EXPECT_EQ(cutInItem.ErrorText(), "offset 34: truncated item");
  // Without its last byte the keyboard collection is never closed.
  const auto cutBeforeEnd = ParseReportDescriptor(std::span(cherry).first(65));
  ASSERT_FALSE(cutBeforeEnd.Ok());
  EXPECT_EQ(cutBeforeEnd.ErrorText(), "unclosed collection at end of descriptor");
}

// ---- Hand-made descriptors ----

struct DescriptorCase {
  const char* Name;
  // Worked example, NoReportIdsStillCountTheIdByte: 3 button bits, 5 padding bits and two 8-bit
  // axes make 24 bits, or 3 bytes. The id byte is still counted, giving 4, and {0} in the id list
  // stands for reports without an id.
  Bytes Descriptor;
  // Worked example, PaddingCountsAndBitsRoundUpToBytes: report 5 has 1 + 15 bits, or 2 bytes, plus
  // the id byte, giving input 3. Constant items count toward the length. Report 6 has 9 bits,
  // which rounds up to 2 bytes, plus the id byte, giving feature 3.
  std::vector<HidCollectionCaps> Collections;
};

class DescriptorTest : public testing::TestWithParam<DescriptorCase> {};

// Worked example, PopRestoresEveryGlobal: inside the Push, report 2 has 4 bytes plus id, giving
// input 5. Pop brings back report id 1, count 2 and the vendor page, so the output is 2 + 1 = 3.
// The next collection's usage 5 lands on page 0xFF00.
TEST_P(DescriptorTest, GivesTheCollectionsWindowsWouldShow) {
  // ShortUsageTakesThePageInEffectAtTheCollection expects page 0x0001, the page set after the
  // usage was read, not 0x000C. ExtendedUsageCarriesItsOwnPage takes page 0xFF00 from the high
  // half of a 4-byte usage, overriding the global page.
  const auto collections = ParseReportDescriptor(GetParam().Descriptor);
  ASSERT_TRUE(collections.Ok()) << collections.ErrorText();
  // OnlyTopLevelApplicationCollectionsAreDevices: the nested Application's feature report 2 counts
  // toward the keyboard (2 + 1 = 3). The top-level Logical collection yields no entry, and report
  // id 1 may appear again in a later collection.
  EXPECT_EQ(collections.Value(), GetParam().Collections);
}

// LocalItemsEndAtEachMainItem expects usage 0 for the second collection, because End Collection
// discards usage 8. FirstUsageOrUsageMinimumNamesTheCollection takes Mouse over Keyboard, and
// Usage Minimum 4 over Usage 8. LongestReport: 65534 bytes plus the id byte reach exactly 65535.
// DeepestNesting: the most Pushes and nested collections allowed parse, and only the outer
// collection counts, with page 0, usage 0 and no reports.
INSTANTIATE_TEST_SUITE_P(
    Cases, DescriptorTest,
    testing::Values(
        DescriptorCase{"R36Vendor", R36_VENDOR, {Caps(0xFF19, 0xFF19, 64, 64, 20, {9}, {9}, {20})}},
        DescriptorCase{"Empty", {}, {}},
        DescriptorCase{"NoReportIdsStillCountTheIdByte",
                       {0x05, 0x01, 0x09, 0x02, 0xA1, 0x01,  // Generic Desktop, Mouse, Application
                        0x05, 0x09, 0x19, 0x01, 0x29, 0x03,  //   Button 1-3
                        0x75, 0x01, 0x95, 0x03, 0x81, 0x02,  //   3 x 1 bit Input
                        0x75, 0x05, 0x95, 0x01, 0x81, 0x01,  //   5 bit Input (Constant)
                        0x05, 0x01, 0x09, 0x30, 0x09, 0x31,  //   X, Y
                        0x75, 0x08, 0x95, 0x02, 0x81, 0x06,  //   2 x 8 bit Input
                        0xC0},
                       {Caps(0x0001, 0x0002, 4, 0, 0, {0}, {}, {})}},
        DescriptorCase{"PaddingCountsAndBitsRoundUpToBytes",
                       {0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01,  // Vendor page, Usage 1, Application
                        0x85, 0x05, 0x75, 0x01, 0x95, 0x01,        //   Report ID 5, 1 x 1 bit
                        0x09, 0x01, 0x81, 0x02,                    //   Input
                        0x75, 0x01, 0x95, 0x0F, 0x81, 0x01,        //   15 x 1 bit Input (Constant)
                        0x85, 0x06, 0x95, 0x09, 0x09, 0x02,        //   Report ID 6, 9 x 1 bit
                        0xB1, 0x02,                                //   Feature
                        0xC0},
                       {Caps(0xFF00, 0x0001, 3, 0, 3, {5}, {}, {6})}},
        DescriptorCase{"LongItemsAreSkippedWhole",
                       {0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01,  // Vendor page, Usage 1, Application
                        0xFE, 0x02, 0x10, 0xC0, 0xC0,              //   long item, data C0 C0
                        0xFE, 0x00, 0xF0,                          //   long item without data
                        0x75, 0x08, 0x95, 0x04, 0x81, 0x02,        //   4 x 8 bit Input
                        0xC0},
                       {Caps(0xFF00, 0x0001, 5, 0, 0, {0}, {}, {})}},
        DescriptorCase{"PopRestoresEveryGlobal",
                       {0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01,  // Vendor page, Usage 1, Application
                        0x85, 0x01, 0x75, 0x08, 0x95, 0x02,        //   Report ID 1, 2 x 8 bit
                        0xA4,                                      //   Push
                        0x05, 0x01, 0x85, 0x02, 0x95, 0x04,        //   Generic Desktop, Report ID 2, count 4
                        0x81, 0x02,                                //   Input: report 2, 4 bytes
                        0xB4,                                      //   Pop
                        0x91, 0x02,                                //   Output: report 1, 2 bytes
                        0xC0,                                      //
                        0x09, 0x05, 0xA1, 0x01,                    // Usage 5 on the restored page
                        0x85, 0x03, 0x95, 0x01, 0x81, 0x02,        //   Report ID 3, 1 x 8 bit Input
                        0xC0},
                       {Caps(0xFF00, 0x0001, 5, 3, 0, {2}, {1}, {}), Caps(0xFF00, 0x0005, 2, 0, 0, {3}, {}, {})}},
        DescriptorCase{"ExtendedUsageCarriesItsOwnPage",
                       {0x05, 0x01,                    // Generic Desktop
                        0x0B, 0x01, 0x00, 0x00, 0xFF,  // Usage (0xFF00:0x0001)
                        0xA1, 0x01, 0x85, 0x01, 0x75, 0x08, 0x95, 0x01, 0x81, 0x02, 0xC0},
                       {Caps(0xFF00, 0x0001, 2, 0, 0, {1}, {}, {})}},
        DescriptorCase{"ShortUsageTakesThePageInEffectAtTheCollection",
                       {0x05, 0x0C, 0x09, 0x06, 0x05, 0x01,  // Consumer, Usage 6, Generic Desktop
                        0xA1, 0x01, 0x85, 0x01, 0x75, 0x08, 0x95, 0x01, 0x81, 0x02, 0xC0},
                       {Caps(0x0001, 0x0006, 2, 0, 0, {1}, {}, {})}},
        DescriptorCase{"FirstUsageOrUsageMinimumNamesTheCollection",
                       {0x05, 0x01, 0x09, 0x02, 0x09, 0x06,  // Generic Desktop, Mouse, Keyboard
                        0xA1, 0x01, 0x85, 0x01, 0x75, 0x08, 0x95, 0x01, 0x81, 0x02,
                        0xC0, 0x05, 0x09, 0x19, 0x04, 0x29, 0x07, 0x09, 0x08,  // Button, Usage 4-7, Usage 8
                        0xA1, 0x01, 0x85, 0x02, 0x81, 0x02, 0xC0},
                       {Caps(0x0001, 0x0002, 2, 0, 0, {1}, {}, {}), Caps(0x0009, 0x0004, 2, 0, 0, {2}, {}, {})}},
        DescriptorCase{"LocalItemsEndAtEachMainItem",
                       {0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01,   // Vendor page, Usage 1, Application
                        0x85, 0x01, 0x75, 0x08, 0x95, 0x01,         //   Report ID 1, 1 x 8 bit
                        0x09, 0x07, 0x81, 0x02,                     //   Usage 7, Input
                        0x09, 0x08, 0xC0,                           //   Usage 8, End Collection
                        0xA1, 0x01, 0x85, 0x02, 0x81, 0x02, 0xC0},  // Application without a usage
                       {Caps(0xFF00, 0x0001, 2, 0, 0, {1}, {}, {}), Caps(0xFF00, 0x0000, 2, 0, 0, {2}, {}, {})}},
        DescriptorCase{"DesignatorsStringsAndDelimitersAreAccepted",
                       {0x05, 0x01,                                      // Generic Desktop
                        0xA9, 0x01, 0x09, 0x02, 0x09, 0x01, 0xA9, 0x00,  // Delimiter set: Mouse, Pointer
                        0x39, 0x01, 0x49, 0x01, 0x59, 0x02,              // Designator Index, Min, Max
                        0x79, 0x03, 0x89, 0x01, 0x99, 0x02,              // String Index, Min, Max
                        0xA1, 0x01, 0x85, 0x04, 0x75, 0x08, 0x95, 0x03, 0x09, 0x30, 0x81, 0x02, 0xC0},
                       {Caps(0x0001, 0x0002, 4, 0, 0, {4}, {}, {})}},
        DescriptorCase{"OnlyTopLevelApplicationCollectionsAreDevices",
                       {0x05, 0x01, 0x09, 0x06, 0xA1, 0x01,        // Keyboard, Application
                        0x85, 0x01, 0x75, 0x08, 0x95, 0x08,        //   Report ID 1, 8 x 8 bit
                        0x81, 0x02,                                //   Input
                        0x09, 0x01, 0xA1, 0x01,                    //   nested Application
                        0x85, 0x02, 0x95, 0x02, 0xB1, 0x02,        //     Report ID 2, Feature 2 bytes
                        0xC0, 0xC0,                                //
                        0x05, 0x0C, 0x09, 0x01, 0xA1, 0x02,        // Consumer, top-level Logical
                        0x85, 0x03, 0x95, 0x04, 0x81, 0x02,        //   Report ID 3, Input (no device)
                        0xC0,                                      //
                        0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01,  // Vendor Application
                        0x85, 0x01, 0x95, 0x03, 0x81, 0x02,        //   Report ID 1 again, 3 bytes
                        0xC0},
                       {Caps(0x0001, 0x0006, 9, 0, 3, {1}, {}, {2}), Caps(0xFF00, 0x0001, 4, 0, 0, {1}, {}, {})}},
        DescriptorCase{"LongestReport",
                       {0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01,  // Vendor page, Usage 1, Application
                        0x75, 0x08, 0x96, 0xFE, 0xFF,              //   65534 x 8 bit
                        0x81, 0x02, 0xC0},
                       {Caps(0xFF00, 0x0001, 65535, 0, 0, {0}, {}, {})}},
        DescriptorCase{"DeepestNesting",
                       Concat({Repeat({0xA4}, HID_MAX_NESTING), Repeat({0xA1, 0x01}, HID_MAX_NESTING),
                               Repeat({0xC0}, HID_MAX_NESTING)}),
                       {Caps(0x0000, 0x0000, 0, 0, 0, {}, {}, {})}}),
    [](const auto& param) { return std::string(param.param.Name); });

// ---- Errors ----

struct ErrorCase {
  const char* Name;
  // Offsets count from 0 at the first byte of the item at fault, e.g. in EndCollectionTwice the
  // second 0xC0 sits at offset 5.
  Bytes Descriptor;
  // The expected messages fix the limit at 64: CollectionsTooDeep fails on the 65th two-byte
  // Collection at offset 64 × 2 = 128, and PushTooDeep fails on the 65th one-byte Push at offset
  // 64.
  const char* Message;
};

class DescriptorErrorTest : public testing::TestWithParam<ErrorCase> {};

// ReportOneBitTooLong: 65534 bytes and one bit round up to 65535 bytes, and the id byte makes
// 65536, so the second Input item at offset 18 fails.
TEST_P(DescriptorErrorTest, NamesTheOffsetAndTheFault) {
  // ReportSizeTimesCountBeyond32Bits: 0xFFFFFFFF times 0xFFFFFFFF does not fit in 32 bits. The
  // test expects a length error at offset 16, the Output item, and no wrapped small value.
  const auto collections = ParseReportDescriptor(GetParam().Descriptor);
  ASSERT_FALSE(collections.Ok());
  // ReportsWithIdThenWithout: Pop brings back the state before any Report ID, so the Feature at
  // offset 10 has no id after report 1 had one, which counts as mixing.
  EXPECT_EQ(collections.ErrorText(), GetParam().Message);
}

// LongItemDataCut fails at offset 0 because the item announces 4 data bytes but only 3 follow its
// tag. LongItemHeaderCut lacks the tag byte after the size. A Report ID item without data, as in
// ReportIdWithoutData, is read as id 0. Delimiter data must be exactly 1 to open or 0 to close,
// and no main item may appear while a set is open.
INSTANTIATE_TEST_SUITE_P(
    Cases, DescriptorErrorTest,
    testing::Values(
        ErrorCase{"ShortItemCut", {0x05, 0x01, 0x09}, "offset 2: truncated item"},
        ErrorCase{"FourByteItemCut", {0x05, 0x01, 0x0B, 0x01, 0x00, 0x00}, "offset 2: truncated item"},
        ErrorCase{"LongItemHeaderCut", {0x06, 0x00, 0xFF, 0xFE, 0x01}, "offset 3: truncated item"},
        ErrorCase{"LongItemDataCut", {0xFE, 0x04, 0x10, 0x01, 0x02, 0x03}, "offset 0: truncated item"},
        ErrorCase{"EndCollectionFirst", {0xC0}, "offset 0: End Collection without Collection"},
        ErrorCase{
            "EndCollectionTwice", {0x09, 0x01, 0xA1, 0x01, 0xC0, 0xC0}, "offset 5: End Collection without Collection"},
        ErrorCase{"UnclosedCollection",
                  {0x05, 0x01, 0x09, 0x06, 0xA1, 0x01, 0xA1, 0x00, 0xC0},
                  "unclosed collection at end of descriptor"},
        ErrorCase{"CollectionsTooDeep", Repeat({0xA1, 0x00}, HID_MAX_NESTING + 1),
                  "offset 128: collections nested deeper than 64"},
        ErrorCase{"PopWithoutPush", {0xA4, 0xB4, 0xB4}, "offset 2: Pop without Push"},
        ErrorCase{"PushTooDeep", Repeat({0xA4}, HID_MAX_NESTING + 1), "offset 64: Push nested deeper than 64"},
        ErrorCase{"ReportIdZero", {0x85, 0x00}, "offset 0: Report ID 0 is not 1-255"},
        ErrorCase{"ReportIdWithoutData", {0x84}, "offset 0: Report ID 0 is not 1-255"},
        ErrorCase{"ReportIdAbove255", {0x05, 0x01, 0x86, 0x00, 0x01}, "offset 2: Report ID 256 is not 1-255"},
        ErrorCase{"ReportsWithAndWithoutIds",
                  {0x09, 0x01, 0xA1, 0x01, 0x75, 0x08, 0x95, 0x01, 0x81, 0x02, 0x85, 0x01, 0x81, 0x02, 0xC0},
                  "offset 12: reports with and without Report ID mixed"},
        ErrorCase{"ReportsWithIdThenWithout",
                  {0xA4,                                            // Push (no Report ID yet)
                   0x85, 0x01, 0x75, 0x08, 0x95, 0x01, 0xB1, 0x02,  // Feature of report 1
                   0xB4, 0xB1, 0x02},                               // Pop, Feature without id
                  "offset 10: reports with and without Report ID mixed"},
        ErrorCase{"NestedDelimiter", {0xA9, 0x01, 0xA9, 0x01}, "offset 2: nested Delimiter"},
        ErrorCase{"DelimiterCloseWithoutOpen", {0xA9, 0x00}, "offset 0: Delimiter close without open"},
        ErrorCase{
            "DelimiterNeitherOpenNorClose", {0xA9, 0x02}, "offset 0: Delimiter 2 is neither open (1) nor close (0)"},
        ErrorCase{"MainItemInsideDelimiter",
                  {0xA9, 0x01, 0x09, 0x01, 0xA1, 0x01},
                  "offset 4: main item inside an open Delimiter set"},
        ErrorCase{"ReportOneBitTooLong",
                  {0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01,  // Vendor page, Usage 1, Application
                   0x75, 0x08, 0x96, 0xFE, 0xFF, 0x81, 0x02,  //   65534 x 8 bit Input
                   0x75, 0x01, 0x95, 0x01, 0x81, 0x02,        //   one bit more
                   0xC0},
                  "offset 18: input report (no id) longer than 65535 bytes"},
        ErrorCase{"ReportSizeTimesCountBeyond32Bits",
                  {0x09, 0x01, 0xA1, 0x01, 0x85, 0x07,  // Usage 1, Application, Report ID 7
                   0x77, 0xFF, 0xFF, 0xFF, 0xFF,        //   Report Size 0xFFFFFFFF
                   0x97, 0xFF, 0xFF, 0xFF, 0xFF,        //   Report Count 0xFFFFFFFF
                   0x91, 0x02, 0xC0},
                  "offset 16: output report 7 longer than 65535 bytes"}),
    [](const auto& param) { return std::string(param.param.Name); });

// ---- Description ----

TEST(ReportDescriptor, DescribeCollectionGivesOneLineWithLengthsAndIds) {
  // Page and usage print as four uppercase hex digits, and lengths print in decimal.
  EXPECT_EQ(DescribeCollection(Caps(0xFF19, 0xFF19, 64, 64, 20, {9}, {9}, {20})),
            "usage page 0xFF19 usage 0xFF19, input 64 (ids 9), output 64 (ids 9), feature 20 (ids 20)");
  // The id list {0} prints as "(no ids)", and an empty list prints no parenthesis at all, as the
  // feature 0 shows.
  EXPECT_EQ(DescribeCollection(Caps(0x0001, 0x0006, 9, 2, 0, {0}, {0}, {})),
            "usage page 0x0001 usage 0x0006, input 9 (no ids), output 2 (no ids), feature 0");
  EXPECT_EQ(DescribeCollection(Caps(0x000C, 0x0001, 2, 0, 4, {17, 18, 19}, {}, {9})),
            "usage page 0x000C usage 0x0001, input 2 (ids 17 18 19), output 0, feature 4 (ids 9)");
}

}  // namespace
}  // namespace r36
