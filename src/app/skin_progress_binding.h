#pragma once
// The progress binding of the main window: a status caption and a progress bar of a skin
// screen that a long operation (a firmware update) reports to. Unbound, every call does
// nothing.

#include <string>

#include "firmware/update_window.h"
#include "skin/skin_model.h"

namespace r36 {

class SkinProgressBinding : public UpdateProgress {
 public:
  // Binds the two controls of `skin`; a null skin unbinds.
  void Bind(TSkin* skin, std::string progressBarName, std::string stateCaptionName);
  void Unbind() { Bind(nullptr, {}, {}); }
  bool Bound() const { return skin_ != nullptr; }

  // Sets the caption to a text of its own.
  void ShowText(const std::u16string& text);

  // UpdateProgress.
  void ShowStatus(int textId) override;
  void SetRange(int maximum) override;
  void SetPosition(int position) override;
  void Advance(int amount) override;
  void SetToMaximum() override;

 private:
  TSkin* skin_ = nullptr;
  std::string bar_;
  std::string caption_;
  int minimum_ = 0;
  int maximum_ = 100;
  int position_ = 0;
};

}  // namespace r36
