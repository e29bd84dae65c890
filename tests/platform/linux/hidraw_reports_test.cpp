/*
 * Tests the hidraw backend's pure helpers. RouteInputReport hands a raw read to the collection
 * that declares its report id, FitsOutputReport checks an output report against a collection, and
 * UsesReportIds decides whether a node numbers its reports. The others parse sysfs HID_ID and hex
 * attributes, hash a USB location into a stable number, and decode a USB string descriptor. Table
 * cases run through parameterised suites, each named after its case's name field.
 */
#include "platform/linux/hidraw_reports.h"

#include <gtest/gtest.h>

#include <utility>

namespace r36 {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Sets only the input and output fields, leaving feature fields at their defaults. An id list of
// {0} stands for a collection without report ids, as UNNUMBERED uses it.
HidCollectionCaps Collection(std::uint16_t inputLength, Bytes inputIds, std::uint16_t outputLength = 0,
                             Bytes outputIds = {}) {
  HidCollectionCaps caps;
  caps.InputReportByteLength = inputLength;
  caps.InputReportIds = std::move(inputIds);
  caps.OutputReportByteLength = outputLength;
  caps.OutputReportIds = std::move(outputIds);
  return caps;
}

// A node with two numbered collections: ids 1 and 2 (8-byte reports) and id 5 (4 bytes).
const std::vector<HidCollectionCaps> NUMBERED = {Collection(8, {1, 2}), Collection(4, {5})};
// A node without report ids: reads carry no id byte.
const std::vector<HidCollectionCaps> UNNUMBERED = {Collection(4, {0}, 3, {0})};

// When `routed` is false the read must be dropped, and the remaining expected fields are not
// checked.
struct RouteCase {
  const char* name;
  const std::vector<HidCollectionCaps>* collections;
  Bytes raw;
  bool routed;
  std::size_t collection;
  std::uint8_t reportId;
  Bytes data;
};

class HidrawRouteInput : public testing::TestWithParam<RouteCase> {};

TEST_P(HidrawRouteInput, GoesToTheCollectionThatDeclaresTheId) {
  const RouteCase& c = GetParam();
  const auto routed = RouteInputReport(*c.collections, c.raw);
  ASSERT_EQ(routed.has_value(), c.routed);
  // Stops here for dropped reads, since the fields below exist only when an optional was returned.
  if (!routed) return;
  EXPECT_EQ(routed->Collection, c.collection);
  EXPECT_EQ(routed->ReportId, c.reportId);
  EXPECT_EQ(routed->Data, c.data);
}

// On NUMBERED the first byte is the id, and in every case here the expected data is one byte
// shorter than the collection's input length. So id 5 (length 4) gives 3 data bytes: {5, 0xA0} is
// padded to {0xA0, 0, 0} and {5, 1..6} is cut to {1, 2, 3}. An id no collection declares, id 0 on
// a numbered node, or an empty read is dropped.
INSTANTIATE_TEST_SUITE_P(
    Cases, HidrawRouteInput,
    testing::Values(
        RouteCase{"FirstIdOfFirstCollection",
                  &NUMBERED,
                  {1, 10, 11, 12, 13, 14, 15, 16},
                  true,
                  0,
                  1,
                  {10, 11, 12, 13, 14, 15, 16}},
        RouteCase{"SecondIdOfFirstCollection", &NUMBERED, {2, 9, 9, 9, 9, 9, 9, 9}, true, 0, 2, {9, 9, 9, 9, 9, 9, 9}},
        RouteCase{"IdOfSecondCollection", &NUMBERED, {5, 0xA0, 0xA1, 0xA2}, true, 1, 5, {0xA0, 0xA1, 0xA2}},
        RouteCase{"ShortReportPaddedWithZeros", &NUMBERED, {5, 0xA0}, true, 1, 5, {0xA0, 0, 0}},
        RouteCase{"LongReportCut", &NUMBERED, {5, 1, 2, 3, 4, 5, 6}, true, 1, 5, {1, 2, 3}},
        RouteCase{"UndeclaredIdDropped", &NUMBERED, {7, 1, 2, 3}, false, 0, 0, {}},
        RouteCase{"IdZeroOnNumberedNodeDropped", &NUMBERED, {0, 1, 2, 3}, false, 0, 0, {}},
        RouteCase{"EmptyReadDropped", &NUMBERED, {}, false, 0, 0, {}},
        // Without ids the first byte is data, not an id.
        RouteCase{"UnnumberedKeepsFirstByte", &UNNUMBERED, {0x07, 0x08, 0x09}, true, 0, 0, {0x07, 0x08, 0x09}},
        RouteCase{"UnnumberedFirstByteLooksLikeAnId", &UNNUMBERED, {0x05, 0x00, 0x01}, true, 0, 0, {0x05, 0x00, 0x01}}),
    [](const auto& test) { return std::string(test.param.name); });

// A collection with input length 0 and no input ids routes nothing, and neither does a node with
// no collections at all.
TEST(HidrawRouteInput, NodeWithoutInputReportsRoutesNothing) {
  const std::vector<HidCollectionCaps> outputOnly = {Collection(0, {}, 9, {3})};
  EXPECT_FALSE(RouteInputReport(outputOnly, Bytes{3, 1, 2}).has_value());
  EXPECT_FALSE(RouteInputReport({}, Bytes{3, 1, 2}).has_value());
}

struct OutputCase {
  const char* name;
  HidCollectionCaps caps;
  Bytes report;
  bool fits;
};

class HidrawOutputReport : public testing::TestWithParam<OutputCase> {};

// The report's length includes its id byte: {9, 1, 2, 3} fits length 4 with id 9. A collection
// without ids needs a leading 0. One byte short or long, an undeclared id, no output reports or an
// empty report all fail.
TEST_P(HidrawOutputReport, NeedsTheCollectionsLengthAndADeclaredId) {
  EXPECT_EQ(FitsOutputReport(GetParam().caps, GetParam().report), GetParam().fits);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HidrawOutputReport,
    testing::Values(OutputCase{"DeclaredIdAndLength", Collection(0, {}, 4, {9}), {9, 1, 2, 3}, true},
                    OutputCase{"TooShort", Collection(0, {}, 4, {9}), {9, 1, 2}, false},
                    OutputCase{"TooLong", Collection(0, {}, 4, {9}), {9, 1, 2, 3, 4}, false},
                    OutputCase{"UndeclaredId", Collection(0, {}, 4, {9}), {8, 1, 2, 3}, false},
                    OutputCase{"NoIdsNeedsZeroByte", Collection(0, {}, 3, {0}), {0, 1, 2}, true},
                    OutputCase{"NoIdsRejectsNonZero", Collection(0, {}, 3, {0}), {1, 1, 2}, false},
                    OutputCase{"NoOutputReports", Collection(8, {1}), {1}, false},
                    OutputCase{"Empty", Collection(0, {}, 4, {9}), {}, false}),
    [](const auto& test) { return std::string(test.param.name); });

// One nonzero id in any of input, output or feature of any collection makes the node numbered. The
// {0} lists of UNNUMBERED do not count.
TEST(HidrawReportIds, NumberedWhenAnyTypeOfAnyCollectionHasAnId) {
  EXPECT_TRUE(UsesReportIds(NUMBERED));
  EXPECT_FALSE(UsesReportIds(UNNUMBERED));
  HidCollectionCaps featureOnly;
  featureOnly.FeatureReportIds = {20};
  EXPECT_TRUE(UsesReportIds(std::vector<HidCollectionCaps>{UNNUMBERED[0], featureOnly}));
}

// HID_ID is bus:vendor:product in hex, and a trailing newline is accepted. The bad cases are empty
// text, a missing or empty field, a field of seven digits, a non-hex digit and a vendor that does
// not fit 16 bits.
TEST(HidrawAttributes, HidIdAndHexAttributes) {
  const auto ids = ParseHidId("0003:00001209:00000001\n");
  ASSERT_TRUE(ids.has_value());
  EXPECT_EQ(ids->Bus, 3);
  EXPECT_EQ(ids->VendorId, 0x1209);
  EXPECT_EQ(ids->ProductId, 0x0001);
  const auto bluetooth = ParseHidId("0005:0000046D:0000B01A");
  ASSERT_TRUE(bluetooth.has_value());
  EXPECT_EQ(bluetooth->VendorId, 0x046D);
  EXPECT_EQ(bluetooth->ProductId, 0xB01A);
  for (const char* bad : {"", "0003:00001209", "0003:0001209:", "0003:12G9:0001", "0003:00011209:0001", "0003::0001"})
    EXPECT_FALSE(ParseHidId(bad).has_value()) << bad;

  // The result must fit 16 bits, so "10000" fails. Empty text and inner spaces fail too, while a
  // trailing newline is accepted.
  EXPECT_EQ(ParseHexAttribute("0123\n"), 0x0123);
  EXPECT_EQ(ParseHexAttribute("ffff"), 0xFFFF);
  EXPECT_FALSE(ParseHexAttribute("").has_value());
  EXPECT_FALSE(ParseHexAttribute("10000").has_value());
  EXPECT_FALSE(ParseHexAttribute("01 23").has_value());
}

TEST(HidrawAttributes, LocationNumberTellsPortsApartAndStaysTheSameInEveryBuild) {
  // Neighbouring ports on one hub and the same port on two buses give different numbers here.
  EXPECT_NE(LocationNumber("1-1.2"), LocationNumber("1-1.3"));
  EXPECT_NE(LocationNumber("1-1"), LocationNumber("2-1"));
  // Known FNV-1a values: the number must be the same in every run and build of the program.
  // "" and "1-1" hash with the top bit set, which the number drops to stay non-negative.
  const std::pair<const char*, int> known[] = {
      {"", 0x011C9DC5}, {"1-1", 0x643FD256}, {"1-1.2", 0x6F6A6D2E}, {"3-4.4.1", 0x5AB604F4}};
  for (const auto& [location, number] : known) EXPECT_EQ(LocationNumber(location), number) << location;
}

struct StringCase {
  const char* name;
  Bytes bytes;
  std::optional<std::string> text;
};

class HidrawStringDescriptor : public testing::TestWithParam<StringCase> {};

// The first byte is the descriptor's declared length, the second its type, which must be 3. The
// text is the UTF-16 little-endian units after those two bytes.
TEST_P(HidrawStringDescriptor, DecodesUtf16LittleEndian) {
  EXPECT_EQ(ParseUsbStringDescriptor(GetParam().bytes), GetParam().text);
}

// Only the declared length is used, so {4, 3, 'A', 0, 'B', 0} gives "A", and length 2 gives the
// empty string. A declared length beyond the received bytes or below the two-byte header, a type
// other than 3, or a single byte gives nullopt.
INSTANTIATE_TEST_SUITE_P(Cases, HidrawStringDescriptor,
                         testing::Values(StringCase{"Ascii", {8, 3, 'R', 0, '3', 0, '6', 0}, "R36"},
                                         StringCase{"NonAscii", {6, 3, 0xFC, 0x00, 0x2E, 0x65}, "\xC3\xBC\xE6\x94\xAE"},
                                         StringCase{"LengthShorterThanReceived", {4, 3, 'A', 0, 'B', 0}, "A"},
                                         StringCase{"EmptyString", {2, 3}, ""},
                                         StringCase{"LengthBeyondReceived", {10, 3, 'A', 0}, std::nullopt},
                                         StringCase{"NotAStringDescriptor", {4, 1, 'A', 0}, std::nullopt},
                                         StringCase{"LengthBelowHeader", {1, 3}, std::nullopt},
                                         StringCase{"Truncated", {4}, std::nullopt}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace r36
