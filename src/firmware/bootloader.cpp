/*
 * Shared machinery of the bootloader variants. FlashWithAttempts drives a variant's step callbacks
 * through up to five attempts, showing a caption for each step. WaitForRestart waits in two phases
 * for the device under update to leave and come back as a new connection. MakeBootloader picks the
 * variant class by number, and KilobyteProgress turns byte counts into whole-kilobyte bar
 * advances. The variants supply the callbacks and call these helpers from their Run and Restart
 * steps, working only on the shared BootSession.
 */
#include "firmware/bootloader.h"

#include "base/waits.h"
#include "firmware/bootloader_feature.h"
#include "firmware/bootloader_v1.h"
#include "firmware/bootloader_v2.h"
#include "text/text_ids.h"

namespace r36 {

namespace {

// The bar moves only in whole steps of this many bytes; the remainder carries over to the next
// Add.
constexpr int PROGRESS_STEP = 1024;
constexpr int MAX_ATTEMPTS = 5;

// One attempt; false (with the failure caption shown) when a step failed.
bool Attempt(UpdateProgress& progress, const std::function<bool()>& initialise,
             const std::function<bool()>& eraseAndWrite, const std::function<bool()>& verify, bool& initialised) {
  // `initialised` belongs to the caller and survives across attempts, so an attempt after a failed
  // write or verify starts again at the write.
  if (!initialised) {
    progress.ShowStatus(TEXT_DEVICE_INITIAL);
    if (!initialise()) {
      progress.ShowStatus(TEXT_DEVICE_INITIAL_FAILED);
      return false;
    }
    initialised = true;
  }
  progress.ShowStatus(TEXT_DATA_WRITTEN_IN);
  if (!eraseAndWrite()) {
    progress.ShowStatus(TEXT_DATA_WRITE_FAILED);
    return false;
  }
  progress.ShowStatus(TEXT_DATA_VERIFICATION);
  if (!verify()) {
    progress.ShowStatus(TEXT_DATA_VALIDATION_FAILED);
    return false;
  }
  return true;
}

}  // namespace

void Bootloader::HandleReport(HidDevice&, std::uint8_t, std::span<const std::uint8_t>) {}
void Bootloader::DeviceChange() {}

// Each failed step has already shown its caption inside Attempt, so when every attempt fails that
// caption stays as the outcome. The restart runs only after a good attempt.
void Bootloader::FlashWithAttempts(const FlashSteps& steps) {
  UpdateProgress& progress = session_.progress;
  bool initialised = false;
  bool flashed = false;
  for (int attempt = 0; attempt < MAX_ATTEMPTS && !flashed; ++attempt) {
    // Checked before each attempt, so termination or the loss of the device ends the run without
    // another caption.
    if (session_.host.terminating() || !steps.Alive()) break;
    flashed = Attempt(progress, steps.Initialise, steps.EraseAndWrite, steps.Verify, initialised);
  }
  if (!flashed) return;
  progress.ShowStatus(TEXT_DEVICE_REBOOT);
  // The reboot caption is replaced by success or by the manual-restart caption, depending on
  // whether Restart reports the device back.
  progress.ShowStatus(steps.Restart() ? TEXT_FIRMWARE_UPDATE_IS_SUCCESSFUL
                                      : TEXT_DEVICE_RESTART_FAILED_PLEASE_MANUALLY);
}

bool Bootloader::WaitForRestart(int generation, std::uint32_t phaseMs, const std::function<bool()>& bootGone) {
  TClassDevice& target = session_.target;
  // Counts only while the target is alive under a generation other than the one before the
  // restart.
  const auto reEnumerated = [&target, generation] { return target.IsAlive() && target.Generation != generation; };
  // Phase one also accepts a target that is already back under a new generation, so a quick
  // re-enumeration that is never seen as gone still passes.
  const WaitResult left = WaitUntil(
      session_.host, [&] { return bootGone() && (!target.IsAlive() || reEnumerated()); }, phaseMs);
  if (left != WaitResult::DONE) return false;
  // Phase two waits for the new connection, so the whole wait may take up to twice `phaseMs`.
  return WaitUntil(session_.host, reEnumerated, phaseMs) == WaitResult::DONE;
}

std::unique_ptr<Bootloader> MakeBootloader(int variant, BootSession& session) {
  if (variant == 1) return std::make_unique<BootloaderVariant1>(session);
  if (variant == 2) return std::make_unique<BootloaderVariant2>(session);
  // Variants 3 and 4 share one class, which keeps the number to choose the width of the erase
  // count.
  if (variant == 3 || variant == 4) return std::make_unique<BootloaderFeature>(session, variant);
  return nullptr;
}

void KilobyteProgress::Restart(int total) {
  done_ = 0;
  progress_.SetRange(total);
  progress_.SetPosition(0);
}

// Example: with done_ at 1000, Add(1100) gives before 0 and done_ 2100, and 2100 / 1024 = 2, so
// Advance is called twice.
void KilobyteProgress::Add(int bytes) {
  const int before = done_ / PROGRESS_STEP;
  done_ += bytes;
  for (int step = before; step < done_ / PROGRESS_STEP; ++step) progress_.Advance(PROGRESS_STEP);
}

}  // namespace r36
