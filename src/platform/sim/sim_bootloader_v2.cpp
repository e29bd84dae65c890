/*
 * Puts a VirtualBootloaderV2 on the simulated bus as two separate devices. The application
 * device's string-descriptor reads can raise EnterRequested, which starts the timed switch to the
 * bootloader device. The bootloader device's output reports go to the emulator, and when they
 * raise RestartRequested a restart ends in Start, which shows whichever device the flash now calls
 * for.
 */
#include "platform/sim/sim_bootloader_v2.h"

#include <algorithm>

#include "device/usb_ids.h"

namespace r36 {

namespace {

constexpr std::uint16_t APPLICATION_USAGE_PAGE = 0xFF00;
constexpr std::uint16_t APPLICATION_USAGE = 0x0001;

}  // namespace

SimBootloaderV2::SimBootloaderV2(Host& host, SimHidController& controller, std::uint16_t vendorId,
                                 std::uint16_t productId, std::uint16_t version)
    : SimBootTarget(host, controller), vendorId_(vendorId), productId_(productId), bootloader_(version) {
  // Start resets the emulator and shows the first device. A version of 0 makes that the bootloader
  // device.
  Start();
}

void SimBootloaderV2::Start() {
  bootloader_.Reset();
  const std::uint16_t version = bootloader_.ProgramVersion();
  if (version != 0) {
    Show(application_, ApplicationDescription(version));
  } else {
    Show(boot_, BootDescription());
  }
}

SimDeviceDescription SimBootloaderV2::ApplicationDescription(std::uint16_t version) {
  SimDeviceDescription description;
  description.Attributes = HidAttributes{vendorId_, productId_, version};
  description.Caps = HidCaps{APPLICATION_USAGE, APPLICATION_USAGE_PAGE, 0, 0, 0};
  description.ProductName = u"Variant 2 device (virtual)";
  // The descriptor text is taken before the entry flag is checked, so this read is answered
  // normally. Enter only schedules timers, and the application device leaves EnterGoneMs later.
  description.OnStringDescriptor = [this](int index) {
    std::optional<std::string> text = bootloader_.StringDescriptor(index);
    if (bootloader_.EnterRequested) {
      bootloader_.EnterRequested = false;
      Enter();
    }
    return text;
  };
  return description;
}

SimDeviceDescription SimBootloaderV2::BootDescription() {
  SimDeviceDescription description;
  description.Attributes = HidAttributes{BOOT_VID, BOOT_PID_2, 0};
  description.Caps = HidCaps{V2_USAGE, V2_USAGE_PAGE, V2_PACKET_SIZE, V2_PACKET_SIZE, 0};
  description.ProductName = u"Variant 2 bootloader (virtual)";
  description.ReplyReportId = V2_REPORT_ID;
  // The restart is scheduled before the reply is returned. With default timings the reply's
  // delivery after 1 ms comes before the removal after 20 ms. If the reply comes later, the new
  // handle that Unplug sets makes the controller drop it.
  description.OnOutput = [this](std::span<const std::uint8_t> report) -> std::optional<std::array<std::uint8_t, 63>> {
    const std::optional<V2ReplyBytes> reply = bootloader_.HandleOutput(report);
    if (bootloader_.RestartRequested) {
      bootloader_.RestartRequested = false;
      ScheduleRestart([this] { controller_.Unplug(*boot_); }, [this] { Start(); });
    }
    if (!reply) return std::nullopt;
    // The reply bytes fill the front of the 63-byte input data and the rest stays zero.
    std::array<std::uint8_t, 63> data{};
    std::copy(reply->begin(), reply->end(), data.begin());
    return data;
  };
  return description;
}

// Both steps go through After, so a restart or another Enter scheduled meanwhile replaces the
// pending one. The emulator is reset just before the bootloader device appears.
void SimBootloaderV2::Enter() {
  After(EnterGoneMs, [this] {
    controller_.Unplug(*application_);
    After(EnterBackMs, [this] {
      bootloader_.Reset();
      Show(boot_, BootDescription());
    });
  });
}

}  // namespace r36
