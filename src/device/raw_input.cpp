/*
 * Receives report batches from the receiver collection and routes each report to the device
 * objects as a host action. TWmInput holds the usage registrations and passes a batch on through
 * OnHidDataIn only while active and only for a registered usage page and usage. WmInputHidDataIn
 * checks the batch's report size, finds the matching entry of RAW_INPUT_SOURCES and cuts the data
 * into reports for OfferReport. OfferReport checks a single report's header fields and posts its
 * function code for each device that accepts it.
 */
#include "device/raw_input.h"

#include <algorithm>

#include "base/le_image.h"

namespace r36 {

namespace {

// Report sizes of 64 bytes and more belong to other collections.
constexpr std::uint32_t RAW_REPORT_SIZE_LIMIT = 64;
// Reports must reach byte 6, the function code, which OfferReport reads without further bounds
// checks.
constexpr std::uint32_t RAW_REPORT_MIN_SIZE = 7;
constexpr std::uint8_t FUNCTION_CODE_FLAG = 0x80;

const RawInputSource* FindSource(const RawHidSource& source, std::uint32_t reportSize) {
  for (const RawInputSource& entry : RAW_INPUT_SOURCES) {
    // The report size must match as well as the ids, so another collection of the same device is
    // not read.
    if (entry.ReportSize == reportSize && entry.VendorId == source.VendorId && entry.ProductId == source.ProductId) {
      return &entry;
    }
  }
  return nullptr;
}

void OfferReport(const RawInputSource& entry, std::span<const std::uint8_t> report, const DeviceTable& table,
                 MainWindowServices& window) {
  const std::uint16_t vendorId = GetU16(report, 1);
  const std::uint16_t productId = GetU16(report, 3);
  const std::uint8_t reportId = report[5];
  const std::uint8_t code = report[6];
  // Reports with a different id, a zero vendor or product id, or a code without bit 7 set are
  // dropped.
  if (report[0] != entry.ReportId || vendorId == 0 || productId == 0 || (code & FUNCTION_CODE_FLAG) == 0) return;
  for (int index = 0; index < table.DeviceCount(); ++index) {
    TClassDevice* device = table.DeviceAt(index);
    if (device->WantsRawInput() && device->RawInputReportId() == reportId &&
        device->IsSupportedId(vendorId, productId)) {
      // The table index goes above the low byte: code 0x85 for device 2 posts 0x85 + 512 = 0x285.
      window.PostHostAction(code + 256u * static_cast<std::uint32_t>(index));
    }
  }
}

}  // namespace

bool TWmInput::AddUsage(std::uint16_t usagePage, std::uint16_t usage, std::uint32_t flags) {
  if (usages_.size() >= RAW_INPUT_MAX_USAGES) return false;
  // The entry is stored but listening is not started: Active must be called afterwards.
  usages_.push_back({usagePage, usage, flags});
  return true;
}

bool TWmInput::Active() {
  // Listening state is recomputed from the registrations, so calling Active with none registered
  // turns listening off.
  active_ = !usages_.empty();
  return active_;
}

void TWmInput::Clear() {
  usages_.clear();
  active_ = false;
}

void TWmInput::HidDataIn(const RawHidSource& source, const RawHidBatch& batch) const {
  if (!active_ || !OnHidDataIn || batch.Data.empty()) return;
  const bool registered = std::any_of(usages_.begin(), usages_.end(), [&](const RawInputUsage& entry) {
    return entry.UsagePage == source.UsagePage && entry.Usage == source.Usage;
  });
  if (registered) OnHidDataIn(source, batch);
}

bool RegisterRawInputSources(TWmInput& input) {
  // AddUsage's result is ignored: the single entry cannot reach the cap on an empty list.
  for (const RawInputSource& entry : RAW_INPUT_SOURCES) input.AddUsage(entry.UsagePage, entry.Usage, RIDEV_INPUTSINK);
  return input.Active();
}

void WmInputHidDataIn(Host& host, const RawHidSource& source, const RawHidBatch& batch, const DeviceTable& table,
                      MainWindowServices& window) {
  if (host.terminating() || batch.Data.empty() || batch.Count == 0) return;
  if (batch.ReportSize < RAW_REPORT_MIN_SIZE || batch.ReportSize >= RAW_REPORT_SIZE_LIMIT) return;
  const RawInputSource* entry = FindSource(source, batch.ReportSize);
  if (entry == nullptr) return;
  // Only whole reports inside the data are read, however many the batch claims.
  const std::size_t count = std::min<std::size_t>(batch.Count, batch.Data.size() / batch.ReportSize);
  for (std::size_t i = 0; i < count; ++i) {
    OfferReport(*entry, batch.Data.subspan(i * batch.ReportSize, batch.ReportSize), table, window);
  }
}

}  // namespace r36
