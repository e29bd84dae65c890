/*
 * Parses a HID report descriptor into the caps of each top-level application collection, and
 * describes such caps as text. DescriptorParser::Run walks the descriptor with ReadItem and sends
 * each short item to Main, Global or Local. These keep the global state with its Push/Pop stack,
 * the local state that is cleared after every main item, and the collection depth. Each Input,
 * Output or Feature item inside an application collection adds Report Size times Report Count bits
 * to its report, keyed by type and report id. MakeCaps turns those totals into byte lengths and id
 * lists, and CollectionCapsOf builds the same structure from an opened device's caps.
 */
#include "device/hid_report_descriptor.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <optional>
#include <string_view>

namespace r36 {

namespace {

constexpr std::uint8_t LONG_ITEM_PREFIX = 0xFE;
constexpr std::size_t LONG_ITEM_HEADER = 3;
constexpr std::uint32_t APPLICATION_COLLECTION = 0x01;
constexpr std::uint32_t DELIMITER_OPEN = 1;
constexpr std::uint32_t DELIMITER_CLOSE = 0;
// Report ID values outside 1..255 are rejected; a global ReportId of 0 means no report id is in
// force.
constexpr std::uint32_t MAX_REPORT_ID = 255;
// The longest report whose length, with the report id byte, still fits the 16-bit caps.
constexpr std::uint64_t MAX_REPORT_BYTES = 65534;
// The limit in bits on one report's summed items: 65534 × 8 = 524272.
constexpr std::uint64_t MAX_REPORT_BITS = MAX_REPORT_BYTES * 8;

enum ItemType : std::uint8_t { MAIN = 0, GLOBAL = 1, LOCAL = 2 };

enum MainTag : std::uint8_t { INPUT = 0x8, OUTPUT = 0x9, COLLECTION = 0xA, FEATURE = 0xB, END_COLLECTION = 0xC };

enum GlobalTag : std::uint8_t {
  USAGE_PAGE = 0x0,
  LOGICAL_MINIMUM = 0x1,
  LOGICAL_MAXIMUM = 0x2,
  PHYSICAL_MINIMUM = 0x3,
  PHYSICAL_MAXIMUM = 0x4,
  UNIT_EXPONENT = 0x5,
  UNIT = 0x6,
  REPORT_SIZE = 0x7,
  REPORT_ID = 0x8,
  REPORT_COUNT = 0x9,
  PUSH = 0xA,
  POP = 0xB,
};

enum LocalTag : std::uint8_t {
  USAGE = 0x0,
  USAGE_MINIMUM = 0x1,
  USAGE_MAXIMUM = 0x2,
  DESIGNATOR_INDEX = 0x3,
  DESIGNATOR_MINIMUM = 0x4,
  DESIGNATOR_MAXIMUM = 0x5,
  STRING_INDEX = 0x7,
  STRING_MINIMUM = 0x8,
  STRING_MAXIMUM = 0x9,
  DELIMITER = 0xA,
};

enum ReportType : std::size_t { INPUT_REPORT = 0, OUTPUT_REPORT = 1, FEATURE_REPORT = 2, REPORT_TYPES = 3 };
constexpr std::array<std::string_view, REPORT_TYPES> REPORT_TYPE_NAMES = {"input", "output", "feature"};

// One item as ReadItem decodes it; for a long item only Offset, Length, Long and Tag are set.
struct Item {
  std::size_t Offset = 0;
  std::size_t Length = 0;  // prefix, long-item header and data
  bool Long = false;
  std::uint8_t Type = 0;
  std::uint8_t Tag = 0;
  std::uint8_t DataSize = 0;
  std::uint32_t Data = 0;
};

// The item starting at `offset`, or nullopt when it runs past the end of the descriptor.
std::optional<Item> ReadItem(std::span<const std::uint8_t> descriptor, std::size_t offset) {
  // The two low prefix bits code the data size, and 3 means four bytes, not three.
  static constexpr std::array<std::uint8_t, 4> SHORT_DATA_SIZES = {0, 1, 2, 4};
  // Run calls this only with offset below the size, so left is at least 1 and the prefix byte
  // exists.
  const std::size_t left = descriptor.size() - offset;
  const std::uint8_t prefix = descriptor[offset];
  Item item;
  item.Offset = offset;
  if (prefix == LONG_ITEM_PREFIX) {
    if (left < LONG_ITEM_HEADER) return std::nullopt;
    item.Long = true;
    // The byte after the prefix is the data length: FE 05, a tag and five data bytes give Length
    // 8.
    item.Length = LONG_ITEM_HEADER + descriptor[offset + 1];
    item.Tag = descriptor[offset + 2];
    return left < item.Length ? std::nullopt : std::optional<Item>(item);
  }
  item.DataSize = SHORT_DATA_SIZES[prefix & 0x03];
  item.Type = static_cast<std::uint8_t>((prefix >> 2) & 0x03);
  item.Tag = static_cast<std::uint8_t>(prefix >> 4);
  item.Length = 1u + item.DataSize;
  if (left < item.Length) return std::nullopt;
  // Short item data is little-endian and unsigned: prefix 0x26 followed by FF 00 gives Data
  // 0x00FF, with no sign extension.
  for (std::size_t i = 0; i < item.DataSize; ++i)
    item.Data |= static_cast<std::uint32_t>(descriptor[offset + 1 + i]) << (8 * i);
  return item;
}

Error ErrorAt(std::size_t offset, std::string_view what) {
  return Error{"offset " + std::to_string(offset) + ": " + std::string(what)};
}

// The global items are kept whole (raw item data) so that Push and Pop save and restore all
// of them, although only the page, report size, id and count shape the caps.
struct GlobalState {
  std::uint32_t UsagePage = 0;
  std::uint32_t LogicalMinimum = 0;
  std::uint32_t LogicalMaximum = 0;
  std::uint32_t PhysicalMinimum = 0;
  std::uint32_t PhysicalMaximum = 0;
  std::uint32_t UnitExponent = 0;
  std::uint32_t Unit = 0;
  std::uint32_t ReportSize = 0;
  std::uint32_t ReportId = 0;
  std::uint32_t ReportCount = 0;
};

struct LocalState {
  // The first Usage or Usage Minimum, and whether it was an extended usage (page in the
  // high 16 bits); a short usage takes the page in effect at the main item.
  std::optional<std::uint32_t> FirstUsage;
  bool FirstUsageExtended = false;
  // Set between Delimiter open and close; a main item that arrives while it is set is an error.
  bool DelimiterOpen = false;
};

// One top-level application collection while its items are read: the size in bits of each
// report it declares, per report type and report id (0 when no ids are used).
struct CollectionReports {
  std::uint16_t UsagePage = 0;
  std::uint16_t Usage = 0;
  std::array<std::map<std::uint8_t, std::uint64_t>, REPORT_TYPES> Bits;
};

void FillCaps(const std::map<std::uint8_t, std::uint64_t>& reports, std::uint16_t& length,
              std::vector<std::uint8_t>& ids) {
  std::uint64_t longest = 0;
  // The map is ordered, so ids come out ascending; a type with no reports gives no ids and length
  // 0.
  for (const auto& [id, bits] : reports) {
    ids.push_back(id);
    // Each report counts its bits rounded up to whole bytes plus the report id byte, and the
    // longest one wins: 12 and 64 bits give 3 and 9, so the length is 9.
    longest = std::max(longest, (bits + 7) / 8 + 1);
  }
  // Cannot overflow: AddToReport keeps each total at or below 65534 bytes, which is 65535 with the
  // id byte.
  length = static_cast<std::uint16_t>(longest);
}

HidCollectionCaps MakeCaps(const CollectionReports& reports) {
  HidCollectionCaps caps;
  caps.UsagePage = reports.UsagePage;
  caps.Usage = reports.Usage;
  FillCaps(reports.Bits[INPUT_REPORT], caps.InputReportByteLength, caps.InputReportIds);
  FillCaps(reports.Bits[OUTPUT_REPORT], caps.OutputReportByteLength, caps.OutputReportIds);
  FillCaps(reports.Bits[FEATURE_REPORT], caps.FeatureReportByteLength, caps.FeatureReportIds);
  return caps;
}

class DescriptorParser {
 public:
  // Stops at the first truncated item or rule violation and answers its error; otherwise it
  // answers one caps entry per application collection, in descriptor order.
  Result<std::vector<HidCollectionCaps>> Run(std::span<const std::uint8_t> descriptor) {
    std::size_t offset = 0;
    while (offset < descriptor.size()) {
      const std::optional<Item> item = ReadItem(descriptor, offset);
      if (!item) return ErrorAt(offset, "truncated item");
      if (const Status status = Apply(*item); !status) return Error{status.ErrorText()};
      offset += item->Length;
    }
    // A descriptor that ends inside a collection is refused even when every report was read.
    if (depth_ != 0) return Error{"unclosed collection at end of descriptor"};
    std::vector<HidCollectionCaps> result;
    for (const CollectionReports& reports : collections_) result.push_back(MakeCaps(reports));
    return result;
  }

