/*
 * Draws a control's caption and sets the clickable area that depends on it. CaptionState picks a
 * state from the checked, enabled, hover and press flags, and StateTextFont merges that state's
 * size and style into the screen face. DrawCaption dispatches on the control kind to the spin,
 * progress or plain drawer. LayoutCaption measures with the same state font and sets the main area
 * to the base rectangle or, with AutoSize, to the caption box or the strip beside the text. It
 * also records whether the caption overflows. A null renderer makes every measurement zero-sized
 * rather than failing.
 */
#include "skin/skin_caption.h"

#include "skin/picture_blit.h"

namespace r36 {

namespace {

// CaptionBox adds the same inset so the clickable box ends where the inset text ends.
constexpr int ALIGN_INSET = 4;

constexpr unsigned SINGLE_LINE_FLAGS = TEXT_VCENTER | TEXT_SINGLE_LINE | TEXT_NO_PREFIX | TEXT_END_ELLIPSIS;
constexpr unsigned WRAP_FLAGS = TEXT_WORD_BREAK | TEXT_EDIT_CONTROL | TEXT_NO_PREFIX;

// Only the sign of the alignment counts: -3 and -1 both give TEXT_LEFT, and 0 gives TEXT_CENTER.
unsigned AlignmentFlag(int alignment) {
  if (alignment < 0) return TEXT_LEFT;
  return alignment > 0 ? TEXT_RIGHT : TEXT_CENTER;
}

// Left and right aligned captions keep 4 pixels from their edge.
SkinRect InsetForAlignment(SkinRect rect, int alignment) {
  if (alignment < 0) rect.Left += ALIGN_INSET;
  if (alignment > 0) rect.Right -= ALIGN_INSET;
  return rect;
}

SkinRect Measure(TextRenderer* renderer, const SkinRect& rect, std::u16string_view text, const TextFont& font,
                 unsigned flags) {
  // Without a renderer the result has zero width and height at rect's top-left, so CaptionBox
  // yields a zero-width box and IsTruncated finds nothing wider than the rectangle.
  if (renderer == nullptr) return {rect.Left, rect.Top, rect.Left, rect.Top};
  return renderer->MeasureText(rect, text, font, flags);
}

void DrawSpinCaption(Picture& work, TextRenderer& renderer, const TSkinButton& button, const TextFont& font,
                     std::uint32_t color) {
  // Spin captions are always centred on one line in TextRect, whatever Alignment and MultiLine
  // say.
  renderer.DrawText(work, button.TextRect, button.TextRect, button.Caption, font, color,
                    TEXT_CENTER | SINGLE_LINE_FLAGS);
}

// Progress text is outlined in the inverse colour so that it reads over both the filled
// and the empty part of the bar.
void DrawProgressCaption(Picture& work, TextRenderer& renderer, const TSkinButton& button, const TextFont& font) {
  const SkinRect area = button.MainArea.Rect();
  // The natural single-line size is measured so the text can be centred by hand: an area 100 wide
  // with text 40 wide starts 30 pixels in.
  const SkinRect box = renderer.MeasureText(area, button.Caption, font, TEXT_SINGLE_LINE);
  const int left = area.Left + (area.Width() - box.Width()) / 2;
  const int top = area.Top + (area.Height() - box.Height()) / 2;
  const SkinRect place{left, top, left + box.Width(), top + box.Height()};
  constexpr unsigned flags = TEXT_SINGLE_LINE | TEXT_END_ELLIPSIS;
  constexpr int OFFSETS[4][2] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
  // XOR inverts every bit inside SKIN_RGB_MASK, and the AND clears any bits outside it.
  const std::uint32_t outline = (button.TextColor ^ SKIN_RGB_MASK) & SKIN_RGB_MASK;
  for (const auto& offset : OFFSETS) {
    const SkinRect moved{place.Left + offset[0], place.Top + offset[1], place.Right + offset[0],
                         place.Bottom + offset[1]};
    // The four outline copies are drawn before the main text, so the main text ends up on top.
    renderer.DrawText(work, moved, area, button.Caption, font, outline, flags);
  }
  renderer.DrawText(work, place, area, button.Caption, font, button.TextColor, flags);
}

void DrawPlainCaption(Picture& work, TextRenderer& renderer, const TSkinButton& button, const TextFont& font,
                      std::uint32_t color) {
  // The inset rectangle positions the text, while the uninset TextRect stays the clip.
  SkinRect rect = InsetForAlignment(button.TextRect, button.Alignment);
  const unsigned align = AlignmentFlag(button.Alignment);
  if (!button.MultiLine) {
    renderer.DrawText(work, rect, button.TextRect, button.Caption, font, color, align | SINGLE_LINE_FLAGS);
    return;
  }
  // The wrap flags carry no vertical centring, so the top moves down by half the spare height. For
  // example, 24 pixels of text in a 40-pixel rectangle start 8 lower, and taller text moves the
  // top up.
  const SkinRect box = renderer.MeasureText(rect, button.Caption, font, WRAP_FLAGS);
  rect.Top += (rect.Height() - box.Height()) / 2;
  renderer.DrawText(work, rect, button.TextRect, button.Caption, font, color, align | WRAP_FLAGS);
}

// The clickable box of a caption: centred vertically in the text rectangle, placed
// horizontally by the alignment and reaching the control's edge on the aligned side.
SkinRect CaptionBox(const TSkinButton& button, std::u16string_view caption, TextRenderer* renderer,
                    const TextFont& font) {
  const SkinRect& text = button.TextRect;
  const SkinRect& base = button.BaseRect;
  // Word-break flags are always set, and single-line mode with an ellipsis is added when the
  // caption is not multi-line.
  const unsigned flags = WRAP_FLAGS | (button.MultiLine ? 0u : TEXT_SINGLE_LINE | TEXT_END_ELLIPSIS);
  const SkinRect measured = Measure(renderer, text, caption, font, flags);
  const int width = measured.Width();
  const int height = measured.Height();
  SkinRect box;
  box.Top = text.Top + (text.Height() - height) / 2;
  box.Bottom = box.Top + height;
  // Left-aligned: the box runs from the control's left edge to where the inset text ends. For
  // example, text.Left 20 and width 50 give Right 74.
  if (button.Alignment < 0) {
    box.Left = base.Left;
    box.Right = text.Left + ALIGN_INSET + width;
  } else if (button.Alignment > 0) {
    box.Left = text.Right - ALIGN_INSET - width;
    box.Right = base.Right;
  } else {
    box.Left = text.Left + (text.Width() - width) / 2;
    box.Right = box.Left + width;
  }
  // Clipping to BaseRect keeps the box inside the control even when the text is wider than it.
  return Intersect(box, base);
}

// Without a caption only the strip beside the text rectangle stays clickable, so that a
// label drawn into the pictures there still works.
SkinRect EmptyCaptionArea(const TSkinButton& button) {
  const SkinRect& text = button.TextRect;
  const SkinRect& base = button.BaseRect;
  // A centred caption, or a text rectangle that fills the base, leaves no strip, so the area is an
  // empty rectangle.
  if (button.Alignment == 0 || text == base) return {};
  if (button.Alignment < 0) return {base.Left, base.Top, text.Left, base.Bottom};
  return {text.Right, base.Top, base.Right, base.Bottom};
}

bool IsTruncated(const TSkinButton& button, std::u16string_view caption, TextRenderer* renderer, const TextFont& font) {
  if (caption.empty()) return false;
  const SkinRect rect = InsetForAlignment(button.TextRect, button.Alignment);
  // Single-line measuring has no ellipsis here, so the measured width is the whole text's width.
  const unsigned flags = button.MultiLine ? WRAP_FLAGS : TEXT_SINGLE_LINE | TEXT_NO_PREFIX;
  const SkinRect measured = Measure(renderer, rect, caption, font, flags);
  return measured.Right > rect.Right || (button.MultiLine && measured.Height() > rect.Height());
}

}  // namespace

SkinState CaptionState(const TSkinButton& button) {
  // A checked control shows its Down font even when it is disabled, because the checked test comes
  // first.
  if (button.Checked) return STATE_DOWN;
  if (!button.EffectivelyEnabled()) return STATE_DISABLED;
  if (!button.MainArea.Over) return STATE_NORMAL;
  return button.MainArea.Down ? STATE_DOWN : STATE_OVER;
}

TextFont StateTextFont(const TextFont& face, const StateFont& state) {
  TextFont font = face;
  font.Size = state.Size;
  font.Style = state.Style;
  return font;
}

void DrawCaption(Picture& work, TextRenderer* renderer, const TextFont& face, const TSkinButton& textOwner,
                 SkinState state) {
  if (renderer == nullptr || textOwner.Caption.empty()) return;
  // Each state has its own font entry with a size, a style and a colour.
  const StateFont& stateFont = textOwner.Fonts[state];
  const TextFont font = StateTextFont(face, stateFont);
  switch (textOwner.Kind) {
    case skSpin:
      DrawSpinCaption(work, *renderer, textOwner, font, stateFont.Color);
      break;
    case skProgress:
      // Progress captions use TextColor and their own outline rather than the state font's colour.
      DrawProgressCaption(work, *renderer, textOwner, font);
      break;
    default:
      DrawPlainCaption(work, *renderer, textOwner, font, stateFont.Color);
  }
}

void LayoutCaption(TSkinButton& button, std::u16string_view caption, TextRenderer* renderer, const TextFont& face) {
  // The state font is used so the measured box matches the font the current state draws with.
  const TextFont font = StateTextFont(face, button.Fonts[CaptionState(button)]);
  SkinRect area = button.BaseRect;
  if (button.AutoSize) area = caption.empty() ? EmptyCaptionArea(button) : CaptionBox(button, caption, renderer, font);
  button.MainArea.SetRect(area);
  // Truncated is set whether or not AutoSize is on, and it measures the caption argument rather
  // than button.Caption.
  button.Truncated = IsTruncated(button, caption, renderer, font);
}

}  // namespace r36
