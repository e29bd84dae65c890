// The macro manager: opening it on a full store with a 125-event macro chosen (building its
// screen from the skin, reading the store, filling both lists), and recording events.

#include <benchmark/benchmark.h>

#include "app/dialogs/setup_dialog.h"
#include "app/fake_dialog_desktop.h"
#include "assign/assign_function.h"
#include "device/event_word.h"
#include "macro/macro_files.h"
#include "macro/macro_recording.h"
#include "skin/key_names.h"
#include "support/temp_folder.h"
#include "text/languages.h"

namespace r36 {
namespace {

// 100 macros of 125 events each: key A pressed and released with pauses between.
void WriteFullStore(const std::filesystem::path& folder) {
  MacroStore store;
  for (int m = 0; m < MACRO_STORE_CAPACITY; ++m) {
    KeyAssignmentRecord macro = DefaultMacroRecord();
    macro.SetName(u"Macro " + std::u16string(1, static_cast<char16_t>(u'A' + m % 26)) +
                  std::u16string(1, static_cast<char16_t>(u'0' + m / 26)));
    const FunctionView function = macro.Function();
    for (int i = 0; i < MAX_EVENTS; ++i)
      function.SetEvent(i, i % 3 == 0 ? 0x0004 : (i % 3 == 1 ? PauseEvent(30) : 0x4004));
    function.SetEventCount(MAX_EVENTS);
    store.Append(macro);
  }
  SaveStore(folder, store);
}

void BM_OpenMacroManagerOnAFullStore(benchmark::State& state) {
  Languages texts;
  texts.SetUp();
  texts.Select(0, {});
  SetActiveLanguages(&texts);
  test::TempFolder config;
  WriteFullStore(config.Path());
  const KeyNames names;
  test::FakeDialogDesktop desktop;
  TFormSetup dialog{desktop, names, SetupDialogSetup{R36_DEFAULT_SKINS_DIR "/", config.Path(), {}, {}, {}, {}}};
  KeyAssignmentRecord key = SetupWorkRecord(nullptr, SetupMode::MACRO_MANAGER, 0);
  key.SetName(u"Macro V3");  // the last one
  std::size_t shown = 0;
  desktop.Script = [&] { shown = desktop.Lists[std::string(EVENT_LIST)].Rows.size(); };
  for (auto _ : state) {
    KeyAssignmentRecord record = key;
    benchmark::DoNotOptimize(dialog.Execute(SetupSkinFile(SetupMode::MACRO_MANAGER), SetupMode::MACRO_MANAGER, record));
  }
  if (shown != static_cast<std::size_t>(MAX_EVENTS)) state.SkipWithError("the macro's events were not shown");
  SetActiveLanguages(nullptr);
}
BENCHMARK(BM_OpenMacroManagerOnAFullStore)->Unit(benchmark::kMillisecond);

// Per recorded key event: capture, its pause, insertion into the list (a key press or
// release with a pause before it: two items per event).
void BM_RecordKeyEvents(benchmark::State& state) {
  const KeyNames names;
  for (auto _ : state) {
    KeyCapture capture(names);
    MacroEventList list;
    MacroRecording recording(list, -1, {true, false, 20});
    std::uint32_t time = 0;
    for (int i = 0; i < MAX_EVENTS / 2; ++i) {
      const int flags = i % 2 == 0 ? 0 : HOOK_FLAG_RELEASED;
      if (auto key = capture.TakeKey(0x41, 0x1E, flags, time += 30)) recording.AddKey(*key);
    }
    benchmark::DoNotOptimize(list.Count());
  }
  state.SetItemsProcessed(state.iterations() * (MAX_EVENTS / 2));
}
BENCHMARK(BM_RecordKeyEvents);

}  // namespace
}  // namespace r36
