/*
 * Parses and prints USB vendor:product ids and keeps a device class's keyboard and bootloader id
 * lists. ParseUsbId splits the text and hands each side to ParseHexPart. The Add methods search
 * before appending, so each list holds every id at most once, in insertion order.
 */
#include "device/device_ids.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "device/usb_ids.h"

namespace r36 {

namespace {

std::optional<std::uint16_t> ParseHexPart(std::string_view text) {
  unsigned value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
  // Rejects an empty side, more than four digits or anything after the digits, so "4011" gives
  // 0x4011 while "4011x" and "14011" give nullopt.
  if (text.empty() || text.size() > 4 || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return static_cast<std::uint16_t>(value);
}

}  // namespace

std::optional<UsbId> ParseUsbId(std::string_view text) {
  // Only the first colon splits: in "1:2:3" the product side "2:3" keeps the second colon and
  // fails.
  const std::size_t colon = text.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  const std::optional<std::uint16_t> vendor = ParseHexPart(text.substr(0, colon));
  const std::optional<std::uint16_t> product = ParseHexPart(text.substr(colon + 1));
  if (!vendor || !product) return std::nullopt;
  return UsbId{*vendor, *product};
}

std::string UsbIdText(UsbId id) {
  char text[16];
  std::snprintf(text, sizeof text, "%04x:%04x", id.Vendor, id.Product);
  return text;
}

bool IsBootloaderVariantWithIds(int variant) { return variant >= 2 && variant <= 4; }

bool DeviceIds::HasKeyboard(UsbId id) const { return std::ranges::find(Keyboards, id) != Keyboards.end(); }

bool DeviceIds::HasBootloader(int variant, UsbId id) const {
  return std::ranges::find(Bootloaders, std::pair{variant, id}) != Bootloaders.end();
}

void DeviceIds::AddKeyboard(UsbId id) {
  if (!HasKeyboard(id)) Keyboards.push_back(id);
}

void DeviceIds::AddBootloader(int variant, UsbId id) {
  if (!HasBootloader(variant, id)) Bootloaders.emplace_back(variant, id);
}

DeviceIds BuildDeviceIds(UsbId keyboard) {
  DeviceIds ids;
  ids.Keyboards.push_back(keyboard);
  ids.Bootloaders = {{2, {BOOT_VID, BOOT_PID_2}}, {3, {BOOT_VID, BOOT_PID_3}}, {4, {BOOT_VID, BOOT_PID_4}}};
  return ids;
}

}  // namespace r36
