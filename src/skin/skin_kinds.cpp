// Turning controls into the other kinds (check, colour, spin, slider, progress, picture,
// linked pair), the operations on their values, and pictures copied into a control.

#include "skin/picture_blit.h"
#include "skin/picture_file.h"
#include "skin/skin_model.h"
#include "skin/skin_value_controls.h"

namespace r36 {

// Only the kind and the options change here; nothing is redrawn. An unknown name is ignored, as in
// every name lookup of this file.
void TSkin::MakeCheckButton(std::string_view name, int radioGroup, bool noOverLook) {
  TSkinButton* button = FindButton(name);
  if (button == nullptr) return;
  button->Kind = skCheck;
  button->RadioGroup = radioGroup;
  button->NoOverLook = noOverLook;
}

// Each name is handled on its own, so an unknown name is skipped while the others still change.
void TSkin::MakeCheckButton(std::span<const std::string_view> names, int radioGroup, bool noOverLook) {
  for (const std::string_view name : names) MakeCheckButton(name, radioGroup, noOverLook);
}

void TSkin::MakeColorButton(std::string_view name, bool tintWhite) {
  TSkinButton* button = FindButton(name);
  if (button == nullptr) return;
  button->Kind = skColor;
  button->TintWhite = tintWhite;
}

// Setting a swatch colour turns the hue bar off. With present false, the redrawn pixels stay
// unshown until a later Present, which lets a caller show several swatches at once.
void TSkin::SetSwatchColor(std::string_view name, std::uint32_t color, bool present) {
  TSkinButton* button = FindButton(name);
  if (button == nullptr) return;
  button->SwatchColor = color;
  button->HueBar = false;
  Redraw(*button);
  if (present) Present(false);
}

void TSkin::SetHueBar(std::string_view name, bool hueBar) {
  TSkinButton* button = FindButton(name);
  // An unchanged setting returns before the redraw.
  if (button == nullptr || button->HueBar == hueBar) return;
  button->HueBar = hueBar;
  Redraw(*button);
  Present(false);
}

void TSkin::StoreSpinValue(TSkinButton& button, int value, std::u16string_view caption) {
  SpinFields& spin = button.Spin;
  // The value is clamped to the spin's range, and the caption shows either that number or the
  // given text.
  spin.Value = ClampToRange(value, spin.Min, spin.Max);
  SetCaption(button, spin.ShowNumber ? DecimalText(spin.Value) : std::u16string(caption));
}

// Min, Max and ShowNumber must be set before SetSpinValue, because its clamping and caption depend
// on them.
void TSkin::MakeSpin(std::string_view name, int min, int max, int value, bool showNumber, std::u16string_view caption) {
  TSkinButton* button = FindButton(name);
  if (button == nullptr) return;
  button->Kind = skSpin;
  button->Spin.Min = min;
  button->Spin.Max = max;
  button->Spin.ShowNumber = showNumber;
  button->Alignment = ALIGN_CENTER;
  BuildSpinParts(*button);
  SetSpinValue(name, value, caption);
}

void TSkin::SetSpinValue(std::string_view name, int value, std::u16string_view caption) {
  TSkinButton* button = FindButton(name);
  if (button == nullptr) return;
  StoreSpinValue(*button, value, caption);
  Redraw(*button);
  Present(false);
}

void TSkin::MakeSlider(std::string_view name, const SliderSetup& setup) {
  TSkinButton* button = FindButton(name);
  if (button == nullptr) return;
  // The arrow picture is chosen from the main area and the thumb side before the slider is built
  // with it.
  const int direction = SliderArrowIndex(button->MainArea.Rect(), setup.ThumbSide);
  BuildSlider(*button, setup, pictures_.Arrows[ArrowIndex(direction, false)]);
  Redraw(*button);
  Present(false);
}

void TSkin::SetSliderPosition(std::string_view name, int position) {
  TSkinButton* button = FindButton(name);
  if (button == nullptr) return;
  StoreSliderPosition(*button, position);
  Redraw(*button);
  Present(false);
}

// The value is stored as given, without clamping; ProgressCaption derives the caption from the
// whole progress state.
void TSkin::StoreProgressValue(TSkinButton& button, int value) {
  button.Progress.Value = value;
  SetCaption(button, ProgressCaption(button.Progress));
}

void TSkin::MakeProgress(std::string_view name, int min, int max, int value, int threshold, bool showPercent,
                         bool reversed) {
  TSkinButton* button = FindButton(name);
  if (button == nullptr) return;
  button->Kind = skProgress;
  button->Progress.Threshold = threshold;
  button->Progress.ShowPercent = showPercent;
  button->Progress.Reversed = reversed;
  // Threshold, percent display and direction are stored first, so the first caption and redraw
  // already use them.
  SetProgressRange(name, min, max, value);
}

void TSkin::SetProgressRange(std::string_view name, int min, int max, int value) {
  TSkinButton* button = FindButton(name);
  if (button == nullptr) return;
  button->Progress.Min = min;
  button->Progress.Max = max;
  StoreProgressValue(*button, value);
  Redraw(*button);
  Present(false);
}

void TSkin::SetProgressValue(std::string_view name, int value) {
  TSkinButton* button = FindButton(name);
  // An unchanged value returns early, which avoids a redraw and a Present on repeated updates.
  // SetProgressRange always redraws.
  if (button == nullptr || button->Progress.Value == value) return;
  StoreProgressValue(*button, value);
  Redraw(*button);
  Present(false);
}

void TSkin::MakePicture(std::string_view name, std::string_view frameName) {
  TSkinButton* button = FindButton(name);
  if (button == nullptr) return;
  button->Kind = skPicture;
  // The control is disabled before the frame lookup, so a missing frame still leaves a disabled
  // picture control.
  button->Enabled = false;
  TSkinButton* frame = FindButton(frameName);
  if (frame == nullptr) return;
  // The frame control is hidden, and only its rectangle is kept, as the part of the loaded image
  // to show.
  SetButtonVisible(frameName, false);
  button->PictureSource = frame->MainArea.Rect();
}

void TSkin::SetPicture(std::string_view name, std::string_view folder, std::string_view file) {
  if (TSkinButton* button = FindButton(name)) SetPicture(*button, folder, file);
}

void TSkin::SetPicture(TSkinButton& button, std::string_view folder, std::string_view file) {
  if (button.Kind != skPicture) return;
  const std::string path = JoinSkinPath(folder, file);
  // The path is stored before loading, so a file that failed to load is not tried again under the
  // same path.
  if (path == button.PictureFile) return;
  button.PictureFile = path;
  SkinRect dest = button.MainArea.Rect();
  const Result<Picture> loaded = LoadPicture(path, 0, 0);
  // When loading fails or gives an empty picture, the control's area is restored from the Normal
  // screen picture.
  if (!loaded || loaded.Value().Empty()) {
    pictures_.Normal.CopyRectTo(work_, dest);
    Present(true);
    return;
  }
  const Picture& image = loaded.Value();
  SkinRect source = button.PictureSource;
  // A source that is empty, or that starts beyond the control's own size, falls back to the
  // image's top-left corner at the control's size.
  if (source.Empty() || source.Left > dest.Width() || source.Top > dest.Height())
    source = {0, 0, dest.Width(), dest.Height()};
  // The copy is limited by the control, the image and the source. Example: a 100x50 control, an
  // 80x80 image and a 60x60 source copy 60x50.
  dest.Right = std::min({dest.Right, dest.Left + image.Width, dest.Left + source.Width()});
  dest.Bottom = std::min({dest.Bottom, dest.Top + image.Height, dest.Top + source.Height()});
  // A source reaching past the image is moved back so that it ends at the image's edge.
  const int shiftX = std::max(0, source.Right - image.Width);
  const int shiftY = std::max(0, source.Bottom - image.Height);
  // Example: an 80-wide image and a source from column 40 to 100 give shiftX 20, so the copy
  // starts at column 20.
  CopyRectFrom(work_, dest, image, source.Left - shiftX, source.Top - shiftY);
  Present(true);
}

bool TSkin::SetButtonPictures(std::string_view name, std::string_view folder, std::string_view normalFile,
                              std::string_view overFile, std::string_view downFile, std::string_view disableFile,
                              bool fullSize) {
  TSkinButton* button = FindButton(name);
  return button != nullptr && SetButtonPictures(*button, folder, normalFile, overFile, downFile, disableFile, fullSize);
}

bool TSkin::SetButtonPictures(TSkinButton& button, std::string_view folder, std::string_view normalFile,
                              std::string_view overFile, std::string_view downFile, std::string_view disableFile,
                              bool fullSize) {
  // A missing Disable file falls back to the Normal file, so the control still gets a disabled
  // look.
  const std::array<std::string_view, SKIN_STATE_COUNT> files = {normalFile, overFile, downFile,
                                                                disableFile.empty() ? normalFile : disableFile};
  // Normal has no look entry because that state pastes into pictures_.Normal itself below.
  const std::array<StatePicture*, SKIN_STATE_COUNT> looks = {nullptr, &pictures_.Over, &pictures_.Down,
                                                             &pictures_.Disable};
  const SkinRect area = button.MainArea.Rect();
  bool copied = false;
  for (int state = 0; state < SKIN_STATE_COUNT; ++state) {
    if (files[state].empty()) continue;
    const std::string path = JoinSkinPath(folder, files[state]);
    // An unchanged path is skipped. The path is recorded before loading, so a file that fails is
    // not retried under the same name.
    if (path == button.PictureFiles[state]) continue;
    button.PictureFiles[state] = path;
    const Result<Picture> loaded = LoadPicture(path, 0, 0);
    if (!loaded || loaded.Value().Empty()) continue;
    // Without a Disable picture disabled controls show Normal; a look of Normal keeps
    // that for every other control while this one gets its own disabled look.
    if (state == STATE_DISABLED && pictures_.Disable.Empty())
      pictures_.Disable = StatePicture::SameAs(pictures_.Normal);
    // With fullSize, the control's own rectangle is cut from a screen-sized image; otherwise the
    // image's top-left corner is used.
    const int fromX = fullSize ? area.Left : 0;
    const int fromY = fullSize ? area.Top : 0;
    if (state == STATE_NORMAL) {
      // The state pictures read Normal where they equal it, so they keep the old pixels first.
      for (StatePicture* look : {&pictures_.Over, &pictures_.Down, &pictures_.Disable, &pictures_.Hide})
        look->Detach(area, pictures_.Normal);
      pictures_.Normal.PasteRect(area, loaded.Value(), fromX, fromY);
    } else {
      // A screen without this state picture has nothing to paste into, so the path is recorded but
      // nothing is copied.
      if (looks[state]->Empty()) continue;
      looks[state]->PasteRect(area, loaded.Value(), fromX, fromY, pictures_.Normal);
    }
    copied = true;
  }
  // Only a visible control is redrawn. The return value says whether any picture was copied.
  if (copied && button.Visible) {
    Redraw(button);
    Present(false);
  }
  return copied;
}

void TSkin::LinkButtons(std::string_view name, std::string_view linkedName, bool linkedVisible, bool linkedHit,
                        bool linkIgnoresChecked) {
  TSkinButton* button = FindButton(name);
  TSkinButton* linked = FindButton(linkedName);
  if (button == nullptr || linked == nullptr) return;
  // LinkedRect is a copy of the other control's BaseRect as it is now. HitTest also checks the
  // linked control's current main area through the stored pointer.
  button->LinkedControl = linked;
  button->LinkedName = std::string(linkedName);
  button->LinkedRect = linked->BaseRect;
  button->LinkedHit = linkedHit;
  linked->LinkIgnoresChecked = linkIgnoresChecked;
  // The linked control's visibility is set directly, with no redraw or Present.
  linked->Visible = linkedVisible;
}

}  // namespace r36
