// Costs of the base layer on the paths that run often: sealing and checking data images,
// text lookup, loading the language tables at start, and the virtual clock's loop.

#include <benchmark/benchmark.h>

#include <vector>

#include "base/checksum.h"
#include "base/ini_file.h"
#include "base/waits.h"
#include "platform/sim/sim_host.h"
#include "text/languages.h"

namespace r36 {
namespace {

void BM_ChecksumProfileImage(benchmark::State& state) {
  std::vector<std::uint8_t> image(11789, 0x5A);
  for (auto _ : state) {
    SealChecksum16(image, 0xC4AA);
    benchmark::DoNotOptimize(HasValidChecksum16(image, 0xC4AA));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 2 * 11789);
}
BENCHMARK(BM_ChecksumProfileImage);

void BM_LoadLanguageTables(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(LoadBuiltInLanguageTables());
}
BENCHMARK(BM_LoadLanguageTables);

void BM_GetText(benchmark::State& state) {
  Languages languages;
  languages.SetUp();
  languages.Select(0, {});
  int index = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(languages.GetText(index));
    index = (index + 1) % 327;
  }
}
BENCHMARK(BM_GetText);

void BM_ParseSkinIni(benchmark::State& state) {
  std::string text = "[BUTTONPOS]\n";
  for (int i = 0; i < 200; ++i) text += "Button" + std::to_string(i) + "=" + std::to_string(i) + ",10,40,20\n";
  for (auto _ : state) {
    const IniFile ini = IniFile::FromText(text);
    benchmark::DoNotOptimize(ini.Keys("buttonpos"));
  }
}
BENCHMARK(BM_ParseSkinIni);

// A command reply wait in virtual time: 5000 ms with a 1 ms frame timer running.
void BM_SimHostVirtualTimeout(benchmark::State& state) {
  for (auto _ : state) {
    SimHost host;
    host.startTimer(1, [] {});
    benchmark::DoNotOptimize(WaitUntil(
        host, [] { return false; }, 5000));
  }
}
BENCHMARK(BM_SimHostVirtualTimeout);

}  // namespace
}  // namespace r36
