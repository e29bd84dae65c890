/*
 * Checks how device-id files are read. ParseIdsLine turns one text line into a class name, a
 * keyboard VID:PID and numbered bootloader ids, or into a refusal whose text names the fault.
 * FormatIdsLine must write a parsed line back so that it parses the same. DeviceIdsRegistry starts
 * from built-in classes and takes lines through AddText and AddFile; each refused line comes back
 * as a "file:line: reason" string while the other lines are still added. RecogniseUnconfigured
 * checks whether an unknown device's HID collections look like this keyboard.
 */
#include "drivers/ids_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "device/usb_ids.h"
#include "drivers/device_classes.h"
#include "drivers/unconfigured_devices.h"
#include "support/temp_folder.h"

namespace r36 {
namespace {

struct LineCase {
  const char* Name;
  const char* Text;
  std::optional<IdsLine> Parsed;  // nullopt with an empty ErrorPart: nothing on the line
  const char* ErrorPart;          // text the refusal must contain; empty when the line parses
};

TEST(IdsLineTest, ParsesOrRefusesEachForm) {
  // Tabs, trailing spaces, "\r" and "#" comments are skipped, and hex ids may have fewer than four
  // digits. Bootloaders follow the keyboard ids as VARIANT=VID:PID; variants 2 and 3 are accepted,
  // while 1 and 5 are refused.
  const std::vector<LineCase> cases = {
      {"keyboard alone", "R36 3151:4011", IdsLine{"R36", {0x3151, 0x4011}, {}}, ""},
      {"short digits and tabs", "\tR36\t1:2 ", IdsLine{"R36", {0x0001, 0x0002}, {}}, ""},
      {"with bootloaders", "R36 3151:4011 3=3151:4013 2=3151:4012",
       IdsLine{"R36", {0x3151, 0x4011}, {{3, {0x3151, 0x4013}}, {2, {0x3151, 0x4012}}}}, ""},
      {"comment after the ids", "R36 3151:4011 # the office keyboard", IdsLine{"R36", {0x3151, 0x4011}, {}}, ""},
      {"comment line", "  # R36 3151:4011", std::nullopt, ""},
      {"empty line", "   \r", std::nullopt, ""},
      {"class without ids", "R36", std::nullopt, "expected CLASS VID:PID"},
      {"bad hexadecimal", "R36 31g1:4011", std::nullopt, "'31g1:4011' is not VID:PID"},
      {"five digits", "R36 31510:4011", std::nullopt, "is not VID:PID"},
      {"no colon", "R36 31514011", std::nullopt, "is not VID:PID"},
      {"empty product", "R36 3151:", std::nullopt, "is not VID:PID"},
      {"vendor zero", "R36 0:4011", std::nullopt, "vendor id 0"},
      {"unknown variant", "R36 3151:4011 5=3151:4015", std::nullopt, "'5' is no bootloader variant"},
      {"variant 1 has no ids", "R36 3151:4011 1=3151:4015", std::nullopt, "'1' is no bootloader variant"},
      {"variant twice", "R36 3151:4011 3=3151:4013 3=3151:4014", std::nullopt, "variant 3 is given twice"},
      {"bootloader without variant", "R36 3151:4011 3151:4013", std::nullopt, "expected CLASS VID:PID"},
      {"bad bootloader ids", "R36 3151:4011 3=zz:1", std::nullopt, "'zz:1' is not VID:PID"},
      {"odd class name", "R3=6 3151:4011", std::nullopt, "is not a device class name"},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const auto parsed = ParseIdsLine(c.Text);
    // An empty ErrorPart marks a line that must parse; a nullopt result then means the line held
    // nothing.
    if (std::string_view(c.ErrorPart).empty()) {
      ASSERT_TRUE(parsed.Ok()) << parsed.ErrorText();
      EXPECT_EQ(parsed.Value(), c.Parsed);
      // Only lines with content are formatted back, and reparsing the text must give an equal
      // IdsLine.
      if (parsed.Value()) {
        EXPECT_EQ(ParseIdsLine(FormatIdsLine(*parsed.Value())).Value(), parsed.Value());
      }
    } else {
      ASSERT_FALSE(parsed.Ok());
      // A refusal only has to contain ErrorPart, so the wording around it may change.
      EXPECT_NE(parsed.ErrorText().find(c.ErrorPart), std::string::npos) << parsed.ErrorText();
    }
  }
}

// Two classes, so that ids of another class can be tried.
DeviceIdsRegistry TwoClasses() {
  // MOUSE gets a keyboard and a variant-2 bootloader by hand. R36 gets its ids from BuildDeviceIds
  // on 1209:0001; the refusal cases below show these include a variant-3 bootloader at 1209:0003.
  DeviceIds mouse;
  mouse.Keyboards = {{0x1209, 0x0010}};
  mouse.Bootloaders = {{2, {0x1209, 0x0011}}};
  return DeviceIdsRegistry({{"R36", BuildDeviceIds({0x1209, 0x0001})}, {"MOUSE", mouse}});
}

struct RefusalCase {
  const char* Name;
  const char* Line;
  const char* ErrorPart;
};

TEST(DeviceIdsRegistryTest, RefusesLinesThatClashWithKnownIds) {
  // Each line clashes with ids already known: a built-in keyboard, another class's keyboard or
  // bootloader, a bootloader used as a keyboard, or a keyboard named as its own bootloader.
  const std::vector<RefusalCase> cases = {
      {"no such class", "KEYPAD 3151:4011", "'KEYPAD' is no device class"},
      {"the build's own ids", "R36 1209:0001", "a duplicate: R36 already has them (built in)"},
      {"a keyboard of another class", "R36 1209:0010", "a keyboard of device class MOUSE"},
      {"a bootloader's ids as keyboard", "R36 1209:0003", "bootloader variant 3 of device class R36"},
      {"another class's bootloader", "R36 3151:4011 2=1209:0011", "bootloader variant 2 of device class MOUSE"},
      {"own bootloader of another variant", "R36 3151:4011 2=1209:0003", "bootloader variant 3 of device class R36"},
      {"a keyboard's ids as bootloader", "R36 3151:4011 3=1209:0010", "a keyboard of device class MOUSE"},
      {"keyboard is its own bootloader", "R36 3151:4011 3=3151:4011", "cannot be the keyboard and its bootloader"},
  };
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.Name);
    DeviceIdsRegistry ids = TwoClasses();
    const std::vector<std::string> refused = ids.AddText("ids.conf", std::string("\n") + c.Line + "\n");
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_TRUE(refused[0].starts_with("ids.conf:2: ")) << refused[0];
    EXPECT_NE(refused[0].find(c.ErrorPart), std::string::npos) << refused[0];
    // A refused line adds nothing, not even its valid keyboard id when only a bootloader clashed.
    EXPECT_FALSE(ids.Find("R36")->HasKeyboard({0x3151, 0x4011}));
  }
}

