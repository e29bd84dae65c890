/*
 * Keeps one current colour, stored 0x00BBGGRR, and nine user colours in step with the sliders,
 * spin boxes, edit boxes, swatches, the standard grid and the HSV panel of a skin screen.
 * HandleButton, FieldEdited and PanelPicked change current_. Refresh then writes it back to every
 * control, with updating_ set so FieldEdited ignores the chooser's own edit box writes. OnChanged
 * fires through Notify, either at once or from a single PANEL_PREVIEW_DELAY_MS timer for panel
 * drags and edits without a slider. Attach must supply a screen before Refresh does anything. The
 * timer callback holds a weak pointer to alive_, so it does nothing once the chooser is destroyed.
 */
#include "app/dialogs/colour_chooser.h"

#include <cstdio>

#include "app/dialogs/setup_dialog.h"
#include "base/utf.h"

namespace r36 {

namespace {

// Part k is red, green or blue for k = 0, 1, 2. It also selects bits 8k to 8k+7 of the colour, and
// indexes the same part in every array below.
constexpr int PART_COUNT = 3;
constexpr std::array<std::string_view, PART_COUNT> SLIDERS = {"red", "green", "blue"};
constexpr std::array<std::string_view, PART_COUNT> SPINS = {"red_caption", "green_caption", "blue_caption"};
constexpr std::array<std::string_view, PART_COUNT> EDIT_CONTROLS = {"red_edit", "green_edit", "blue_edit"};
constexpr std::array<FieldDescription, PART_COUNT> EDITS = {RED_FIELD, GREEN_FIELD, BLUE_FIELD};
constexpr std::array<std::string_view, USER_COLOUR_COUNT> SWATCHES = {
    "UserDef1", "UserDef2", "UserDef3", "UserDef4", "UserDef5", "UserDef6", "UserDef7", "UserDef8", "UserDef9"};
constexpr std::array<std::string_view, 2> MODE_BUTTONS = {"standard color", "custom color"};
// The standard grid has rows of 8, 8, 8 and 5 cells, 29 in all, matching GRID_CELL_COUNT.
constexpr std::array<int, 4> GRID_ROW_LENGTHS = {8, 8, 8, 5};
constexpr const char* APPEND = "AppendToUser";
constexpr const char* CURRENT = "current color";
constexpr const char* HEX_CAPTION = "rgb_edit";
constexpr const char* PANEL = "color_select";
constexpr const char* PANEL_BAR = "color_select_bar";
constexpr int MODE_RADIO_GROUP = 2;
constexpr NumberLimits PART_LIMITS{0, 255};

// For colour 0x00336699, part 0 (red) is 0x99 and part 2 (blue) is 0x33.
int Part(std::uint32_t colour, int part) { return static_cast<int>((colour >> (8 * part)) & 0xFF); }

// The part's byte is cleared and the value masked to 8 bits is put in. 0x00336699 with part 1 set
// to 0x10 gives 0x00331099.
std::uint32_t WithPart(std::uint32_t colour, int part, int value) {
  const int shift = 8 * part;
  return (colour & ~(0xFFu << shift)) | (static_cast<std::uint32_t>(value & 0xFF) << shift);
}

// A linear search that returns -1 when the name is absent, which lets HandleButton chain its
// lookups.
template <std::size_t N>
int IndexOf(const std::array<std::string_view, N>& names, std::string_view name) {
  for (std::size_t i = 0; i < N; ++i)
    if (names[i] == name) return static_cast<int>(i);
  return -1;
}

// Whole row lengths are subtracted until the cell fits in a row. Cell 20 gives "[2][4]" and cell
// 28 gives "[3][4]". The cell must be below 29, or the row index runs past GRID_ROW_LENGTHS.
std::string GridCellName(int cell) {
  int row = 0;
  while (cell >= GRID_ROW_LENGTHS[static_cast<std::size_t>(row)])
    cell -= GRID_ROW_LENGTHS[static_cast<std::size_t>(row++)];
  return "[" + std::to_string(row) + "][" + std::to_string(cell) + "]";
}

}  // namespace

std::u16string HexColourText(std::uint32_t colour) {
  char text[8];
  // The bytes are reversed so that red prints first: 0x00336699 gives "996633". Six hex digits and
  // the terminator fit in the 8-byte buffer.
  std::snprintf(text, sizeof text, "%06X", Part(colour, 0) * 65536 + Part(colour, 1) * 256 + Part(colour, 2));
  return Utf8ToUtf16(text);
}

int GridCellOf(std::string_view name) {
  // Each of the 29 cell names is generated and compared, so unknown names return -1.
  for (int cell = 0; cell < GRID_CELL_COUNT; ++cell)
    if (name == GridCellName(cell)) return cell;
  return -1;
}

ColourChooser::ColourChooser(DialogDesktop& desktop, Host& host) : desktop_(desktop), host_(host) {
  // Every user colour stays empty until Reset gives real ones.
  users_.fill(NO_USER_COLOUR);
}

ColourChooser::~ColourChooser() {
  *alive_ = false;
  StopTimer();
}

void ColourChooser::Reset(std::uint32_t current, const std::array<std::uint32_t, USER_COLOUR_COUNT>& users) {
  // Only the state changes here; the controls show it after the next Refresh.
  current_ = current & SKIN_RGB_MASK;
  users_ = users;
  custom_ = true;
  gridCell_ = 0;
  appendFull_ = false;
  panel_ = HsvOf(current_);
}

void ColourChooser::Attach(TSkin* screen) {
  // A pending preview timer is stopped so it cannot act on the new screen. fieldsShown_ is
  // rebuilt, so the edit boxes are touched only if this screen has them.
  StopTimer();
  screen_ = screen;
  fieldsShown_.clear();
  if (screen_ == nullptr) return;
  TSkin& skin = *screen_;
  for (int k = 0; k < PART_COUNT; ++k) {
    const auto i = static_cast<std::size_t>(k);
    skin.MakeSlider(SLIDERS[i], SliderSetup{0, 255, 0});
    skin.MakeSpin(SPINS[i], 0, 255, 0, true, u"");
    // When the screen lacks an edit control, that part has no edit box, and EditColour keeps its
    // value.
    if (skin.FindButton(EDIT_CONTROLS[i]) == nullptr) continue;
    desktop_.ShowField(EDITS[i], EDIT_CONTROLS[i]);
    fieldsShown_.insert(EDITS[i].Name);
  }
  for (std::string_view swatch : SWATCHES) skin.MakeColorButton(swatch, false);
  skin.MakeColorButton(CURRENT, false);
  skin.SetButtonEnabled(CURRENT, false);
  skin.MakeCheckButton(MODE_BUTTONS, MODE_RADIO_GROUP, false);
  desktop_.ShowColourPanel(PANEL, PANEL_BAR);
}

void ColourChooser::SetEditable(bool editable) { editable_ = editable; }

bool ColourChooser::HandleButton(TSkinButton& button) {
  const std::string_view name = button.Name;
  if (const int part = IndexOf(SLIDERS, name); part >= 0) {
    SetPart(part, button.Slider.Position);
  } else if (const int spin = IndexOf(SPINS, name); spin >= 0) {
    // The part is set only when the spin value differs from the current part, so echoes of the
    // chooser's own SetSpinValue change nothing.
    if (button.Spin.Value != Part(current_, spin)) SetPart(spin, button.Spin.Value);
  } else if (const int swatch = IndexOf(SWATCHES, name); swatch >= 0) {
    SwatchClicked(swatch);
  } else if (name == APPEND) {
    AppendToUser();
  } else if (const int mode = IndexOf(MODE_BUTTONS, name); mode >= 0) {
    // MODE_BUTTONS[1] is custom mode and [0] is standard mode. The grid and the sliders swap
    // enabled state in RefreshEnabled.
    custom_ = mode == 1;
    Refresh(true, true);
  } else if (const int cell = GridCellOf(name); cell >= 0) {
    ChooseGridCell(cell);
  } else {
    return false;
  }
  return true;
}

// A slider, spin box or edit box gave a part its value.
void ColourChooser::SetPart(int part, int value) {
  current_ = WithPart(current_, part, value);
  Refresh(false, true);
  Notify();
}

void ColourChooser::FieldEdited(std::string_view field) {
  // updating_ is set while the chooser writes the boxes itself. A locked chooser ignores edits.
  if (updating_ || !editable_) return;
  for (int k = 0; k < PART_COUNT; ++k)
    if (field == EDITS[static_cast<std::size_t>(k)].Name) EditChanged(k);
}

void ColourChooser::EditChanged(int part) {
  const std::string_view field = EDITS[static_cast<std::size_t>(part)].Name;
  const std::u16string text = desktop_.FieldText(field);
  const int value = ClampedFieldValue(text, PART_LIMITS);
  // The box is rewritten with the decimal text of the clamped value whenever that text differs
  // from what was typed. updating_ keeps the rewrite from being handled as an edit.
  if (const std::u16string clamped = Utf8ToUtf16(std::to_string(value)); clamped != text) {
    updating_ = true;
    desktop_.SetFieldText(field, clamped);
    updating_ = false;
  }
  // With a slider present, the slider moves and SetPart notifies at once. Without one, the colour
  // comes from all three boxes, is notified now, and is notified again when the timer fires.
  if (screen_ != nullptr && screen_->FindButton(SLIDERS[static_cast<std::size_t>(part)]) != nullptr) {
    screen_->SetSliderPosition(SLIDERS[static_cast<std::size_t>(part)], value);
    return SetPart(part, value);
  }
  current_ = EditColour();
  Refresh(false, true);
  Notify();
  RestartTimer();
}

// Dragging over the panel picks many colours; the dialog hears of the last one a moment later.
void ColourChooser::PanelPicked(const HsvColour& colour) {
  // movePanel is false so the picked HSV value is kept as it is. Notification comes only from the
  // timer, once the drag pauses.
  if (!custom_ || !editable_) return;
  panel_ = colour;
  const std::uint32_t picked = RgbOf(colour);
  if (picked == current_) return;
  current_ = picked;
  Refresh(false, false);
  RestartTimer();
}

// With Ctrl the swatch keeps the current colour; either way its colour becomes current.
void ColourChooser::SwatchClicked(int index) {
  const bool keep = desktop_.ControlKeyHeld();
  const auto i = static_cast<std::size_t>(index);
  if (keep) {
    users_[i] = current_;
    appendFull_ = false;
  }
  // An empty user colour becomes black (0). With Ctrl the stored colour equals the current one, so
  // nothing is notified.
  current_ = users_[i] == NO_USER_COLOUR ? 0 : users_[i] & SKIN_RGB_MASK;
  if (screen_ != nullptr)
    for (std::size_t k = 0; k < SWATCHES.size(); ++k) screen_->SetButtonChecked(SWATCHES[k], k == i);
  Refresh(false, true);
  if (!keep) Notify();
}

void ColourChooser::AppendToUser() {
  int target = -1;
  // The last checked swatch is the target.
  for (int k = 0; k < USER_COLOUR_COUNT && screen_ != nullptr; ++k)
    if (screen_->IsButtonChecked(SWATCHES[static_cast<std::size_t>(k)])) target = k;
  if (target < 0) {
    // The descending loop keeps the lowest empty index: with empties at 3 and 6, 3 is chosen.
    for (int k = USER_COLOUR_COUNT - 1; k >= 0; --k)
      if (users_[static_cast<std::size_t>(k)] == NO_USER_COLOUR) target = k;
    if (target >= 0 && screen_ != nullptr) screen_->SetButtonChecked(SWATCHES[static_cast<std::size_t>(target)], true);
  }
  if (target >= 0)
    users_[static_cast<std::size_t>(target)] = current_;
  else
    appendFull_ = true;
  Refresh(false, false);
}

// A standard colour is the colour the skin shows in its cell.
void ColourChooser::ChooseGridCell(int cell) {
  gridCell_ = cell;
  const TSkinButton* button = screen_ != nullptr ? screen_->FindButton(GridCellName(cell)) : nullptr;
  // The colour is sampled at the centre of the cell's text rectangle in the normal picture.
  // Without that button or picture, only the cell is recorded and the colour stays.
  if (button != nullptr && !screen_->Pictures().Normal.Empty()) {
    const SkinRect area = button->TextRect;
    current_ =
        screen_->Pictures().Normal.ColorAt(area.Left + area.Width() / 2, area.Top + area.Height() / 2) & SKIN_RGB_MASK;
  }
  Refresh(true, true);
  Notify();
}

void ColourChooser::RestartTimer() {
  StopTimer();
  // Each call restarts the single timer, so a burst ends in one notification
  // PANEL_PREVIEW_DELAY_MS after its last step. The colour is re-read from the boxes at that time.
  timer_ = host_.startTimer(PANEL_PREVIEW_DELAY_MS, [this, alive = std::weak_ptr<bool>(alive_)] {
    if (alive.expired()) return;
    StopTimer();
    current_ = EditColour();
    Notify();
  });
}

void ColourChooser::StopTimer() {
  if (timer_) host_.stopTimer(*timer_);
  timer_.reset();
}

void ColourChooser::Notify() {
  // OnChanged may be unset.
  if (OnChanged) OnChanged();
}

// The colour the three edit boxes show; a part without its box keeps its value.
std::uint32_t ColourChooser::EditColour() const {
  std::uint32_t colour = current_;
  for (int k = 0; k < PART_COUNT; ++k) {
    const FieldDescription& field = EDITS[static_cast<std::size_t>(k)];
    // Boxes are read through the same clamp as EditChanged, so values stay within 0 to 255.
    if (fieldsShown_.contains(field.Name))
      colour = WithPart(colour, k, ClampedFieldValue(desktop_.FieldText(field.Name), PART_LIMITS));
  }
  return colour;
}

void ColourChooser::Refresh(bool modeSwitch, bool movePanel) {
  // Every helper below dereferences screen_, so nothing is drawn before Attach.
  if (screen_ == nullptr) return;
  if (movePanel) panel_ = HsvOf(current_);
  RefreshValues();
  RefreshEnabled();
  RefreshSwatches();
  if (!modeSwitch) return;
  screen_->SetButtonChecked(MODE_BUTTONS[1], custom_);
  screen_->SetButtonChecked(MODE_BUTTONS[0], !custom_);
  for (int cell = 0; cell < GRID_CELL_COUNT; ++cell) screen_->SetButtonChecked(GridCellName(cell), cell == gridCell_);
}

void ColourChooser::RefreshValues() {
  TSkin& skin = *screen_;
  // updating_ brackets every SetFieldText so FieldEdited drops these writes.
  updating_ = true;
  for (int k = 0; k < PART_COUNT; ++k) {
    const auto i = static_cast<std::size_t>(k);
    skin.SetSliderPosition(SLIDERS[i], Part(current_, k));
    skin.SetSpinValue(SPINS[i], Part(current_, k), u"");
    if (fieldsShown_.contains(EDITS[i].Name))
      desktop_.SetFieldText(EDITS[i].Name, Utf8ToUtf16(std::to_string(Part(current_, k))));
  }
  updating_ = false;
  skin.SetButtonText(HEX_CAPTION, HexColourText(current_));
  // A locked chooser shows no colour in the current swatch.
  skin.SetSwatchColor(CURRENT, editable_ ? current_ : SKIN_NO_COLOR, true);
}

void ColourChooser::RefreshEnabled() {
  TSkin& skin = *screen_;
  for (int k = 0; k < PART_COUNT; ++k) {
    const auto i = static_cast<std::size_t>(k);
    // The sliders and spins work only in custom mode and the grid only in standard mode. The edit
    // boxes follow only editable_.
    skin.SetButtonEnabled(SLIDERS[i], editable_ && custom_);
    skin.SetButtonEnabled(SPINS[i], editable_ && custom_);
    if (fieldsShown_.contains(EDITS[i].Name)) desktop_.SetFieldEnabled(EDITS[i].Name, editable_);
  }
  for (int cell = 0; cell < GRID_CELL_COUNT; ++cell) skin.SetButtonEnabled(GridCellName(cell), editable_ && !custom_);
  skin.SetButtonEnabled(MODE_BUTTONS, editable_);
  skin.SetButtonEnabled(APPEND, editable_ && !appendFull_);
  desktop_.SetColourPanel(panel_, editable_, editable_);
}

void ColourChooser::RefreshSwatches() {
  for (std::size_t k = 0; k < SWATCHES.size(); ++k) {
    // Empty user colours are drawn as black.
    const std::uint32_t user = users_[k] == NO_USER_COLOUR ? 0 : users_[k] & SKIN_RGB_MASK;
    screen_->SetSwatchColor(SWATCHES[k], editable_ ? user : SKIN_NO_COLOR, false);
    screen_->SetButtonEnabled(SWATCHES[k], editable_);
  }
  // A single Present follows all the control updates.
  screen_->Present(false);
}

}  // namespace r36
