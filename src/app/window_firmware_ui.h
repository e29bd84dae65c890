#pragma once
// What a firmware update run by the main window shows: the file choice and the skinned
// message boxes of the desktop, and the window's progress binding on the screen given.

#include <functional>

#include "app/shell_platform.h"
#include "app/skin_progress_binding.h"
#include "firmware/update_window.h"

namespace r36 {

class WindowFirmwareUi : public FirmwareUpdateWindow {
 public:
  // `mainSkin` answers the main screen (the default page of the binding), `dialogOpen`
  // whether a modal dialog is open.
  WindowFirmwareUi(ShellPlatform& platform, SkinProgressBinding& progress, std::function<TSkin*()> mainSkin,
                   std::function<bool()> dialogOpen);

  std::optional<std::filesystem::path> ChooseFirmwareFile(const std::u16string& filter) override;
  bool ConfirmUpdate(const std::u16string& question, const std::u16string& title) override;
  void ShowFirmwareFileError(const std::u16string& text, const std::u16string& title) override;
  bool OtherDialogOpen() const override { return dialogOpen_(); }
  UpdateProgress& BindProgress(TSkin* page, const std::string& progressBarName,
                               const std::string& stateCaptionName) override;
  void UnbindProgress() override { progress_.Unbind(); }

 private:
  ShellPlatform& platform_;
  SkinProgressBinding& progress_;
  std::function<TSkin*()> mainSkin_;
  std::function<bool()> dialogOpen_;
};

}  // namespace r36
