#include "firmware/bootloader.h"

#include "firmware/bootloader_feature.h"
#include "firmware/bootloader_v1.h"
#include "firmware/bootloader_v2.h"

namespace r36 {

namespace {
constexpr int PROGRESS_STEP = 1024;
}

void Bootloader::HandleReport(HidDevice&, std::uint8_t, std::span<const std::uint8_t>) {}
void Bootloader::DeviceChange() {}

std::unique_ptr<Bootloader> MakeBootloader(int variant, BootSession& session) {
  if (variant == 1) return std::make_unique<BootloaderVariant1>(session);
  if (variant == 2) return std::make_unique<BootloaderVariant2>(session);
  if (variant == 3 || variant == 4) return std::make_unique<BootloaderFeature>(session, variant);
  return nullptr;
}

void KilobyteProgress::Restart(int total) {
  done_ = 0;
  progress_.SetRange(total);
  progress_.SetPosition(0);
}

void KilobyteProgress::Add(int bytes) {
  const int before = done_ / PROGRESS_STEP;
  done_ += bytes;
  for (int step = before; step < done_ / PROGRESS_STEP; ++step) progress_.Advance(PROGRESS_STEP);
}

}  // namespace r36
