#pragma once
// What a screen reader is told of a skin control: what kind of control it is and what it is
// called.

#include <memory>
#include <string>
#include <vector>

#include "skin/skin_button.h"

namespace r36 {

enum class SkinRole { PUSH_BUTTON, CHECK_BOX, RADIO_BUTTON, SPIN_BOX, SLIDER, PROGRESS_BAR, PICTURE, LABEL };

SkinRole RoleOf(const TSkinButton& button);

// The caption on one line, else the control's name with its underscores as blanks (the
// names of the skin files read as words: "BUTTON_Start_Record" is "BUTTON Start Record").
std::u16string AccessibleName(const TSkinButton& button);

// Whether screen readers hear of the control while it is shown: not a label without words
// (its control name would be all they heard).
bool Audible(const TSkinButton& button);

// The label a control is read with: the nearest shown label with a caption that ends just
// before the control on its row ("P2" before the field of key 2); null when there is none,
// and for labels, check boxes and radio buttons.
const TSkinButton* LabelOf(const std::vector<std::unique_ptr<TSkinButton>>& screen, const TSkinButton& control);

// The value a spin box, slider or progress bar shows, with its range; false for others.
struct SkinValue {
  int Min = 0;
  int Max = 0;
  int Value = 0;
};
bool ValueOf(const TSkinButton& button, SkinValue& value);

}  // namespace r36