 private:
  Status Apply(const Item& item) {
    if (item.Long) return {};  // no long items are defined; their data is skipped
    switch (item.Type) {
      case MAIN:
        return Main(item);
      case GLOBAL:
        return Global(item);
      case LOCAL:
        return Local(item);
      default:
        return {};  // reserved item type
    }
  }

  Status Main(const Item& item) {
    if (local_.DelimiterOpen) return ErrorAt(item.Offset, "main item inside an open Delimiter set");
    Status status;
    switch (item.Tag) {
      case INPUT:
        status = AddToReport(item, INPUT_REPORT);
        break;
      case OUTPUT:
        status = AddToReport(item, OUTPUT_REPORT);
        break;
      case FEATURE:
        status = AddToReport(item, FEATURE_REPORT);
        break;
      case COLLECTION:
        status = OpenCollection(item);
        break;
      case END_COLLECTION:
        status = CloseCollection(item);
        break;
      default:
        break;  // reserved main item
    }
    // Local items describe only the next main item, so they are dropped after every main item,
    // including Collection, End Collection and reserved ones.
    local_ = LocalState{};
    return status;
  }

  Status OpenCollection(const Item& item) {
    // depth_ counts the collections that are open; HID_MAX_NESTING bounds it.
    if (depth_ == HID_MAX_NESTING)
      return ErrorAt(item.Offset, "collections nested deeper than " + std::to_string(HID_MAX_NESTING));
    // Only top-level application collections are recorded. Nested collections just add depth, and
    // their reports count toward the enclosing application collection; reports in other top-level
    // collections count toward none.
    if (depth_ == 0 && item.Data == APPLICATION_COLLECTION) {
      CollectionReports reports;
      const std::uint32_t usage = local_.FirstUsage.value_or(0);
      // An extended usage brings its own page: a four-byte Usage 0x000C0001 gives page 0x000C and
      // usage 0x0001. A short usage takes the current Usage Page, and with no usage at all the
      // usage is 0.
      reports.UsagePage = static_cast<std::uint16_t>(local_.FirstUsageExtended ? usage >> 16 : global_.UsagePage);
      reports.Usage = static_cast<std::uint16_t>(usage);
      collections_.push_back(std::move(reports));
      inApplication_ = true;
    }
    ++depth_;
    return {};
  }

