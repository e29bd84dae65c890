#include "app/main_window.h"

#include "app/dialogs/light_sync_dialog.h"
#include "app/dialogs/profile_manager_dialog.h"
#include "app/dialogs/setup_dialog.h"
#include "app/dialogs/update_dialog.h"
#include "firmware/pending_updates.h"

#include <filesystem>
#include <random>
#include <system_error>

#include "base/utf.h"
#include "skin/skin_event_depth.h"
#include "text/main_settings.h"

namespace r36 {

namespace {

// The files of the shell that a configuration wipe deletes besides the devices' own.
constexpr const char* SHELL_FILES[] = {MAIN_SETTINGS_FILE, "lightSyncData.bin", "customDefineColor.txt",
                                       "macro.kiv"};

// Messages posted to ourselves carry this value where the system would pass the
// application window's handle; other senders cannot guess it.
std::uint64_t NewApplicationHandle() {
  std::random_device random;
  return (static_cast<std::uint64_t>(random()) << 32) | random() | 1u;
}

}  // namespace

TForm1::TForm1(Host& host, HidController& controller, ShellPlatform& platform, Languages& languages,
               MainWindowSetup setup)
    : host_(host),
      controller_(controller),
      platform_(platform),
      languages_(languages),
      setup_(std::move(setup)),
      keyNames_(platform.SystemKeyNameSource()),
      firmwareUi_(std::make_unique<WindowFirmwareUi>(
          platform, progress_, [this] { return mainSkin_.get(); }, [this] { return modalDepth_ > 0; })),
      updater_(std::make_unique<FirmwareUpdater>(host, controller, *this, *firmwareUi_)),
      applicationHandle_(NewApplicationHandle()) {
  showAtStart_ = setup_.Options.ShowAtStart;
  demoMode_ = setup_.Options.AppDemoMode;
  controller_.OnDeviceChange = [this] { HandleDeviceChange(); };
  controller_.OnDeviceData = [this](HidDevice& device, std::uint8_t reportId, std::span<const std::uint8_t> data) {
    HandleDeviceData(device, reportId, data);
  };
  if (DialogDesktop* desktop = platform_.SetupDialogDesktop()) {
    SetupDialogSetup dialog{setup_.SkinsFolder, setup_.ConfigFolder, [this](bool open) { ModalDialogOpen(open); },
                            [this](const std::u16string& text) { ShowErrorMessage(text); },
                            [this](const std::string& skinFile, const std::u16string& text) {
                              return platform_.ShowMessageBox(skinFile, text, {}, {});
                            },
                            [this](bool save, const std::u16string& name) {
                              return platform_.ChooseProfileFile({save, ".macro", u"Macro", name, setup_.ConfigFolder});
                            }};
    setupDialog_ = std::make_unique<TFormSetup>(*desktop, keyNames_, std::move(dialog));
  }
  if (DialogDesktop* desktop = platform_.UpdateDialogDesktop()) {
    UpdateDialogSetup dialog{setup_.SkinsFolder, [this](bool open) { ModalDialogOpen(open); },
                             [this] { MarkPendingUpdates(); }, [this] { return platform_.ChooseFolder(); },
                             [this](const std::u16string& path) { platform_.OpenPath(path); }};
    updateDialog_ = std::make_unique<TFormUpdate>(*desktop, host_, devices_, *updater_, *firmwareUi_,
                                                  noUpdateService_, std::move(dialog));
  }
  if (DialogDesktop* desktop = platform_.EditDialogDesktop()) {
    ProfileManagerSetup profiles{setup_.SkinsFolder,
                                 [this](bool open) { ModalDialogOpen(open); },
                                 [this] { ApplyProfileBlock(); },
                                 [this] { ReloadProfileBlock(); },
                                 [this](int profile) { return ImportProfile(profile); },
                                 [this](int profile) { ExportProfile(profile); },
                                 [this](const std::u16string& current) -> std::optional<std::u16string> {
                                   const auto chosen = platform_.ChooseProgramFile(current);
                                   if (!chosen) return std::nullopt;
                                   return chosen->u16string();
                                 }};
    profileManagerDialog_ = std::make_unique<TFormProfileManager>(*desktop, std::move(profiles));
    LightSyncSetup light{setup_.SkinsFolder, [this](bool open) { ModalDialogOpen(open); },
                         [this](const LightSyncSettings* settings, int confirmed, int preview, int zone) {
                           Broadcast(settings, confirmed, preview, zone);
                         },
                         [this] { SendHeartbeat(-1); }};
    lightSyncDialog_ = std::make_unique<TFormLightSync>(*desktop, host_, std::move(light));
  }
}

TForm1::~TForm1() {
  *alive_ = false;
  setupDialog_.reset();
  updateDialog_.reset();
  profileManagerDialog_.reset();
  lightSyncDialog_.reset();
  FormDestroy();
  controller_.OnDeviceChange = nullptr;
  controller_.OnDeviceData = nullptr;
}

bool TForm1::Construct(std::vector<std::unique_ptr<TClassDevice>> devices) {
  platform_.SetTrayEventsEnabled(false);
  std::error_code ignored;
  std::filesystem::create_directory(setup_.ConfigFolder, ignored);
  // A missing or damaged file is replaced by the defaults here; a damaged one is kept
  // as a copy, and the user is told.
  const LightSyncLoad light = LoadLightSync(setup_.ConfigFolder);
  if (!light.Repair) ShowErrorMessage(Utf8ToUtf16(light.Repair.ErrorText()));
  lightSaved_ = light.Settings;
  lightWork_ = lightSaved_;
  languages_.SetUp();
  languages_.Select(ReadLanguageIndex(setup_.ConfigFolder), setup_.SystemLanguage);
  languages_.OnLanguageChanged = [this] {
    ApplyLanguageFont();
    ApplyTexts();
    ShowDevicePage(-1);
  };
  if (Status created = devices_.Create(std::move(devices), demoMode_); !created) {
    platform_.ShowPlainMessage(Utf8ToUtf16(created.ErrorText()));
    host_.terminate();
    return false;
  }
  platform_.SetTrayVisible(true);
  SetTrayState(0);
  if (Status built = BuildMainScreen(); !built) {
    platform_.ShowPlainMessage(Utf8ToUtf16("Application Init Fail!!\n" + built.ErrorText() +
                                           "\nSkins folder: " + setup_.SkinsFolder));
    host_.terminate();
    return false;
  }
  rawInput_.OnHidDataIn = [this](const RawHidSource& source, const RawHidBatch& batch) {
    if (initComplete_) WmInputHidDataIn(host_, source, batch, devices_, *this);
  };
  RegisterRawInputSources(rawInput_);
  initComplete_ = true;
  return true;
}

void TForm1::AfterFormsStart() {
  if (host_.terminating() || !initComplete_) return;
  ApplyLanguageFont();
  ApplyTexts();
  hidReady_ = true;
  controller_.DeviceChange();
  HandleDeviceChange();
  platform_.SetTrayEventsEnabled(true);
  StartHeartbeat(HEARTBEAT_MS);
  MarkPendingUpdates();
}

void TForm1::MarkPendingUpdates() {
  r36::MarkPendingUpdates(devices_, updateDialog_ && updateDialog_->PassRunning(), false,
                          [this](int count) { SetUpdateCount(count); });
}

bool TForm1::FirmwareUpdateRunning() const { return updater_->UpdateRunning(); }
const TClassDevice* TForm1::FirmwareUpdateTarget() const { return updater_->Target(); }
bool TForm1::FlashingRuns() const { return updater_->Flashing(); }

void TForm1::ExitClick() {
  Tag = 1;
  FormClose();
}

void TForm1::FormClose() {
  if (Tag == 0) {
    platform_.HideMainWindow();
  }
  for (int i = 0; i < devices_.DeviceCount(); ++i) devices_.DeviceAt(i)->ReloadSettings(Tag != 0);
  if (Tag != 0) platform_.Quit();
}

void TForm1::FormDestroy() {
  if (destroyed_) return;
  destroyed_ = true;
  SetWatch(false, true);
  if (heartbeat_) host_.stopTimer(*heartbeat_);
  heartbeat_.reset();
  progress_.Unbind();
  platform_.ForgetPages();
  mainSkin_.reset();
  controls_ = {};
  for (int i = 0; i < devices_.DeviceCount(); ++i) devices_.DeviceAt(i)->DestroyPages();
  if (deleteConfigOnExit_) DeleteConfiguration();
  devices_.Clear();
  if (rawSource_ != nullptr) controller_.CheckIn(rawSource_);
}

void TForm1::DeleteConfiguration() {
  std::error_code ignored;
  for (const char* name : SHELL_FILES) std::filesystem::remove(std::filesystem::path(setup_.ConfigFolder) / name, ignored);
  for (int i = 0; i < devices_.DeviceCount(); ++i) devices_.DeviceAt(i)->DeleteSettingsFiles();
  // Succeeds only when nothing else is left in the folder.
  std::filesystem::remove(setup_.ConfigFolder, ignored);
}

bool TForm1::MainWindowVisible() const { return platform_.MainWindowShown(); }

void TForm1::ShowErrorMessage(const std::u16string& text) { platform_.ShowPlainMessage(text); }

void TForm1::ModalDialogOpen(bool open) {
  modalDepth_ += open ? 1 : -1;
  if (modalDepth_ < 0) modalDepth_ = 0;
  SetWatch(modalDepth_ == 0 && uiDisableDepth_ == 0, false);
}

void TForm1::SetUiEnabled(bool enabled) {
  if (!enabled) {
    if (uiDisableDepth_++ != 0) return;
  } else {
    if (uiDisableDepth_ == 0 || --uiDisableDepth_ != 0) return;
  }
  if (!enabled) SetWatch(false, false);
  platform_.SetWindowBusy(!enabled);
  platform_.SetTrayEventsEnabled(enabled);
  RedrawAllScreens();
  if (enabled) SetWatch(true, false);
}

void TForm1::RedrawAllScreens() {
  if (mainSkin_) mainSkin_->RedrawButtons({}, false);
  for (int i = 0; i < devices_.DeviceCount(); ++i)
    for (TSkin* page : devices_.DeviceAt(i)->Pages)
      if (page != nullptr) page->RedrawButtons({}, false);
}

SkinEnvironment TForm1::PageEnvironment(int x, int y) { return platform_.PageSkinEnvironment(x, y); }

}  // namespace r36
