// HID report descriptors as a device may send them: every collection found must have
// report lengths and report ids that agree with each other.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "device/hid_report_descriptor.h"

namespace {

// A type has a length exactly when it has ids; ids are ascending and unique; a collection
// that uses no report ids has only {0}.
bool Consistent(std::uint16_t length, const std::vector<std::uint8_t>& ids) {
  if ((length == 0) != ids.empty()) return false;
  if (std::adjacent_find(ids.begin(), ids.end(), std::greater_equal<>()) != ids.end()) return false;
  return ids.size() <= 1 || ids.front() != 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace r36;
  const auto collections = ParseReportDescriptor(std::span(data, size));
  if (!collections) {
    if (collections.ErrorText().empty()) __builtin_trap();
    return 0;
  }
  for (const HidCollectionCaps& caps : collections.Value()) {
    if (!Consistent(caps.InputReportByteLength, caps.InputReportIds) ||
        !Consistent(caps.OutputReportByteLength, caps.OutputReportIds) ||
        !Consistent(caps.FeatureReportByteLength, caps.FeatureReportIds))
      __builtin_trap();
    (void)DescribeCollection(caps);
  }
  return 0;
}
