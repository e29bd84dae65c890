/*
 * Carries out the firmware update window on a terminal, and is also its own progress sink:
 * BindProgress returns the object itself, so captions and bar calls reach the same members. The
 * bar's state is shared by all these calls. ShowStatus and UnbindProgress end the bar's line
 * before anything else is printed, and drawnPercent_ -1 marks that no bar is on screen. A status
 * and the bar therefore never share a line.
 */
#include "cli/terminal_update_window.h"

#include <unistd.h>

#include <algorithm>
#include <iostream>

#include "base/utf.h"
#include "cli/terminal_safe_output.h"
#include "text/languages.h"

namespace r36::cli {

namespace {
constexpr int BAR_WIDTH = 40;
}

TerminalUpdateWindow::TerminalUpdateWindow(std::optional<std::filesystem::path> file, bool assumeYes)
    : file_(std::move(file)), assumeYes_(assumeYes), terminal_(::isatty(STDOUT_FILENO) != 0) {}

// The filter is ignored; the answer is the file given at construction, or none.
std::optional<std::filesystem::path> TerminalUpdateWindow::ChooseFirmwareFile(const std::u16string&) { return file_; }

bool TerminalUpdateWindow::ConfirmUpdate(const std::u16string& question, const std::u16string& title) {
  if (assumeYes_) return true;
  std::cout << Utf16ToUtf8(title) << ": " << Utf16ToUtf8(question) << " [y/N] " << std::flush;
  std::string answer;
  // End of input counts as no; only "y", "Y" and "yes" accept, and an empty line declines.
  if (!std::getline(std::cin, answer)) return false;
  return answer == "y" || answer == "Y" || answer == "yes";
}

void TerminalUpdateWindow::ShowFirmwareFileError(const std::u16string& text, const std::u16string& title) {
  std::cerr << "r36ctl: " << Utf16ToUtf8(title) << ": " << Utf16ToUtf8(text);
  // ErrorDetail may be left empty, and so may the text it returns; in either case no detail is
  // printed.
  const std::string detail = ErrorDetail ? ErrorDetail() : std::string();
  if (!detail.empty()) std::cerr << " (" << detail << ")";
  std::cerr << "\n";
}

UpdateProgress& TerminalUpdateWindow::BindProgress(TSkin*, const std::string&, const std::string&) { return *this; }

void TerminalUpdateWindow::UnbindProgress() { EndBarLine(); }

void TerminalUpdateWindow::ShowStatus(int textId) {
  EndBarLine();
  lastStatus_ = textId;
  std::cout << Utf16ToUtf8(GetText(textId)) << "\n" << std::flush;
}

void TerminalUpdateWindow::SetRange(int maximum) {
  maximum_ = maximum;
  DrawBar();
}

void TerminalUpdateWindow::SetPosition(int position) {
  position_ = position;
  DrawBar();
}

void TerminalUpdateWindow::Advance(int amount) {
  position_ += amount;
  DrawBar();
}

void TerminalUpdateWindow::SetToMaximum() {
  position_ = maximum_;
  DrawBar();
}

// Redrawn in place only on a terminal and only when the percentage changes.
void TerminalUpdateWindow::DrawBar() {
  if (!terminal_ || maximum_ <= 0) return;
  // Position 50 of 200 gives 25 percent, then 25 * 40 / 100 = 10 '#' and 30 '-'. The clamp keeps a
  // position past the maximum, or below zero, within 0-100.
  const int percent = std::clamp(position_ * 100 / maximum_, 0, 100);
  if (percent == drawnPercent_) return;
  drawnPercent_ = percent;
  const int filled = percent * BAR_WIDTH / 100;
  // Written raw because the filter would escape the carriage return that brings the bar back to
  // the line's start.
  TerminalSafeOutput::Raw() << "\r  [" << std::string(static_cast<std::size_t>(filled), '#')
                            << std::string(static_cast<std::size_t>(BAR_WIDTH - filled), '-') << "] " << percent << "%"
                            << std::flush;
}

void TerminalUpdateWindow::EndBarLine() {
  // A line feed follows only a bar that was drawn, so the next output starts on a fresh line.
  if (drawnPercent_ >= 0) std::cout << "\n";
  drawnPercent_ = -1;
}

}  // namespace r36::cli
