// The variant-1 reply handler fed with any input report from the bootloader collection,
// between packets and while one waits for its reply.
#include "firmware/bootloader_v1.h"
#include "firmware/update_rig.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace r36;
  static test::UpdateRig* rig = new test::UpdateRig();
  static test::RecordingProgress progress;
  static BootSession session{rig->Host, rig->Controller, *rig->R36, rig->Updater.Image(), progress, {}};
  static BootloaderVariant1* bootloader = [] {
    auto* created = new BootloaderVariant1(session);
    if (!created->FindBootloader()) __builtin_trap();
    return created;
  }();
  if (size < 1) return 0;
  const std::span<const std::uint8_t> report(data + 1, size - 1);
  bootloader->HandleReport(rig->Virtual->BootDevice(), data[0], report);
  // A real packet whose reply the fuzzed report may have been taken for.
  const int status = bootloader->SendBootPacket(BL_READ, 0x8000, report.first(std::min<std::size_t>(report.size(), 8)));
  if (status < BOOT_NO_REPLY || status > 255) __builtin_trap();
  return 0;
}
