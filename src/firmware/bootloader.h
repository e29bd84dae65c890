#pragma once
// One flashing run of a bootloader variant: it finds the device's bootloader, unlocks it,
// erases, writes and verifies the flash from the image, restarts the device and waits for
// it to come back, reporting through the progress binding. Replies and device changes reach
// it through the updater while its waits process events.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>

#include "base/host.h"
#include "device/class_device.h"
#include "device/hid.h"
#include "firmware/flash_image.h"
#include "firmware/update_window.h"

namespace r36 {

// What a run works on.
struct BootSession {
  Host& host;
  HidController& controller;
  TClassDevice& target;  // the device under update
  const FlashImageState& image;
  UpdateProgress& progress;
  // Normal device traffic may resume (sent with the restart command).
  std::function<void()> endFlashing;
};

class Bootloader {
 public:
  explicit Bootloader(BootSession& session) : session_(session) {}
  virtual ~Bootloader() = default;
  Bootloader(const Bootloader&) = delete;
  Bootloader& operator=(const Bootloader&) = delete;

  // Flashes the device under update; the outcome is the last status shown.
  virtual void Run() = 0;
  // Every input report, after the device objects had their turn.
  virtual void HandleReport(HidDevice& device, std::uint8_t reportId, std::span<const std::uint8_t> data);
  // After every device refresh.
  virtual void DeviceChange();

 protected:
  // The steps of a flashing run that every variant takes.
  struct FlashSteps {
    std::function<bool()> Alive;
    std::function<bool()> Initialise;
    std::function<bool()> EraseAndWrite;
    std::function<bool()> Verify;
    std::function<bool()> Restart;
  };
  // Up to five attempts, each with its captions: initialise (not again once it succeeded),
  // write, verify. Attempts stop early when the program terminates or the device is gone.
  // After a good attempt the device is restarted and must come back.
  void FlashWithAttempts(const FlashSteps& steps);
  // After the restart command: the device under update (connection `generation`) goes away
  // together with its bootloader (once `bootGone`) and comes back as a new connection. Each
  // of the two phases may take `phaseMs`.
  bool WaitForRestart(int generation, std::uint32_t phaseMs, const std::function<bool()>& bootGone);

  BootSession& session_;
};

// The run of `variant`; null for a variant this program does not know.
std::unique_ptr<Bootloader> MakeBootloader(int variant, BootSession& session);

// Counts bytes done and advances the bar by 1024 each time another 1024 are complete.
class KilobyteProgress {
 public:
  explicit KilobyteProgress(UpdateProgress& progress) : progress_(progress) {}
  void Restart(int total);
  void Add(int bytes);

 private:
  UpdateProgress& progress_;
  int done_ = 0;
};

}  // namespace r36
