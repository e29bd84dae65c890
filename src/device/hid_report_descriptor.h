#pragma once
// HID report descriptors: what a device's top-level application collections look like
// from outside, as Windows presents them (one device per top-level collection), so that
// the device classes can identify a device by usage page, usage, report lengths and the
// report ids it declares.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "base/result.h"
#include "device/hid.h"

namespace r36 {

struct HidCollectionCaps {
  std::uint16_t UsagePage = 0;
  std::uint16_t Usage = 0;
  // Lengths as Windows computes them: the largest report of that type in bytes plus the
  // report id byte (which is there, as 0, when the collection uses no report ids); 0 when
  // the collection has no report of that type.
  std::uint16_t InputReportByteLength = 0;
  std::uint16_t OutputReportByteLength = 0;
  std::uint16_t FeatureReportByteLength = 0;
  // Report ids declared per type, ascending; {0} when the collection uses no report ids
  // but has reports of that type.
  std::vector<std::uint8_t> InputReportIds;
  std::vector<std::uint8_t> OutputReportIds;
  std::vector<std::uint8_t> FeatureReportIds;

  bool operator==(const HidCollectionCaps&) const = default;
};

// How deeply collections and pushed global states may nest; deeper ones are an error.
inline constexpr std::size_t HID_MAX_NESTING = 64;

// The top-level application collections of a descriptor, in order. Errors name the byte
// offset and what is wrong (truncated item, unbalanced collection or pop, ...).
Result<std::vector<HidCollectionCaps>> ParseReportDescriptor(std::span<const std::uint8_t> descriptor);

// A device's collection as the controller offers it, in the same form; report ids that
// cannot be read are left empty.
HidCollectionCaps CollectionCapsOf(const HidDevice& device);

// One line per collection, for r36ctl and diagnostics.
std::string DescribeCollection(const HidCollectionCaps& caps);

}  // namespace r36
