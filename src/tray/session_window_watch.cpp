#include "tray/session_window_watch.h"

#include "platform/linux/window_watch_choice.h"
#include "platform/wayland/wlr_window_watch.h"
#include "platform/x11/x11_window_watch.h"
#include "tray/kwin_window_watch.h"

namespace r36 {
namespace {

template <typename Watch>
std::unique_ptr<WindowWatch> Opened() {
  auto watch = std::make_unique<Watch>();
  if (!watch->Open()) return nullptr;
  return watch;
}

}  // namespace

SessionWindowWatch OpenSessionWindowWatch() {
  const WatchChoice choice = ChooseWindowWatch(SessionVariablesOfProcess());
  std::unique_ptr<WindowWatch> watch;
  if (choice.Backend == WatchBackend::X11) watch = Opened<X11WindowWatch>();
  if (choice.Backend == WatchBackend::WLROOTS) watch = Opened<WlrWindowWatch>();
  if (choice.Backend == WatchBackend::KWIN) {
    auto kwin = std::make_unique<KWinWindowWatch>();
    if (!kwin->Open()) return {nullptr, WatchFailedText(choice, kwin->ErrorText())};
    watch = std::move(kwin);
  }
  if (!watch) return {nullptr, WatchFailedText(choice)};
  return {std::move(watch), WatchRunningText(choice)};
}

}  // namespace r36
