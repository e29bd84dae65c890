#include "app/window_firmware_ui.h"

#include "base/utf.h"
#include "skin/dialog_result.h"

namespace r36 {

WindowFirmwareUi::WindowFirmwareUi(ShellPlatform& platform, SkinProgressBinding& progress,
                                   std::function<TSkin*()> mainSkin, std::function<bool()> dialogOpen)
    : platform_(platform), progress_(progress), mainSkin_(std::move(mainSkin)), dialogOpen_(std::move(dialogOpen)) {}

// The filter is "caption|pattern".
std::optional<std::filesystem::path> WindowFirmwareUi::ChooseFirmwareFile(const std::u16string& filter) {
  const std::size_t bar = filter.find(u'|');
  const std::u16string caption = filter.substr(0, bar);
  const std::string pattern = bar == std::u16string::npos ? std::string() : Utf16ToUtf8(filter.substr(bar + 1));
  return platform_.ChooseFirmwareFile(caption, pattern);
}

bool WindowFirmwareUi::ConfirmUpdate(const std::u16string& question, const std::u16string& title) {
  return platform_.ShowMessageBox("skin_message.ini", question, title, {}) == DIALOG_OK;
}

void WindowFirmwareUi::ShowFirmwareFileError(const std::u16string& text, const std::u16string& title) {
  platform_.ShowMessageBox("skin_message_hint.ini", text, title, {});
}

UpdateProgress& WindowFirmwareUi::BindProgress(TSkin* page, const std::string& progressBarName,
                                               const std::string& stateCaptionName) {
  progress_.Bind(page != nullptr ? page : mainSkin_(), progressBarName, stateCaptionName);
  return progress_;
}

}  // namespace r36
