#pragma once
// What a firmware update asks of the window it runs in: the progress binding (a status
// caption and a progress bar), the progress edit, the file choice, the confirmation and the
// error message. The tray application implements it with skinned controls, r36ctl on the
// terminal, the tests by recording.

#include <filesystem>
#include <optional>
#include <string>

namespace r36 {

class TSkin;

// The caption and progress bar a flashing run reports to.
class UpdateProgress {
 public:
  virtual ~UpdateProgress() = default;
  // Sets the caption to language text `textId`.
  virtual void ShowStatus(int textId) = 0;
  virtual void SetRange(int maximum) = 0;
  virtual void SetPosition(int position) = 0;
  virtual void Advance(int amount) = 0;
  virtual void SetToMaximum() = 0;
};

// The edit that shows what is being flashed.
class ProgressEdit {
 public:
  virtual ~ProgressEdit() = default;
  // Shows `text` with the caret at its end.
  virtual void SetText(const std::u16string& text) = 0;
  virtual void SetEnabled(bool enabled) = 0;
};

inline constexpr const char* DEFAULT_PROGRESS_BAR_NAME = "Update FW ProgressBar";
inline constexpr const char* DEFAULT_STATE_CAPTION_NAME = "Update FW State Caption";

class FirmwareUpdateWindow {
 public:
  virtual ~FirmwareUpdateWindow() = default;
  // The open dialog with `filter` ("caption|pattern"); nullopt when cancelled.
  virtual std::optional<std::filesystem::path> ChooseFirmwareFile(const std::u16string& filter) = 0;
  // The yes/no question in "skin_message.ini"; true for yes.
  virtual bool ConfirmUpdate(const std::u16string& question, const std::u16string& title) = 0;
  // The hint message in "skin_message_hint.ini".
  virtual void ShowFirmwareFileError(const std::u16string& text, const std::u16string& title) = 0;
  // Another dialog is open (the main window is then left enabled).
  virtual bool OtherDialogOpen() const = 0;
  // Binds the caption and bar named on `page` (null: the main window) for a flashing run.
  virtual UpdateProgress& BindProgress(TSkin* page, const std::string& progressBarName,
                                       const std::string& stateCaptionName) = 0;
  virtual void UnbindProgress() = 0;
};

}  // namespace r36