  Status CloseCollection(const Item& item) {
    if (depth_ == 0) return ErrorAt(item.Offset, "End Collection without Collection");
    // Leaving the outermost collection ends the application collection, so main items later at
    // depth 0 are not counted.
    if (--depth_ == 0) inApplication_ = false;
    return {};
  }

  Status AddToReport(const Item& item, ReportType type) {
    // A report id byte leads every report of a device or none, so the two cannot be mixed.
    const bool numbered = global_.ReportId != 0;
    // This check runs for every Input, Output and Feature item, including those outside
    // application collections.
    if ((numbered && sawPlainReport_) || (!numbered && sawNumberedReport_))
      return ErrorAt(item.Offset, "reports with and without Report ID mixed");
    (numbered ? sawNumberedReport_ : sawPlainReport_) = true;
    if (!inApplication_) return {};
    // Computed in 64 bits because two 32-bit item values can exceed 32 bits when multiplied;
    // Report Size 8 with Count 64 gives 512 bits.
    const std::uint64_t itemBits = std::uint64_t{global_.ReportSize} * global_.ReportCount;
    std::uint64_t& bits = collections_.back().Bits[type][static_cast<std::uint8_t>(global_.ReportId)];
    // Written as a subtraction because bits never exceeds MAX_REPORT_BITS, so the test itself
    // cannot overflow; a report already at 524000 bits can take at most 272 more.
    if (itemBits > MAX_REPORT_BITS - bits) {
      const std::string id = numbered ? std::to_string(global_.ReportId) : "(no id)";
      return ErrorAt(item.Offset, std::string(REPORT_TYPE_NAMES[type]) + " report " + id + " longer than " +
                                      std::to_string(MAX_REPORT_BYTES + 1) + " bytes");
    }
    bits += itemBits;
    return {};
  }

  Status Global(const Item& item) {
    switch (item.Tag) {
      case USAGE_PAGE:
        global_.UsagePage = item.Data;
        break;
      case LOGICAL_MINIMUM:
        global_.LogicalMinimum = item.Data;
        break;
      case LOGICAL_MAXIMUM:
        global_.LogicalMaximum = item.Data;
        break;
      case PHYSICAL_MINIMUM:
        global_.PhysicalMinimum = item.Data;
        break;
      case PHYSICAL_MAXIMUM:
        global_.PhysicalMaximum = item.Data;
        break;
      case UNIT_EXPONENT:
        global_.UnitExponent = item.Data;
        break;
      case UNIT:
        global_.Unit = item.Data;
        break;
      case REPORT_SIZE:
        global_.ReportSize = item.Data;
        break;
      case REPORT_ID:
        if (item.Data == 0 || item.Data > MAX_REPORT_ID)
          return ErrorAt(item.Offset, "Report ID " + std::to_string(item.Data) + " is not 1-255");
        global_.ReportId = item.Data;
        break;
      case REPORT_COUNT:
        global_.ReportCount = item.Data;
        break;
      case PUSH:
        if (stack_.size() == HID_MAX_NESTING)
          return ErrorAt(item.Offset, "Push nested deeper than " + std::to_string(HID_MAX_NESTING));
        // Push saves the whole global state and Pop restores all of it, so values changed between
        // them do not outlive the Pop.
        stack_.push_back(global_);
        break;
      case POP:
        if (stack_.empty()) return ErrorAt(item.Offset, "Pop without Push");
        global_ = stack_.back();
        stack_.pop_back();
        break;
      default:
        break;  // reserved global item
    }
    return {};
  }

