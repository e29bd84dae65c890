// r36bench: how long the keyboard protocol takes on the virtual keyboard's USB timing
// (1 ms frames, in virtual time), beside the least time its transfers need.
//   r36bench            a table for people
//   r36bench --report   one line per figure: NAME VALUE_MS LIMIT_MS RATIO TRANSFERS

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "assign/function_catalogue.h"
#include "drivers/r36/r36_fixture.h"
#include "firmware/update_rig.h"

namespace {

struct Figure {
  std::string Name;
  std::uint32_t ValueMs;
  std::uint32_t LimitMs;
  int Transfers;
};

// Every transfer (command with its reply, or feature access) needs at least one frame.
constexpr std::uint32_t FRAME_MS = 1;

Figure Measure(const char* name, r36::test::R36Rig& rig, const std::function<void()>& work) {
  const std::uint32_t start = rig.Host.tickMs();
  const int transfersBefore = rig.Controller.TransferCount(*rig.Device);
  work();
  const int transfers = rig.Controller.TransferCount(*rig.Device) - transfersBefore;
  return {name, rig.Host.tickMs() - start, static_cast<std::uint32_t>(transfers) * FRAME_MS, transfers};
}

// Flashing the built-in image through variant 1, from the start until the restart command
// goes out (the keyboard's restart itself is not the protocol's time). The limit is one
// frame per packet that waits for its reply (INIT, the calibration's reads, erase, write,
// verify); the unlock's feature reports, the calibration's extra packets and the restart
// command wait for none. Transfers counts them all.
Figure MeasureFlash() {
  using namespace r36;
  test::UpdateRig rig(0x0010);
  std::uint32_t rebootAt = 0;
  std::uint32_t awaited = 0;
  SimDeviceDescription& boot = rig.Virtual->BootDevice().Description();
  boot.OnOutput = [&, inner = boot.OnOutput](std::span<const std::uint8_t> report) {
    if (report[1] == BL_END) rebootAt = rig.Host.tickMs();
    if (report[1] != BL_END && report[1] != 0xFF) ++awaited;
    return inner(report);
  };
  const std::uint32_t start = rig.Host.tickMs();
  rig.Updater.RunFirmwareUpdate(*rig.R36, nullptr, {.BuiltIn = true});
  if (rig.Keyboard.FirmwareVersion != 0x0020) std::fprintf(stderr, "r36bench: the flash failed\n");
  const int transfers = rig.Transfers();
  return {"flash_builtin_variant1", rebootAt - start, awaited * FRAME_MS, transfers};
}

std::vector<Figure> Run() {
  using namespace r36;
  test::R36Rig rig;
  rig.Plug();
  std::vector<Figure> figures;
  figures.push_back(Measure("connect_and_synchronise", rig, [&] { rig.Connect(); }));
  figures.push_back(Measure("apply_one_key", rig, [&] {
    KeyAssignmentRecord record = *rig.R36->KeyRecord(0, -1);
    record.SetFunction(CatalogueEntry(21));
    rig.R36->SetKeyRecord(0, -1, record);
    rig.R36->ApplySettings(true);
  }));
  figures.push_back(MeasureFlash());
  return figures;
}

}  // namespace

int main(int argc, char** argv) {
  const bool report = argc > 1 && std::strcmp(argv[1], "--report") == 0;
  if (argc > 1 && !report) {
    std::fprintf(stderr, "usage: r36bench [--report]\n");
    return 2;
  }
  const auto figures = Run();
  if (!report) std::printf("%-26s %9s %9s %6s %9s\n", "figure", "time ms", "limit ms", "ratio", "transfers");
  for (const auto& f : figures) {
    const double ratio = f.LimitMs == 0 ? 0.0 : static_cast<double>(f.ValueMs) / f.LimitMs;
    std::printf(report ? "%s %u %u %.2f %d\n" : "%-26s %9u %9u %6.2f %9d\n", f.Name.c_str(), f.ValueMs, f.LimitMs,
                ratio, f.Transfers);
  }
  return 0;
}
