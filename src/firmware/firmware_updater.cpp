/*
 * Carries one firmware update from start to end: RunFirmwareUpdate picks a file or the built-in
 * image, LoadImage fills and checks image_, Confirmed asks the user, and Flash locks the window
 * and calls RunBootloader. target_ is set only for the length of RunFirmwareUpdate, and running_
 * only while a bootloader's Run is in progress, so reports and device changes reach a bootloader
 * just then. Reasons for not flashing collect in refusal_ through Refuse, which answers false.
 */
#include "firmware/firmware_updater.h"

#include <vector>

#include "base/text_helpers.h"
#include "base/utf.h"
#include "firmware/firmware_loader.h"
#include "firmware/image_header.h"
#include "text/languages.h"
#include "text/text_ids.h"

namespace r36 {

namespace {

// Disables and re-enables the main window around a flashing run unless a dialog is open.
class WindowLock {
 public:
  // Whether to lock is fixed at construction, so the destructor enables the window again only if
  // this object disabled it.
  WindowLock(MainWindowServices& window, bool lock) : window_(window), locked_(lock) {
    if (locked_) window_.SetUiEnabled(false);
  }
  ~WindowLock() {
    if (locked_) window_.SetUiEnabled(true);
  }
  WindowLock(const WindowLock&) = delete;
  WindowLock& operator=(const WindowLock&) = delete;

