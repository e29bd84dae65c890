#pragma once
// What a screen reader is told of a skin control: what kind of control it is and what it is
// called.

#include <memory>
#include <string>
#include <vector>

#include "skin/skin_button.h"

namespace r36 {

class TSkin;

enum class SkinRole { PUSH_BUTTON, CHECK_BOX, RADIO_BUTTON, SPIN_BOX, SLIDER, PROGRESS_BAR, PICTURE, LABEL };

SkinRole RoleOf(const TSkinButton& button);

// The name the program gave the control for screen readers, else the caption on one line,
// else the control's name with its underscores as blanks (the names of the skin files read
// as words, without the "BUTTON" before them: "BUTTON_StartRecord" is "Start Record").
// A spin box showing its number is named by the control's name alone.
std::u16string AccessibleName(const TSkinButton& button);
// The same on its screen, where a control without a spoken name or caption of its own is
// named by the label the skin names after it ("G Mode On Caption" names the radio button
// "G Mode On"), else, a check box or radio button, by the label just after it on its row.
std::u16string AccessibleName(const TSkin& screen, const TSkinButton& button);
// The name of an edit field or list laid over a control: as above, else the label that
// ends just before the control on its row, as a form's labels go.
std::u16string FieldName(const TSkin& screen, const TSkinButton& button);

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