TEST(DeviceIdsRegistryTest, AddsKeyboardsAndBootloadersAroundRefusedLines) {
  DeviceIdsRegistry ids = TwoClasses();
  const std::vector<std::string> refused = ids.AddText("a.conf",
                                                       "# office\n"
                                                       "R36 3151:4011 3=3151:4013\n"
                                                       "R36 3151:40zz\n"
                                                       "R36 3151:4011\n"
                                                       "R36 3151:4012 3=3151:4013\n"
                                                       "MOUSE 3151:5000");
  EXPECT_EQ(refused, (std::vector<std::string>{"a.conf:3: '3151:40zz' is not VID:PID in hexadecimal (e.g. 3151:4011)",
                                               "a.conf:4: 3151:4011 is a duplicate: R36 already has them (a.conf:2)"}));
  const DeviceIds& r36 = *ids.Find("R36");
  // The built-in keyboard comes first, then the file's keyboards in line order, with no second
  // 3151:4011.
  EXPECT_EQ(r36.Keyboards, (std::vector<UsbId>{{0x1209, 0x0001}, {0x3151, 0x4011}, {0x3151, 0x4012}}));
  // Two keyboards share one bootloader; it is kept once.
  EXPECT_TRUE(r36.HasBootloader(3, {0x3151, 0x4013}));
  EXPECT_EQ(std::ranges::count(r36.Bootloaders, std::pair{3, UsbId{0x3151, 0x4013}}), 1);
  EXPECT_TRUE(r36.HasBootloader(3, {0x1209, 0x0003}));
  // A MOUSE keyboard is found by its id, while a bootloader id is no keyboard of any class.
  EXPECT_EQ(ids.ClassOfKeyboard({0x3151, 0x5000}), "MOUSE");
  EXPECT_EQ(ids.ClassOfKeyboard({0x3151, 0x4013}), std::nullopt);
}