 private:
  MainWindowServices& window_;
  bool locked_;
};

std::string HexWord(std::uint16_t value) {
  static constexpr char DIGITS[] = "0123456789ABCDEF";
  // Digits are written from the right: for 0x1A2B, i = 0 puts B at index 5 and i = 3 puts 1 at
  // index 2, giving "0x1A2B".
  std::string text = "0x0000";
  for (int i = 0; i < 4; ++i) text[5 - i] = DIGITS[(value >> (4 * i)) & 0xF];
  return text;
}

}  // namespace

std::string FirmwareFileNamePart(const std::string& name) {
  // Both separators count, so "C:\fw/r36.hex" gives "r36.hex"; a name without either is returned
  // whole.
  const std::size_t slash = name.find_last_of("/\\");
  return slash == std::string::npos ? name : name.substr(slash + 1);
}

FirmwareUpdater::FirmwareUpdater(Host& host, HidController& controller, MainWindowServices& window,
                                 FirmwareUpdateWindow& ui)
    : host_(host), controller_(controller), window_(window), ui_(ui) {}

FirmwareUpdater::~FirmwareUpdater() = default;

int FirmwareUpdater::RunFirmwareUpdate(TClassDevice& device, ProgressEdit* progressEdit, FirmwareUpdateOptions options,
                                       std::string progressBarName, std::string stateCaptionName, TSkin* page) {
  target_ = &device;
  // Cleared at the start so the getters describe only this run.
  refusal_.clear();
  imageVersion_ = -1;
  if (progressBarName.empty()) progressBarName = DEFAULT_PROGRESS_BAR_NAME;
  if (stateCaptionName.empty()) stateCaptionName = DEFAULT_STATE_CAPTION_NAME;
  // The edit stays disabled for the whole run and is enabled again on every path out.
  if (progressEdit != nullptr) progressEdit->SetEnabled(false);

  std::string name;
  if (options.BuiltIn) {
    // An empty built-in name ends in UPDATE_NO_FILE, just as a cancelled file choice does.
    name = device.BuiltInFirmwareName;
  } else {
    const std::u16string filter = device.FirmwareFileCaption() + u"|" + Utf8ToUtf16(device.FirmwareFilePattern());
    if (const auto chosen = ui_.ChooseFirmwareFile(filter)) name = chosen->string();
  }

  int result = UPDATE_NO_FILE;
  if (!name.empty()) {
    int version = -1;
    const bool ready = LoadImage(device, name, options.BuiltIn, version);
    if (progressEdit != nullptr) {
      // A confirmed built-in update shows the device and its current firmware version; every other
      // case shows the image's name or path.
      progressEdit->SetText(options.BuiltIn && options.Confirm
                                ? device.DisplayName() + u"(V: " +
                                      VersionText(static_cast<std::uint16_t>(device.FirmwareVersion)) + u")"
                                : Utf8ToUtf16(name));
    }
    // A file the user chose is always asked about; a built-in image only when Confirm is set.
    const bool ask = !options.BuiltIn || options.Confirm;
    if (!ready) {
      result = UPDATE_REFUSED;
      ui_.ShowFirmwareFileError(GetText(TEXT_FIRMWARE_FILE_ERROR), device.DisplayName());
    } else if (ask && !Confirmed(device, version)) {
      result = UPDATE_DECLINED;
    } else {
      Flash(device, page, progressBarName, stateCaptionName);
      result = UPDATE_FLASHED;
    }
  }

  if (progressEdit != nullptr) progressEdit->SetEnabled(true);
  target_ = nullptr;
  return result;
}

bool FirmwareUpdater::LoadImage(TClassDevice& device, const std::string& name, bool builtIn, int& version) {
  bool failed = true;
  if (!builtIn) {
    failed = LoadFirmware(image_, name);
  } else if (device.FirmwareFromFile) {
    failed = LoadFirmware(image_, name, &device.FirmwareLines);
  } else {
    const std::vector<std::string> noLines;
    failed = LoadFirmware(image_, name, &noLines, device.BuiltInFirmwareImage, device.BuiltInFirmwareSize);
  }
  if (failed) {
    const HexError& error = image_.LastError;
    return Refuse(error.Line > 0 ? "line " + std::to_string(error.Line) + ": " + error.What : error.What);
  }
  int sum = -1;
  const std::string fileName = FirmwareFileNamePart(name);
  if (!device.ParseFirmwareFileName(fileName, version, sum)) {
    return Refuse("the name " + fileName + " is not a release name of the form " + device.FirmwareFilePattern() +
                  ".hex");
  }
  if (sum != image_.FlashImageSum) {
    return Refuse("the image sums to " + HexWord(image_.FlashImageSum) + ", its name says " +
                  (sum < 0 ? std::string("nothing") : HexWord(static_cast<std::uint16_t>(sum))));
  }
  // Set before the header check, so ImageVersion reports the stated version even when that check
  // refuses the image.
  imageVersion_ = version;
  if (!CheckImage(device.BootloaderVariant(), device.FirmwareIdentity(), version, image_.FlashImage)) {
    return Refuse("the image header does not name this device, version " +
                  HexWord(static_cast<std::uint16_t>(version)) + " or its own sum");
  }
  return true;
}

bool FirmwareUpdater::Refuse(std::string reason) {
  refusal_ = std::move(reason);
  return false;
}

// A no is the user's own choice, not a fault of the image: it ends the update quietly.
bool FirmwareUpdater::Confirmed(TClassDevice& device, int version) {
  const std::u16string question =
      GetText(TEXT_ARE_YOU_SURE_TO_UPDATE) + u"\n\n(FW: " + VersionText(static_cast<std::uint16_t>(version)) + u")";
  if (ui_.ConfirmUpdate(question, device.DisplayName())) return true;
  // Leaves a reason in refusal_ for this run.
  Refuse("the update was not confirmed");
  return false;
}

void FirmwareUpdater::Flash(TClassDevice& device, TSkin* page, const std::string& progressBarName,
                            const std::string& stateCaptionName) {
  // Held as a local, so the window is enabled again when Flash returns.
  WindowLock lock(window_, !ui_.OtherDialogOpen());
  updateRunning_ = true;
  // A bootloader can clear this earlier through the session's endFlashing, while updateRunning_
  // stays true until the run ends.
  flashing_ = true;
  UpdateProgress& progress = ui_.BindProgress(page, progressBarName, stateCaptionName);
  RunBootloader(device.BootloaderVariant(), progress);
  ui_.UnbindProgress();
  updateRunning_ = false;
  flashing_ = false;
}

void FirmwareUpdater::RunBootloader(int variant, UpdateProgress& progress) {
  // target_ is set only inside RunFirmwareUpdate, so a call from elsewhere does nothing.
  if (target_ == nullptr) return;
  BootSession session{host_, controller_, *target_, image_, progress, [this] { flashing_ = false; }};
  std::unique_ptr<Bootloader> bootloader = MakeBootloader(variant, session);
  // A null bootloader means MakeBootloader made none for this variant; the failure is shown as a
  // status.
  if (!bootloader) {
    progress.ShowStatus(TEXT_DEVICE_INITIAL_FAILED);
    return;
  }
  // Set only around Run, so the forwarders below reach the bootloader only while it runs; it is
  // destroyed when this method returns.
  running_ = bootloader.get();
  bootloader->Run();
  running_ = nullptr;
}

void FirmwareUpdater::HandleBootloaderReport(HidDevice& device, std::uint8_t reportId,
                                             std::span<const std::uint8_t> data) {
  if (running_ != nullptr) running_->HandleReport(device, reportId, data);
}

void FirmwareUpdater::BootloaderDeviceChange() {
  if (running_ != nullptr) running_->DeviceChange();
}

}  // namespace r36