  Status Local(const Item& item) {
    switch (item.Tag) {
      case USAGE:
      case USAGE_MINIMUM:
        // Only the first Usage or Usage Minimum before a main item names a collection; later ones
        // are ignored.
        if (!local_.FirstUsage) {
          local_.FirstUsage = item.Data;
          // Four data bytes mark an extended usage whatever the value; a one- or two-byte usage
          // leaves the page to the global Usage Page.
          local_.FirstUsageExtended = item.DataSize == 4;
        }
        break;
      case DELIMITER:
        return Delimiter(item);
      case USAGE_MAXIMUM:
      case DESIGNATOR_INDEX:
      case DESIGNATOR_MINIMUM:
      case DESIGNATOR_MAXIMUM:
      case STRING_INDEX:
      case STRING_MINIMUM:
      case STRING_MAXIMUM:
      default:
        break;  // no bearing on the caps
    }
    return {};
  }

  // Delimiters bracket alternative usages of one control; the first of them is the one used.
  Status Delimiter(const Item& item) {
    // Open and close must alternate; any other data value, such as 2, is an error.
    if (item.Data == DELIMITER_OPEN) {
      if (local_.DelimiterOpen) return ErrorAt(item.Offset, "nested Delimiter");
      local_.DelimiterOpen = true;
    } else if (item.Data == DELIMITER_CLOSE) {
      if (!local_.DelimiterOpen) return ErrorAt(item.Offset, "Delimiter close without open");
      local_.DelimiterOpen = false;
    } else {
      return ErrorAt(item.Offset, "Delimiter " + std::to_string(item.Data) + " is neither open (1) nor close (0)");
    }
    return {};
  }

  GlobalState global_;
  std::vector<GlobalState> stack_;
  LocalState local_;
  std::size_t depth_ = 0;
  bool inApplication_ = false;
  bool sawNumberedReport_ = false;
  bool sawPlainReport_ = false;
  std::vector<CollectionReports> collections_;
};

// An empty id list gives only type and length, a list holding only id 0 marks reports without ids,
// and any other list names each id, as in "feature 65 (ids 1 2)".
std::string DescribeReports(std::string_view type, std::uint16_t length, const std::vector<std::uint8_t>& ids) {
  std::string text = std::string(type) + " " + std::to_string(length);
  if (ids.empty()) return text;
  if (ids == std::vector<std::uint8_t>{0}) return text + " (no ids)";
  text += " (ids";
  for (const std::uint8_t id : ids) text += " " + std::to_string(id);
  return text + ")";
}

}  // namespace

Result<std::vector<HidCollectionCaps>> ParseReportDescriptor(std::span<const std::uint8_t> descriptor) {
  return DescriptorParser().Run(descriptor);
}

std::string DescribeCollection(const HidCollectionCaps& caps) {
  char usage[40];
  std::snprintf(usage, sizeof usage, "usage page 0x%04X usage 0x%04X", caps.UsagePage, caps.Usage);
  return std::string(usage) + ", " + DescribeReports("input", caps.InputReportByteLength, caps.InputReportIds) + ", " +
         DescribeReports("output", caps.OutputReportByteLength, caps.OutputReportIds) + ", " +
         DescribeReports("feature", caps.FeatureReportByteLength, caps.FeatureReportIds);
}

HidCollectionCaps CollectionCapsOf(const HidDevice& device) {
  const HidCaps caps = device.Caps();
  HidCollectionCaps collection;
  collection.UsagePage = caps.UsagePage;
  collection.Usage = caps.Usage;
  collection.InputReportByteLength = caps.InputReportByteLength;
  collection.OutputReportByteLength = caps.OutputReportByteLength;
  collection.FeatureReportByteLength = caps.FeatureReportByteLength;
  // Ids that the device cannot report become empty lists, which DescribeReports prints as type and
  // length alone.
  collection.InputReportIds = device.DeclaredReportIds(HidReportType::INPUT).value_or(std::vector<std::uint8_t>());
  collection.OutputReportIds = device.DeclaredReportIds(HidReportType::OUTPUT).value_or(std::vector<std::uint8_t>());
  collection.FeatureReportIds = device.DeclaredReportIds(HidReportType::FEATURE).value_or(std::vector<std::uint8_t>());
  return collection;
}

}  // namespace r36
