// The owner's operations on controls: captions and styles, hints, enabled, visible and
// checked states, and the questions about them.

#include <span>

#include "skin/skin_caption.h"
#include "skin/skin_model.h"

namespace r36 {

namespace {

// Needs the control visible and effectively enabled, besides any of the four pointer flags.
bool IsActive(const TSkinButton& button) {
  const HitArea& main = button.MainArea;
  return button.Visible && button.EffectivelyEnabled() && (main.Held || main.Down || main.Over || main.Clicked);
}

}  // namespace

// Lays out and stores without redrawing or presenting; the caller must redraw.
void TSkin::SetCaption(TSkinButton& button, std::u16string_view caption) {
  LayoutCaption(button, caption, text_, font_);
  button.Caption = caption;
}

bool TSkin::ChangeText(TSkinButton& button, std::u16string_view caption) {
  // The layout runs even for an unchanged caption, so font or rectangle changes reach it. It then
  // returns false without redrawing, which SetButtonStyle relies on.
  LayoutCaption(button, caption, text_, font_);
  if (caption == button.Caption) return false;
  button.Caption = caption;
  Redraw(button);
  Present(false);
  return true;
}

bool TSkin::SetButtonText(std::string_view name, std::u16string_view caption) {
  TSkinButton* button = FindButton(name);
  // An unknown name gives false.
  return button != nullptr && ChangeText(*button, caption);
}

bool TSkin::SetButtonText(TSkinButton& button, std::u16string_view caption) { return ChangeText(button, caption); }

void TSkin::SetButtonStyle(std::string_view name, const ButtonStyle& style) {
  if (TSkinButton* button = FindButton(name)) SetButtonStyle(*button, style);
}

void TSkin::SetButtonStyle(TSkinButton& button, const ButtonStyle& style) {
  bool changed = false;
  // Assigns and marks a change only when the value differs, so an unchanged style causes no
  // redraw.
  const auto update = [&changed](auto& field, const auto& value) {
    if (field == value) return;
    field = value;
    changed = true;
  };
  if (style.TextRect.Width() > 0 && style.TextRect.Height() > 0) update(button.TextRect, style.TextRect);
  update(button.MultiLine, style.MultiLine);
  update(button.Alignment, style.Alignment);
  for (int state = 0; state < SKIN_STATE_COUNT; ++state) {
    StateFont& font = button.Fonts[state];
    const StateFont& given = style.Fonts[state];
    update(font.Size, given.Size);
    update(font.Style, given.Style);
    if (given.Color != SKIN_NO_COLOR) update(font.Color, given.Color);
  }
  // The style's Disabled is inverted into Enabled.
  update(button.Enabled, !style.Disabled);
  update(button.AutoSize, style.AutoSize);
  // Label is set without marking a change, so a change of Label alone does not redraw.
  button.Label = style.Label;
  // ChangeText redraws when the caption differs; otherwise this redraws only if some field
  // changed, so the control is never drawn twice.
  if (!ChangeText(button, style.Caption) && changed) {
    Redraw(button);
    Present(false);
  }
}

void TSkin::SetButtonHint(std::string_view name, std::u16string_view hint, bool showHint, bool captionIfEmpty) {
  if (TSkinButton* button = FindButton(name)) SetButtonHint(*button, hint, showHint, captionIfEmpty);
}

void TSkin::SetButtonHint(TSkinButton& button, std::u16string_view hint, bool showHint, bool captionIfEmpty) {
  if (button.HintText != hint) button.HintText = hint;
  button.HintEnabled = showHint;
  // The caption stands in as the hint only when the given hint is empty.
  button.HintIsCaption = captionIfEmpty && hint.empty();
}

void TSkin::SetSpokenName(std::string_view name, std::u16string_view spoken) {
  if (TSkinButton* button = FindButton(name)) SetSpokenName(*button, spoken);
}

void TSkin::SetSpokenName(TSkinButton& button, std::u16string_view spoken) { button.SpokenName = spoken; }

void TSkin::SetButtonEnabled(std::string_view name, bool enabled) {
  if (TSkinButton* button = FindButton(name)) SetButtonEnabled(*button, enabled);
}

void TSkin::SetButtonEnabled(TSkinButton& button, bool enabled) {
  // An unchanged state returns early, without a redraw.
  if (button.Enabled == enabled) return;
  button.Enabled = enabled;
  Redraw(button);
  Present(false);
}

void TSkin::SetButtonEnabled(std::span<const std::string_view> names, bool enabled) {
  for (const std::string_view name : names) SetButtonEnabled(name, enabled);
}

void TSkin::SetButtonVisible(std::string_view name, bool visible) {
  if (TSkinButton* button = FindButton(name)) SetButtonVisible(*button, visible);
}

void TSkin::SetButtonVisible(TSkinButton& button, bool visible) {
  if (button.Visible == visible) return;
  button.Visible = visible;
  // A control being hidden paints the Hide look once, so that it disappears.
  Redraw(button, true);
  Present(false);
}

void TSkin::MoveButton(std::string_view name, int dx, int dy) {
  TSkinButton* button = FindButton(name);
  if (button == nullptr || (dx == 0 && dy == 0)) return;
  const bool visible = button->Visible;
  // Hiding first paints the Hide look over the old place. A control that was already hidden
  // returns early there and again in the last call, so only its rectangles move.
  SetButtonVisible(*button, false);
  const auto shifted = [dx, dy](const SkinRect& r) {
    // The move is not clamped to the picture, unlike ControlRect: dx 5 turns 10..30 into 15..35.
    return SkinRect{r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy};
  };
  button->MainArea.SetRect(shifted(button->MainArea.Rect()));
  button->BaseRect = shifted(button->BaseRect);
  button->TextRect = shifted(button->TextRect);
  SetButtonVisible(*button, visible);
}

void TSkin::SetButtonVisible(std::span<const std::string_view> names, bool visible) {
  for (const std::string_view name : names) SetButtonVisible(name, visible);
}

void TSkin::SetDrawWhenHidden(std::string_view name, bool drawWhenHidden) {
  if (TSkinButton* button = FindButton(name)) button->DrawWhenHidden = drawWhenHidden;
}

void TSkin::CheckButton(TSkinButton& button, bool checked) {
  // Redraws but does not present; callers present when they are done.
  button.Checked = checked;
  Redraw(button);
  // A negative group means no radio group. Otherwise the other checked members are cleared,
  // whether this one was checked or unchecked.
  if (button.RadioGroup < 0) return;
  for (const auto& other : buttons_) {
    if (other.get() == &button || other->RadioGroup != button.RadioGroup || !other->Checked) continue;
    other->Checked = false;
    Redraw(*other);
  }
}

void TSkin::SetButtonChecked(std::string_view name, bool checked) {
  if (TSkinButton* button = FindButton(name)) SetButtonChecked(*button, checked);
}

void TSkin::SetButtonChecked(TSkinButton& button, bool checked) {
  // Returns early on an unchanged state, so the radio group is left alone then.
  if (button.Checked == checked) return;
  CheckButton(button, checked);
  Present(false);
}

void TSkin::SetButtonChecked(std::span<const std::string_view> names, bool checked) {
  for (const std::string_view name : names) SetButtonChecked(name, checked);
}

bool TSkin::IsButtonEnabled(std::string_view name) const {
  const TSkinButton* button = FindButton(name);
  return button != nullptr && button->EffectivelyEnabled();
}

bool TSkin::IsButtonChecked(std::string_view name) const {
  const TSkinButton* button = FindButton(name);
  return button != nullptr && button->Checked;
}

bool TSkin::IsButtonActive(std::string_view name) const {
  const TSkinButton* button = FindButton(name);
  return button != nullptr && IsActive(*button);
}

bool TSkin::IsAnyButtonActive() const {
  for (const auto& button : buttons_)
    if (IsActive(*button)) return true;
  return false;
}

void TSkin::SetTextColor(std::string_view name, std::uint32_t color, bool redraw) {
  if (TSkinButton* button = FindButton(name)) SetTextColor(*button, color, redraw);
}

void TSkin::SetTextColor(TSkinButton& button, std::uint32_t color, bool redraw) {
  button.TextColor = color;
  // All four state fonts get the one colour, unlike SetButtonStyle's per-state colours. Without
  // redraw, the work picture keeps the old colour until the next redraw.
  for (StateFont& font : button.Fonts) font.Color = color;
  if (!redraw) return;
  Redraw(button);
  Present(false);
}

}  // namespace r36
