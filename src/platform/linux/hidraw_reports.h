#pragma once
// How reports and identifiers look on a hidraw node, as plain functions: which top-level
// collection an input report belongs to, whether an output report fits a collection, and
// the values read from udev properties, sysfs attributes and USB string descriptors.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "device/hid_report_descriptor.h"

namespace r36 {

// True when any collection of the node declares a report id other than 0; then every
// report read from the node starts with its id.
bool UsesReportIds(std::span<const HidCollectionCaps> collections);

struct RoutedReport {
  std::size_t Collection = 0;
  std::uint8_t ReportId = 0;
  // Input report length - 1 bytes: a shorter report is padded with zeros, a longer one cut.
  std::vector<std::uint8_t> Data;
};

// The collection that declares the report just read (hidraw gives numbered reports with
// their id in front and unnumbered ones without). Nullopt when no collection declares it.
std::optional<RoutedReport> RouteInputReport(std::span<const HidCollectionCaps> collections,
                                             std::span<const std::uint8_t> raw);

// True when `report` (id in byte 0, 0 for a collection without ids) has the collection's
// output report length and an id the collection declares for output.
bool FitsOutputReport(const HidCollectionCaps& caps, std::span<const std::uint8_t> report);

// True when `reportId` is among `ids`.
bool DeclaresReportId(const std::vector<std::uint8_t>& ids, std::uint8_t reportId);

struct HidIds {
  std::uint16_t Bus = 0;
  std::uint16_t VendorId = 0;
  std::uint16_t ProductId = 0;
};

// The HID_ID property of a hid device: "0003:00001209:00000001" (bus, vendor, product in hex).
std::optional<HidIds> ParseHidId(std::string_view text);

// A 16-bit sysfs attribute written in hex ("0123\n" for bcdDevice).
std::optional<std::uint16_t> ParseHexAttribute(std::string_view text);

// A stable number for a physical device's location (its USB port path "1-1.2", or a sysfs
// path): equal for the collections of one device and for devices that come back on the
// same port, never negative.
int LocationNumber(std::string_view location);

// The text of a USB string descriptor (bLength, type 3, UTF-16LE) as UTF-8; nullopt when
// the bytes are not one.
std::optional<std::string> ParseUsbStringDescriptor(std::span<const std::uint8_t> bytes);

}  // namespace r36
