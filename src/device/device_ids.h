#pragma once
// The USB ids a device class answers to: its keyboards' ids and, per bootloader variant
// that shows up as a device of its own, the bootloaders' ids. The build's ids are the
// defaults; ids files add more (drivers/ids_files.h).

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace r36 {

struct UsbId {
  std::uint16_t Vendor = 0;
  std::uint16_t Product = 0;

  auto operator<=>(const UsbId&) const = default;
};

// "VVVV:PPPP": one to four hexadecimal digits on each side, nothing else.
std::optional<UsbId> ParseUsbId(std::string_view text);
// Four lower-case hexadecimal digits each side: "3151:4011".
std::string UsbIdText(UsbId id);

// The bootloader variants that appear under ids of their own (variant 1 keeps the
// keyboard's ids).
bool IsBootloaderVariantWithIds(int variant);

struct DeviceIds {
  std::vector<UsbId> Keyboards;
  std::vector<std::pair<int, UsbId>> Bootloaders;  // variant, ids

  bool HasKeyboard(UsbId id) const;
  bool HasBootloader(int variant, UsbId id) const;
  // Adds what is not there yet.
  void AddKeyboard(UsbId id);
  void AddBootloader(int variant, UsbId id);
};

// The build's ids: `keyboard` and the build's bootloader ids of variants 2, 3 and 4.
DeviceIds BuildDeviceIds(UsbId keyboard);

}  // namespace r36
