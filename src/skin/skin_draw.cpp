// Drawing controls into the work picture: each control copies its rectangle from the state
// picture of its look, then its caption, colour and linked piece go over that.

#include "skin/picture_blit.h"
#include "skin/skin_caption.h"
#include "skin/skin_hit_test.h"
#include "skin/skin_model.h"
#include "skin/skin_value_controls.h"

namespace r36 {

namespace {

// An empty picture becomes null, which CopyFrom skips, so nothing is overwritten.
const StatePicture* Available(const StatePicture& picture) { return picture.Empty() ? nullptr : &picture; }

const StatePicture& OrNormal(const StatePicture& picture, const StatePicture& normal) {
  return picture.Empty() ? normal : picture;
}

}  // namespace

// A look whose picture is missing copies nothing (null), so the control keeps showing what
// the work picture holds; Disable and Hide fall back to Normal instead.
const StatePicture* TSkin::PictureFor(const TSkinButton& button, const HitArea& area) const {
  // Hidden is tested first, then checked, disabled, pressed and hovered. A check box with
  // NoOverLook skips the Over picture and shows Normal while hovered.
  if (!button.Visible) return &OrNormal(pictures_.Hide, normalLook_);
  if (button.Checked && !button.LinkIgnoresChecked) return Available(pictures_.Down);
  if (!button.EffectivelyEnabled()) return &OrNormal(pictures_.Disable, normalLook_);
  if (area.Over && area.Down) return Available(pictures_.Down);
  if (area.Over && !(button.Kind == skCheck && button.NoOverLook)) return Available(pictures_.Over);
  return &normalLook_;
}

void TSkin::CopyFrom(const StatePicture* source, const SkinRect& rect) {
  if (source != nullptr) source->CopyRectTo(work_, rect, pictures_.Normal);
}

void TSkin::Redraw(TSkinButton& button, bool drawHidden) {
  // Redraw never draws picture controls.
  if (button.Kind == skPicture) return;
  // A hidden control is drawn only when it asks for it or the caller forces it, and its face then
  // comes from the Hide look.
  if (!button.Visible && !button.DrawWhenHidden && !drawHidden) return;
  switch (button.Kind) {
    case skSpin:
      DrawSpin(button);
      break;
    case skSlider:
      // A hidden slider or progress bar copies its whole base rectangle from the Hide look instead
      // of drawing track and fill.
      if (button.Visible)
        DrawSlider(button);
      else
        CopyFrom(PictureFor(button, button.MainArea), button.BaseRect);
      break;
    case skProgress:
      if (button.Visible)
        DrawProgress(button);
      else
        CopyFrom(PictureFor(button, button.MainArea), button.BaseRect);
      break;
    default:
      DrawFace(button);
  }
  // Caption, colour swatch and focus mark appear only while visible, but the linked piece is drawn
  // either way.
  if (button.Visible) DrawCaption(work_, text_, font_, button, CaptionState(button));
  if (button.Visible && button.Kind == skColor) DrawColor(button);
  DrawLinkedPiece(button);
  if (button.Visible && button.Focused) DrawFocusMark(button);
  dirty_ = true;
}

void TSkin::DrawFace(const TSkinButton& button) {
  const StatePicture* source = PictureFor(button, button.MainArea);
  if (source == nullptr) return;
  const SkinRect& base = button.BaseRect;
  // Without slants, the face is one rectangular copy of the base.
  if (!button.HasSlants()) {
    CopyFrom(source, base);
    return;
  }
  // Slanted faces are copied row by row, each row's span clamped to the work picture's width so
  // slants reaching past its edges copy nothing outside it.
  for (int y = base.Top; y < base.Bottom; ++y) {
    const RowSpan row = SlantedRow(base, button.LeftSlant, button.RightSlant, y);
    const SkinRect line{ClampToRange(row.Left, 0, work_.Width), y, ClampToRange(row.Right, 0, work_.Width), y + 1};
    CopyFrom(source, line);
  }
}

void TSkin::DrawSpin(const TSkinButton& button) {
  const SpinFields& spin = button.Spin;
  // The text part always comes from Normal, while each arrow takes the look of its own hit area,
  // so one arrow can light without the other.
  pictures_.Normal.CopyRectTo(work_, spin.TextPart.Rect());
  CopyFrom(PictureFor(button, spin.UpPart), spin.UpPart.Rect());
  CopyFrom(PictureFor(button, spin.DownPart), spin.DownPart.Rect());
}

void TSkin::DrawSlider(const TSkinButton& button) {
  const SliderFields& slider = button.Slider;
  // Repainting the track from Normal first erases the previous fill and thumb.
  pictures_.Normal.CopyRectTo(work_, slider.Track.Rect());
  const bool enabled = button.EffectivelyEnabled();
  // A disabled slider without ThumbWhenDisabled shows only the bare track.
  if (!enabled && !slider.ThumbWhenDisabled) return;
  CopyFrom(Available(pictures_.Down), SliderFill(button));
  if (!slider.HasThumb) return;
  int index = ArrowIndex(slider.ArrowIndex, !enabled);
  // When the disabled arrow picture is missing, the enabled arrow is drawn instead.
  if (pictures_.Arrows[index].Empty()) index = ArrowIndex(slider.ArrowIndex, false);
  DrawKeyed(work_, slider.Thumb.Left, slider.Thumb.Top, pictures_.Arrows[index], arrowKeyColors_[index]);
}

void TSkin::DrawProgress(const TSkinButton& button) {
  const ProgressFields& progress = button.Progress;
  pictures_.Normal.CopyRectTo(work_, button.BaseRect);
  // The fill uses Over once the fill percentage exceeds the threshold, and Down when it is equal
  // or lower.
  const StatePicture& fillPicture =
      progress.Threshold < ProgressFillPercent(progress) ? pictures_.Over : pictures_.Down;
  CopyFrom(Available(fillPicture), ProgressFill(progress, button.MainArea.Rect()));
}

void TSkin::DrawColor(const TSkinButton& button) {
  const bool hasColor = button.SwatchColor != SKIN_NO_COLOR;
  const std::uint32_t color = button.SwatchColor & SKIN_RGB_MASK;
  if (button.HueBar) PaintHueBar(work_, button.TextRect);
  if (button.TintWhite && hasColor) {
    SkinRect rect = button.TextRect;
    if (button.HasSlants()) {
      // The slanted face reaches past the main area by the slants; its white parts count too.
      rect = button.MainArea.Rect();
      if (button.LeftSlant < 0) rect.Left += button.LeftSlant;
      if (button.RightSlant > 0) rect.Right += button.RightSlant;
    }
    TintWhite(work_, rect, color);
  }
  // A plain fill of the text rectangle happens only when neither hue bar nor white tint is used.
  if (!button.HueBar && !button.TintWhite && hasColor) FillRect(work_, button.TextRect, color);
}

void TSkin::DrawLinkedPiece(const TSkinButton& button) {
  const TSkinButton* linked = button.LinkedControl;
  if (linked == nullptr || button.LinkedRect.Empty()) return;
  const HitArea& main = button.MainArea;
  const StatePicture* source = nullptr;
  // The owner's flags choose the look, but whether Checked counts is read from the linked control.
  if (button.Checked && !linked->LinkIgnoresChecked)
    source = Available(pictures_.Down);
  else if (!button.EffectivelyEnabled() || !main.Over)
    source = &normalLook_;
  else
    source = Available(main.Down ? pictures_.Down : pictures_.Over);
  CopyFrom(source, button.LinkedRect);
  // The linked control's caption is drawn with the owner's state font, so it follows the owner's
  // hover and press.
  DrawCaption(work_, text_, font_, *linked, CaptionState(button));
}

}  // namespace r36
