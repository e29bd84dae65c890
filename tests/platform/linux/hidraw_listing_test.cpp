/*
 * Tests the text and JSON forms of the hidraw listing. DescribeAccess turns a node's open errno
 * into the access column. DescribeNodes renders a list of HidNodeInfo either as one line per node
 * plus one indented line per collection, or as a single JSON object. A fixture node whose product
 * name holds a quote and a trailing backslash checks how each form escapes text.
 */
#include "platform/linux/hidraw_listing.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace r36 {
namespace {

// Only the open errno varies between calls. The name's quote and trailing backslash exercise
// escaping, and the single collection gives one collection line or JSON entry.
HidNodeInfo KeyboardNode(int openErrno) {
  HidNodeInfo node;
  node.Node = "/dev/hidraw3";
  node.Attributes = {0x1209, 0x0001, 0x0123};
  node.ProductName = u"R36 \"Plus\"\\";
  HidCollectionCaps caps;
  caps.UsagePage = 0xFF19;
  caps.Usage = 0x0019;
  caps.InputReportByteLength = 64;
  caps.InputReportIds = {9};
  node.Collections = {caps};
  node.OpenErrno = openErrno;
  node.BusNumber = 77;
  return node;
}

TEST(HidrawListing, AccessColumnSaysWhatHelps) {
  EXPECT_EQ(DescribeAccess(0), "ok");
  for (const int error : {EACCES, EPERM}) {
    const std::string access = DescribeAccess(error);
    // rfind with position 0 only matches at the start, so this checks that the column begins with
    // the phrase rather than merely containing it.
    EXPECT_EQ(access.rfind("permission denied", 0), 0u) << access;
    EXPECT_NE(access.find("packaging/69-r36plus.rules"), std::string::npos) << access;
  }
  // Other errors fall through to "cannot open: " followed by the system's message for that errno.
  EXPECT_EQ(DescribeAccess(ENOENT), "cannot open: No such file or directory");
}

TEST(HidrawListing, TextShowsANodeLineAndOneLinePerCollection) {
  // The text form puts the name between quotes unchanged, so the inner quotes and the backslash
  // appear as they are.
  const std::string text = DescribeNodes({KeyboardNode(0), KeyboardNode(EACCES)}, false);
  EXPECT_EQ(text.rfind("/dev/hidraw3  1209:0001  version 0123  \"R36 \"Plus\"\\\"  access: ok\n  usage page 0xFF19", 0),
            0u)
      << text;
  EXPECT_NE(text.find("access: permission denied"), std::string::npos) << text;
  EXPECT_EQ(DescribeNodes({}, false), "no hidraw nodes\n");

  HidNodeInfo broken = KeyboardNode(0);
  broken.Collections.clear();
  // With no collections and a descriptor error, the error takes its own indented line where the
  // collection lines would be.
  broken.DescriptorError = "offset 3: truncated item";
  EXPECT_NE(DescribeNodes({broken}, false).find("\n  report descriptor: offset 3: truncated item\n"),
            std::string::npos);
}

TEST(HidrawListing, JsonEscapesTextAndListsCollections) {
  const std::string json = DescribeNodes({KeyboardNode(EACCES)}, true);
  // JSON numbers are decimal, so 0x1209 appears as 4617 and version 0x0123 as 291. The name's
  // quote and backslash are escaped.
  EXPECT_EQ(json.rfind("{\"nodes\":[{\"node\":\"/dev/hidraw3\",\"vendor\":4617,\"product\":1,\"version\":291,"
                       "\"name\":\"R36 \\\"Plus\\\"\\\\\",\"bus\":77,\"access\":\"permission denied",
                       0),
            0u)
      << json;
  // 13 is EACCES on Linux and usage page 0xFF19 is 65305. Lengths the fixture leaves unset show as
  // 0, and their id lists as empty arrays.
  EXPECT_NE(
      json.find("\"openErrno\":13,\"collections\":[{\"usagePage\":65305,\"usage\":25,\"inputLength\":64,"
                "\"outputLength\":0,\"featureLength\":0,\"inputIds\":[9],\"outputIds\":[],\"featureIds\":[]}]}]}"),
      std::string::npos)
      << json;
  EXPECT_EQ(DescribeNodes({}, true), "{\"nodes\":[]}\n");
}

}  // namespace
}  // namespace r36