TEST(DeviceIdsRegistryTest, LaterFilesAddAndAFileWithBadLinesDoesNotStopTheOthers) {
  test::TempFolder data;
  test::TempFolder config;
  // The data file has one good and one bad line. The config file repeats the data file's keyboard
  // and adds a new keyboard with a variant-4 bootloader.
  data.WriteText(IDS_FILE_NAME, "R36 3151:4011\nR36 nonsense\n");
  config.WriteText(IDS_FILE_NAME, "R36 3151:4011\nR36 3151:4022 4=3151:4024\n");
  std::vector<std::string> refused;
  // A system folder that does not exist is passed between the two and must add no refusal.
  const std::filesystem::path missingSystem = data / "no-such-folder";
  const DeviceIdsRegistry ids = LoadDeviceIds(IdsFiles(data.Path(), missingSystem, config.Path()), refused);
  ASSERT_EQ(refused.size(), 2u);
  EXPECT_TRUE(refused[0].starts_with((data / IDS_FILE_NAME).string() + ":2: ")) << refused[0];
  EXPECT_TRUE(refused[1].starts_with((config / IDS_FILE_NAME).string() + ":1: ")) << refused[1];
  const DeviceIds& r36 = *ids.Find("R36");
  EXPECT_TRUE(r36.HasKeyboard({0x3151, 0x4011}));
  EXPECT_TRUE(r36.HasKeyboard({0x3151, 0x4022}));
  EXPECT_TRUE(r36.HasBootloader(4, {0x3151, 0x4024}));
  // The built-in ids stay beside those from the files.
  EXPECT_TRUE(r36.HasKeyboard({R36_VID, R36_PID}));
}

TEST(DeviceIdsRegistryTest, AFolderInPlaceOfTheFileIsRefusedByName) {
  test::TempFolder folder;
  // A directory carrying the ids file's name is refused with its path and "not a file" instead of
  // being read.
  std::filesystem::create_directory(folder / IDS_FILE_NAME);
  DeviceIdsRegistry ids = TwoClasses();
  EXPECT_EQ(ids.AddFile(folder / IDS_FILE_NAME),
            (std::vector<std::string>{(folder / IDS_FILE_NAME).string() + ": not a file"}));
}

// Capabilities that recognition accepts: usage page and usage 0xFF19, 64-byte input and output
// reports, and report id 9 in both directions.
HidCollectionCaps R36Collection() {
  HidCollectionCaps caps;
  caps.UsagePage = caps.Usage = 0xFF19;
  caps.InputReportByteLength = caps.OutputReportByteLength = 64;
  caps.InputReportIds = caps.OutputReportIds = {9};
  return caps;
}

struct CollectionCase {
  const char* Name;
  UsbId Id;
  void (*Change)(HidCollectionCaps&);
  bool Recognised;
};

TEST(UnconfiguredDevicesTest, RecognisesTheR36CollectionUnderUnknownIdsOnly) {
  // Every case but the first breaks one of these requirements. The build's own ids are already
  // configured, so they are not reported even with a matching collection.
  const std::vector<CollectionCase> cases = {
      {"R36 collection, unknown ids", {0x3151, 0x4011}, [](HidCollectionCaps&) {}, true},
      {"R36 collection, the build's ids", {R36_VID, R36_PID}, [](HidCollectionCaps&) {}, false},
      {"other usage page", {0x3151, 0x4011}, [](HidCollectionCaps& c) { c.UsagePage = 0xFF00; }, false},
      {"other usage", {0x3151, 0x4011}, [](HidCollectionCaps& c) { c.Usage = 0x0001; }, false},
      {"32-byte input", {0x3151, 0x4011}, [](HidCollectionCaps& c) { c.InputReportByteLength = 32; }, false},
      {"65-byte output", {0x3151, 0x4011}, [](HidCollectionCaps& c) { c.OutputReportByteLength = 65; }, false},
      {"report 9 not an input", {0x3151, 0x4011}, [](HidCollectionCaps& c) { c.InputReportIds = {8}; }, false},
      {"report 9 not an output",
       {0x3151, 0x4011},
       [](HidCollectionCaps& c) {
         c.OutputReportIds = {1, 2};
       },
       false},
  };
  std::vector<std::string> refused;
  // No files are given, so only the built-in ids are known.
  const DeviceIdsRegistry ids = LoadDeviceIds({}, refused);
  for (const CollectionCase& c : cases) {
    SCOPED_TRACE(c.Name);
    HidCollectionCaps keyboard = R36Collection();
    c.Change(keyboard);
    HidCollectionCaps plain;  // a keyboard's boot collection beside it
    plain.UsagePage = 0x0001;
    plain.Usage = 0x0006;
    // The plain collection comes first, so recognition has to look past a collection that does not
    // match.
    const std::vector<HidCollectionCaps> collections = {plain, keyboard};
    const auto recognised = RecogniseUnconfigured(c.Id, collections, ids);
    EXPECT_EQ(recognised.has_value(), c.Recognised);
    if (recognised) {
      // The hint names the device's VID:PID and the command that adds it; only the first case
      // reaches this check, with 3151:4011.
      EXPECT_EQ(UnconfiguredHint(*recognised),
                "An R36 Plus-like keyboard at 3151:4011 is not configured; 'r36ctl device add 3151:4011' uses it.");
    }
  }
}

}  // namespace
}  // namespace r36
