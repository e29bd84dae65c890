#pragma once
// The firmware update's window on a terminal: the file given on the command line stands for
// the open dialog, the confirmation is a y/N question (or --yes), the captions are printed
// as lines and the progress as a bar that redraws itself when the output is a terminal.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "firmware/update_window.h"

namespace r36::cli {

class TerminalUpdateWindow : public FirmwareUpdateWindow, private UpdateProgress {
 public:
  TerminalUpdateWindow(std::optional<std::filesystem::path> file, bool assumeYes);

  std::optional<std::filesystem::path> ChooseFirmwareFile(const std::u16string& filter) override;
  bool ConfirmUpdate(const std::u16string& question, const std::u16string& title) override;
  void ShowFirmwareFileError(const std::u16string& text, const std::u16string& title) override;
  bool OtherDialogOpen() const override { return false; }
  UpdateProgress& BindProgress(TSkin* page, const std::string& progressBarName,
                               const std::string& stateCaptionName) override;
  void UnbindProgress() override;

  int LastStatus() const { return lastStatus_; }
  // Said after "Firmware file error!"; set by the caller before the update runs.
  std::function<std::string()> ErrorDetail;

 private:
  void ShowStatus(int textId) override;
  void SetRange(int maximum) override;
  void SetPosition(int position) override;
  void Advance(int amount) override;
  void SetToMaximum() override;
  void DrawBar();
  void EndBarLine();

  std::optional<std::filesystem::path> file_;
  bool assumeYes_;
  bool terminal_;
  int lastStatus_ = 0;
  int maximum_ = 0;
  int position_ = 0;
  int drawnPercent_ = -1;
};

}  // namespace r36::cli
