/*
 * Plugs a virtual keyboard into the simulated HID bus as two devices, the keyboard collection and
 * its bootloader, and plays out the restart after a flash. When an output report leaves
 * RestartRequested set, ScheduleRestart unplugs both devices after RestartGoneMs. If ComesBack is
 * on, it plugs them back in after RestartBackMs, carrying the version of the program the
 * bootloader now holds. All these delays share one timer slot, so a newer After, or an Unplug,
 * cancels the one pending.
 */
#include "platform/sim/sim_virtual_r36.h"

#include "device/usb_ids.h"
#include "firmware/bootloader_protocol.h"

namespace r36 {

namespace {

constexpr std::uint16_t BOOT_FEATURE_LENGTH = UNLOCK_REPORT_SIZE;

}  // namespace

SimVirtualR36::SimVirtualR36(Host& host, SimHidController& controller, VirtualR36& keyboard,
                             std::optional<SimDeviceDescription> keyboardDescription)
    : host_(host), controller_(controller), keyboard_(keyboard), bootloader_(keyboard.FirmwareVersion) {
  keyboardDevice_ =
      &controller_.Plug(keyboardDescription ? std::move(*keyboardDescription) : VirtualR36Description(keyboard));
  // The boot device is plugged second because BootDescription copies the keyboard device's bus
  // number, which must already exist.
  bootDevice_ = &controller_.Plug(BootDescription());
}

SimVirtualR36::~SimVirtualR36() {
  // A pending timer is stopped here because its callback captures this.
  if (timer_) host_.stopTimer(*timer_);
}

SimDeviceDescription SimVirtualR36::BootDescription() {
  SimDeviceDescription description;
  description.Attributes = HidAttributes{keyboard_.VendorId, keyboard_.ProductId, keyboard_.FirmwareVersion};
  description.Caps = HidCaps{V1_USAGE, V1_USAGE_PAGE, V1_PACKET_SIZE, V1_PACKET_SIZE, BOOT_FEATURE_LENGTH};
  description.InputIds = {V1_REPORT_ID};
  description.OutputIds = {V1_REPORT_ID};
  description.FeatureIds = {V1_UNLOCK_REPORT_ID};
  description.ProductName = u"R36 Plus bootloader (virtual)";
  description.Bus = keyboardDevice_->BusNumber();
  description.ReplyReportId = V1_REPORT_ID;
  description.OnOutput = [this](std::span<const std::uint8_t> report) {
    std::optional<BootReply> reply = bootloader_.HandleOutput(report);
    if (bootloader_.RestartRequested) ScheduleRestart();
    return reply;
  };
  description.OnSetFeature = [this](std::span<const std::uint8_t> report) { return bootloader_.SetFeature(report); };
  return description;
}

void SimVirtualR36::After(std::uint32_t ms, std::function<void()> fn) {
  if (timer_) host_.stopTimer(*timer_);
  // The callback stops and clears its own timer before running fn, so fn may call After again, as
  // GoAway does.
  timer_ = host_.startTimer(ms, [this, fn = std::move(fn)] {
    host_.stopTimer(*timer_);
    timer_.reset();
    fn();
  });
}

void SimVirtualR36::ScheduleRestart() {
  // The flag is cleared at once so the same request does not schedule a second restart on the next
  // output report.
  bootloader_.RestartRequested = false;
  ++restarts_;
  After(RestartGoneMs, [this] { GoAway(); });
}

void SimVirtualR36::GoAway() {
  Unplug();
  if (ComesBack) After(RestartBackMs, [this] { ComeBack(); });
}

void SimVirtualR36::Unplug() {
  if (timer_) host_.stopTimer(*timer_);
  timer_.reset();
  if (keyboardDevice_->PluggedIn()) controller_.Unplug(*keyboardDevice_);
  if (bootDevice_->PluggedIn()) controller_.Unplug(*bootDevice_);
}

void SimVirtualR36::PlugBackIn() {
  // Does nothing while either collection is still present, so a plug without an earlier unplug
  // leaves both untouched.
  if (keyboardDevice_->PluggedIn() || bootDevice_->PluggedIn()) return;
  ComeBack();
}

// The keyboard starts the program it now holds; a damaged one leaves it in its bootloader,
// which shows as version 0.
void SimVirtualR36::ComeBack() {
  bootloader_.Reset();
  keyboard_.FirmwareVersion = bootloader_.ProgramVersion();
  keyboardDevice_->Description().Attributes.VersionNumber = keyboard_.FirmwareVersion;
  bootDevice_->Description().Attributes.VersionNumber = keyboard_.FirmwareVersion;
  controller_.PlugBackIn(*keyboardDevice_);
  controller_.PlugBackIn(*bootDevice_);
}

}  // namespace r36
