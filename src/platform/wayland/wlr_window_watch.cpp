/*
 * Reports the programs of windows that open after the watch starts on a wlroots compositor, using
 * the foreign toplevel list on a connection of its own. Open binds the toplevel manager, lets the
 * existing toplevels arrive, marks them all Seen and only then sets started_, so windows already
 * open are never reported. After that, the caller polls ConnectionFd and calls ProcessPending,
 * which dispatches without blocking. OnDone queues a toplevel's app id the first time it is known,
 * and Report turns the queued ids into program paths for the handler. Toplevel entries live in a
 * std::list because each entry's address is the data its handle's events receive.
 */
#include "platform/wayland/wlr_window_watch.h"

#include <poll.h>
#include <wayland-client.h>
// Generated from the protocol description in the build folder.
#include <wlr-foreign-toplevel-management-unstable-v1-client-protocol.h>

#include <algorithm>
#include <cstring>

#include "base/same_file.h"
#include "program/app_id_program.h"

namespace r36 {
namespace {

// The newest version of the toplevel list that this watch knows.
constexpr unsigned MANAGER_VERSION = 3;

// Takes any arguments and does nothing, so one function can fill every listener slot that needs no
// handling.
template <typename... Ignored>
void Ignore(Ignored...) {}

}  // namespace

WlrWindowWatch::~WlrWindowWatch() { Close(); }

bool WlrWindowWatch::Open() {
  // Calling Open while connected does nothing and reports success.
  if (display_ != nullptr) return true;
  display_ = wl_display_connect(nullptr);
  if (display_ == nullptr) return false;
  static const wl_registry_listener registryListener{OnGlobal, Ignore};
  registry_ = wl_display_get_registry(display_);
  wl_registry_add_listener(registry_, &registryListener, this);
  // The first round trip brings the globals, the second the toplevels that exist.
  if (wl_display_roundtrip(display_) < 0 || manager_ == nullptr || wl_display_roundtrip(display_) < 0) {
    // Close releases whatever was made so far, including toplevels already received.
    Close();
    return false;
  }
  // Once Seen, a toplevel is never queued by OnDone, even if its app id arrives later.
  for (Toplevel& toplevel : toplevels_) toplevel.Seen = true;
  appeared_.clear();
  started_ = true;
  return true;
}

void WlrWindowWatch::Close() {
  for (Toplevel& toplevel : toplevels_) zwlr_foreign_toplevel_handle_v1_destroy(toplevel.Handle);
  toplevels_.clear();
  if (manager_ != nullptr) zwlr_foreign_toplevel_manager_v1_destroy(manager_);
  if (registry_ != nullptr) wl_registry_destroy(registry_);
  if (display_ != nullptr) wl_display_disconnect(display_);
  manager_ = nullptr;
  registry_ = nullptr;
  display_ = nullptr;
  appeared_.clear();
  started_ = false;
  // Resetting both flags lets a later Open start afresh.
  finished_ = false;
}

int WlrWindowWatch::ConnectionFd() const { return display_ != nullptr ? wl_display_get_fd(display_) : -1; }

bool WlrWindowWatch::ProcessPending(const NewWindowHandler& onNewWindow) {
  if (display_ == nullptr) return false;
  // App ids queued during this dispatch are reported even when the connection broke in it.
  const bool connected = Dispatch();
  Report(onNewWindow);
  if (connected && !finished_) return true;
  // A broken connection or an ended list closes the watch; the caller has to Open again to resume.
  Close();
  return false;
}

// The caller's loop said the descriptor is readable, or the watch has just opened and
// nothing may be there: reading must not block either way.
bool WlrWindowWatch::Dispatch() {
  // prepare_read fails while events are already queued, so those are dispatched until the queue is
  // empty.
  while (wl_display_prepare_read(display_) != 0)
    if (wl_display_dispatch_pending(display_) < 0) return false;
  pollfd readable{wl_display_get_fd(display_), POLLIN, 0};
  // A zero timeout checks without waiting; when nothing is readable, the prepared read must be
  // cancelled.
  if (::poll(&readable, 1, 0) > 0) {
    if (wl_display_read_events(display_) < 0) return false;
  } else {
    wl_display_cancel_read(display_);
  }
  if (wl_display_dispatch_pending(display_) < 0) return false;
  // This sends requests made by the handlers, such as handle destruction, without waiting.
  wl_display_flush(display_);
  // Any protocol error recorded on the display counts as a broken connection.
  return wl_display_get_error(display_) == 0;
}

void WlrWindowWatch::Report(const NewWindowHandler& onNewWindow) {
  // The queue is taken before the handler runs, and the moved-from vector is cleared so it is
  // surely empty for ids queued later.
  const std::vector<std::string> appeared = std::move(appeared_);
  appeared_.clear();
  // The program search is built once per Report and shared by all app ids.
  const ProgramSearch search = ProgramSearchOfProcess();
  for (const std::string& appId : appeared) {
    const std::string program = ProgramOfAppId(appId, search);
    // Windows whose app id leads to no program, or to this process's own executable, are skipped.
    if (program.empty() || IsSameFile(program, "/proc/self/exe")) continue;
    onNewWindow(program);
  }
}

void WlrWindowWatch::OnGlobal(void* data, wl_registry* registry, unsigned name, const char* interface,
                              unsigned version) {
  auto* self = static_cast<WlrWindowWatch*>(data);
  // Only the first manager global is bound.
  if (self->manager_ != nullptr || std::strcmp(interface, zwlr_foreign_toplevel_manager_v1_interface.name) != 0) return;
  self->manager_ = static_cast<zwlr_foreign_toplevel_manager_v1*>(wl_registry_bind(
      registry, name, &zwlr_foreign_toplevel_manager_v1_interface, std::min(version, MANAGER_VERSION)));
  static const zwlr_foreign_toplevel_manager_v1_listener managerListener{OnToplevel, OnFinished};
  zwlr_foreign_toplevel_manager_v1_add_listener(self->manager_, &managerListener, self);
}

void WlrWindowWatch::OnToplevel(void* data, zwlr_foreign_toplevel_manager_v1*,
                                zwlr_foreign_toplevel_handle_v1* handle) {
  auto* self = static_cast<WlrWindowWatch*>(data);
  // A std::list element keeps its address, so it can serve as listener data until OnClosed erases
  // it.
  Toplevel& toplevel = self->toplevels_.emplace_back(Toplevel{self, handle, {}, false});
  // Title, outputs, state and parent change nothing here.
  static const zwlr_foreign_toplevel_handle_v1_listener handleListener{Ignore, OnAppId, Ignore,   Ignore,
                                                                       Ignore, OnDone,  OnClosed, Ignore};
  zwlr_foreign_toplevel_handle_v1_add_listener(handle, &handleListener, &toplevel);
}

void WlrWindowWatch::OnFinished(void* data, zwlr_foreign_toplevel_manager_v1*) {
  static_cast<WlrWindowWatch*>(data)->finished_ = true;
}

void WlrWindowWatch::OnAppId(void* data, zwlr_foreign_toplevel_handle_v1*, const char* appId) {
  // A null app id is stored as empty, which OnDone treats as not yet known.
  static_cast<Toplevel*>(data)->AppId = appId != nullptr ? appId : "";
}

// A toplevel's properties arrive as a batch closed by "done"; a client may give its app id
// only after its first batch.
void WlrWindowWatch::OnDone(void* data, zwlr_foreign_toplevel_handle_v1*) {
  auto* toplevel = static_cast<Toplevel*>(data);
  // Trace: a toplevel whose first batch has no app id is skipped; its next done after app id
  // "foot" marks it Seen and queues "foot". Further batches are ignored.
  if (toplevel->Seen || toplevel->AppId.empty()) return;
  toplevel->Seen = true;
  if (toplevel->Owner->started_) toplevel->Owner->appeared_.push_back(toplevel->AppId);
}

void WlrWindowWatch::OnClosed(void* data, zwlr_foreign_toplevel_handle_v1* handle) {
  auto* toplevel = static_cast<Toplevel*>(data);
  // Owner is read first, because erasing the entry frees the Toplevel it lives in.
  WlrWindowWatch* owner = toplevel->Owner;
  zwlr_foreign_toplevel_handle_v1_destroy(handle);
  // toplevel dangles after this line.
  owner->toplevels_.remove_if([toplevel](const Toplevel& t) { return &t == toplevel; });
}

}  // namespace r36
