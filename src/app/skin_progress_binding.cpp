/*
 * Forwards firmware-update progress to a named caption and progress bar of a skin screen. Range
 * and position are kept here, so counting goes on while unbound and only the skin calls are
 * skipped.
 */
#include "app/skin_progress_binding.h"

#include "text/languages.h"

namespace r36 {

void SkinProgressBinding::Bind(TSkin* skin, std::string progressBarName, std::string stateCaptionName) {
  skin_ = skin;
  bar_ = std::move(progressBarName);
  caption_ = std::move(stateCaptionName);
}

void SkinProgressBinding::ShowText(const std::u16string& text) {
  if (skin_ != nullptr) skin_->SetButtonText(caption_, text);
}

void SkinProgressBinding::ShowStatus(int textId) { ShowText(GetText(textId)); }

// A new range restarts at the minimum 0: SetRange(50), then Advance(10) twice, shows 20 of 50.
void SkinProgressBinding::SetRange(int maximum) {
  maximum_ = maximum;
  position_ = minimum_;
  if (skin_ != nullptr) skin_->SetProgressRange(bar_, minimum_, maximum_, position_);
}

void SkinProgressBinding::SetPosition(int position) {
  position_ = position;
  if (skin_ != nullptr) skin_->SetProgressValue(bar_, position_);
}

void SkinProgressBinding::Advance(int amount) { SetPosition(position_ + amount); }

void SkinProgressBinding::SetToMaximum() { SetPosition(maximum_); }

}  // namespace r36
