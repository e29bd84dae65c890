#pragma once
// Input from a separate receiver: a vendor-defined collection through which the receiver
// reports that a key with a program-executed function was pressed on a device it serves.
// A backend reads the collection's input reports and hands them to TWmInput in batches;
// WmInputHidDataIn turns matching reports into host actions of the device objects.

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "base/host.h"
#include "device/device_table.h"
#include "device/main_window_services.h"
#include "device/usb_ids.h"

namespace r36 {

// A collection whose reports are listened to.
struct RawInputSource {
  std::uint16_t VendorId;
  std::uint16_t ProductId;
  std::uint16_t UsagePage;
  std::uint16_t Usage;
  std::uint8_t ReportId;
  std::uint32_t ReportSize;  // with the report id byte
};

// Report of the source (7 bytes): 0 report id 6; 1-2 vendor id of the target device (LE);
// 3-4 its product id; 5 the target's raw-input report id; 6 a function code with bit 7 set.
inline constexpr std::array<RawInputSource, 1> RAW_INPUT_SOURCES = {
    {{R36_VID, RAW_SOURCE_PID, 0xFFA5, RAW_SOURCE_PID, 6, 7}}};

inline constexpr std::size_t RAW_INPUT_MAX_USAGES = 256;
// Registration flag: deliver input while the program is in the background.
inline constexpr std::uint32_t RIDEV_INPUTSINK = 0x100;

struct RawInputUsage {
  std::uint16_t UsagePage;
  std::uint16_t Usage;
  std::uint32_t Flags;
};

// Ids of the collection a batch came from.
struct RawHidSource {
  std::uint16_t VendorId = 0;
  std::uint16_t ProductId = 0;
  std::uint16_t UsagePage = 0;
  std::uint16_t Usage = 0;
};

// `Count` consecutive reports of `ReportSize` bytes each, every one starting with its id.
struct RawHidBatch {
  std::uint32_t ReportSize = 0;
  std::uint32_t Count = 0;
  std::span<const std::uint8_t> Data;
};

class TWmInput {
 public:
  // Appends a registration entry; false when RAW_INPUT_MAX_USAGES entries exist already.
  bool AddUsage(std::uint16_t usagePage, std::uint16_t usage, std::uint32_t flags);
  std::span<const RawInputUsage> Usages() const { return usages_; }
  // Starts listening to every registered usage at once; false when none is registered.
  bool Active();
  bool IsActive() const { return active_; }
  // Stops listening and forgets the registrations.
  void Clear();

  // A batch read from the collection `source`. Fires OnHidDataIn when listening and the
  // collection's usage page and usage are registered; empty batches fire nothing.
  void HidDataIn(const RawHidSource& source, const RawHidBatch& batch) const;

  std::function<void(const RawHidSource& source, const RawHidBatch& batch)> OnHidDataIn;

 private:
  std::vector<RawInputUsage> usages_;
  bool active_ = false;
};

// Registers the usage of every entry of RAW_INPUT_SOURCES with RIDEV_INPUTSINK and starts
// listening; answers whether listening started.
bool RegisterRawInputSources(TWmInput& input);

// Offers every report of the batch that comes from a source of RAW_INPUT_SOURCES to the
// device objects: a device that wants raw input, has the report's raw-input report id and
// supports the target ids receives the function code as a host action (code + 256 x its
// table index). Nothing happens while the program terminates; the caller ignores batches
// until its window is fully built.
void WmInputHidDataIn(Host& host, const RawHidSource& source, const RawHidBatch& batch, const DeviceTable& table,
                      MainWindowServices& window);

}  // namespace r36
