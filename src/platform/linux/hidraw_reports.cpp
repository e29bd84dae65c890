/*
 * Stateless helpers for hidraw reads and writes and for device identification. RouteInputReport
 * asks UsesReportIds whether the first byte of a read is a report id, then uses DeclaresReportId
 * to find the collection that owns the report. FitsOutputReport checks a report before it is
 * written. The parsers turn udev text, sysfs text and USB string descriptor bytes into values, and
 * each returns nullopt rather than a partial result on bad input.
 */
#include "platform/linux/hidraw_reports.h"

#include <algorithm>
#include <charconv>

#include "base/utf.h"

namespace r36 {

namespace {

constexpr std::uint8_t USB_STRING_DESCRIPTOR = 3;

// The whole text must be hex digits, with no prefix or sign. For "0x12", parsing stops at x, so
// the end check fails. A value beyond 32 bits is reported as out of range and also gives nullopt.
std::optional<std::uint32_t> ParseHex(std::string_view text) {
  if (text.empty()) return std::nullopt;
  std::uint32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::string_view TrimLineEnd(std::string_view text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.remove_suffix(1);
  return text;
}

}  // namespace

bool UsesReportIds(std::span<const HidCollectionCaps> collections) {
  const auto numbered = [](const std::vector<std::uint8_t>& ids) {
    return std::any_of(ids.begin(), ids.end(), [](std::uint8_t id) { return id != 0; });
  };
  return std::any_of(collections.begin(), collections.end(), [&](const HidCollectionCaps& caps) {
    return numbered(caps.InputReportIds) || numbered(caps.OutputReportIds) || numbered(caps.FeatureReportIds);
  });
}

bool DeclaresReportId(const std::vector<std::uint8_t>& ids, std::uint8_t reportId) {
  return std::find(ids.begin(), ids.end(), reportId) != ids.end();
}

std::optional<RoutedReport> RouteInputReport(std::span<const HidCollectionCaps> collections,
                                             std::span<const std::uint8_t> raw) {
  if (raw.empty()) return std::nullopt;
  RoutedReport routed;
  std::span<const std::uint8_t> payload = raw;
  // With report ids in use, byte 0 is the id and the rest is payload. Without them the id stays 0,
  // so a collection on an unnumbered node must list 0 among its input ids to be found.
  if (UsesReportIds(collections)) {
    routed.ReportId = raw[0];
    payload = raw.subspan(1);
  }
  const auto owner = std::find_if(collections.begin(), collections.end(), [&](const HidCollectionCaps& caps) {
    return caps.InputReportByteLength > 0 && DeclaresReportId(caps.InputReportIds, routed.ReportId);
  });
  if (owner == collections.end()) return std::nullopt;
  routed.Collection = static_cast<std::size_t>(owner - collections.begin());
  // InputReportByteLength counts the id byte, so the payload is one byte shorter. With a length of
  // 9, an 8-byte payload is copied whole and a 5-byte one is padded with three zeros.
  routed.Data.assign(owner->InputReportByteLength - 1u, 0);
  std::copy_n(payload.begin(), std::min(payload.size(), routed.Data.size()), routed.Data.begin());
  return routed;
}

bool FitsOutputReport(const HidCollectionCaps& caps, std::span<const std::uint8_t> report) {
  return !report.empty() && caps.OutputReportByteLength > 0 && report.size() == caps.OutputReportByteLength &&
         DeclaresReportId(caps.OutputReportIds, report[0]);
}

std::optional<HidIds> ParseHidId(std::string_view text) {
  text = TrimLineEnd(text);
  const std::size_t first = text.find(':');
  // second stays npos when there is no first colon, so one test covers both cases. A third colon
  // stays inside the product field, whose parse then fails.
  const std::size_t second = first == std::string_view::npos ? first : text.find(':', first + 1);
  if (second == std::string_view::npos) return std::nullopt;
  const auto bus = ParseHex(text.substr(0, first));
  const auto vendor = ParseHex(text.substr(first + 1, second - first - 1));
  const auto product = ParseHex(text.substr(second + 1));
  // "0003:00001209:00000001" gives bus 3, vendor 0x1209 and product 1. Any field whose value is
  // above 0xFFFF is rejected rather than truncated.
  if (!bus || !vendor || !product || *bus > 0xFFFF || *vendor > 0xFFFF || *product > 0xFFFF) return std::nullopt;
  return HidIds{static_cast<std::uint16_t>(*bus), static_cast<std::uint16_t>(*vendor),
                static_cast<std::uint16_t>(*product)};
}

std::optional<std::uint16_t> ParseHexAttribute(std::string_view text) {
  const auto value = ParseHex(TrimLineEnd(text));
  if (!value || *value > 0xFFFF) return std::nullopt;
  return static_cast<std::uint16_t>(*value);
}

int LocationNumber(std::string_view location) {
  // FNV-1a: stable across runs and builds, unlike std::hash.
  std::uint32_t hash = 2166136261u;
  for (const char c : location) {
    hash ^= static_cast<std::uint8_t>(c);
    hash *= 16777619u;
  }
  // Clearing the top bit keeps the int non-negative, leaving 31 bits of the 32-bit hash.
  return static_cast<int>(hash & 0x7FFFFFFFu);
}

std::optional<std::string> ParseUsbStringDescriptor(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < 2 || bytes[1] != USB_STRING_DESCRIPTOR) return std::nullopt;
  const std::size_t length = bytes[0];
  // bLength (byte 0) may not exceed the bytes given, and bytes past it are ignored. The loop reads
  // only whole UTF-16LE units from byte 2, so with an odd length the last lone byte is dropped.
  if (length < 2 || length > bytes.size()) return std::nullopt;
  std::u16string text;
  for (std::size_t i = 2; i + 1 < length; i += 2) text.push_back(static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8)));
  return Utf16ToUtf8(text);
}

}  // namespace r36
