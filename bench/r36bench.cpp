// r36bench: how long the keyboard protocol takes on the virtual keyboard's USB timing
// (1 ms frames, in virtual time), beside the least time its transfers need.
//   r36bench            a table for people
//   r36bench --report   one line per figure: NAME VALUE_MS LIMIT_MS RATIO TRANSFERS

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/function_catalogue.h"
#include "device/r36_fixture.h"

namespace {

struct Figure {
  std::string Name;
  std::uint32_t ValueMs;
  std::uint32_t LimitMs;
  int Transfers;
};

// Every transfer (command with its reply, or feature access) needs at least one frame.
constexpr std::uint32_t kFrameMs = 1;

Figure Measure(const char* name, r36::test::R36Rig& rig, const std::function<void()>& work) {
  const std::uint32_t start = rig.Host.tickMs();
  const int transfersBefore = rig.Controller.TransferCount(*rig.Device);
  work();
  const int transfers = rig.Controller.TransferCount(*rig.Device) - transfersBefore;
  return {name, rig.Host.tickMs() - start, static_cast<std::uint32_t>(transfers) * kFrameMs, transfers};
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
