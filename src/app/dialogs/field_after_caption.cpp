/*
 * Moves a control so that it starts a fixed gap after the measured width of its caption's text.
 * The caption's normal-state font size and style are used with the given face. Nothing moves when
 * the renderer, the caption or the control is missing.
 */
#include "app/dialogs/field_after_caption.h"

#include <algorithm>
#include <string>

namespace r36 {

namespace {

constexpr int GAP_PX = 8;

}  // namespace

void PlaceAfterCaption(TSkin& screen, TextRenderer* text, std::string_view fontFace, std::string_view caption,
                       std::string_view control) {
  const TSkinButton* label = screen.FindButton(caption);
  const TSkinButton* field = screen.FindButton(control);
  if (text == nullptr || label == nullptr || field == nullptr) return;
  const StateFont& normal = label->Fonts[STATE_NORMAL];
  const TextFont font{std::string(fontFace), 1, normal.Size, normal.Style};
  const int width = text->MeasureText(label->TextRect, label->Caption, font, TEXT_SINGLE_LINE | TEXT_NO_PREFIX).Width();
  // For example, text starting at 20 and measuring 50 pixels wide gives 78, unless the caption's
  // right edge is smaller.
  const int left = std::min(label->TextRect.Left + width + GAP_PX, label->MainArea.Right);
  // The control moves only horizontally, by the difference from its current left edge.
  screen.MoveButton(control, left - field->MainArea.Left, 0);
}

}  // namespace r36
