#pragma once
// The colour chooser of `TFormLightSync`: one current colour and nine user colours, changed
// through three sliders, three spin boxes and three edit boxes kept in step, the full-colour
// panel with its track bar, the user swatches and, in standard mode, the grid of standard
// colours. The dialog that uses it is told of every change the user makes to the current
// colour; changes the chooser makes itself never come back as changes.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "app/dialogs/colour_panel.h"
#include "app/dialogs/dialog_desktop.h"
#include "base/host.h"

namespace r36 {

inline constexpr int USER_COLOUR_COUNT = 9;
inline constexpr int GRID_CELL_COUNT = 29;
// An empty user colour.
inline constexpr std::uint32_t NO_USER_COLOUR = 0xFFFFFFFF;
inline constexpr std::uint32_t PANEL_PREVIEW_DELAY_MS = 100;
inline constexpr FieldDescription RED_FIELD{"CenterEditColorR", FieldKind::NUMBER, 3};
inline constexpr FieldDescription GREEN_FIELD{"CenterEditColorG", FieldKind::NUMBER, 3};
inline constexpr FieldDescription BLUE_FIELD{"CenterEditColorB", FieldKind::NUMBER, 3};

// "RRGGBB" of a colour 0x00BBGGRR.
std::u16string HexColourText(std::uint32_t colour);
// The grid cell a control name stands for ("[0][0]" is 0, "[3][4]" is 28), or -1.
int GridCellOf(std::string_view name);

class ColourChooser {
 public:
  ColourChooser(DialogDesktop& desktop, Host& host);
  ~ColourChooser();
  ColourChooser(const ColourChooser&) = delete;
  ColourChooser& operator=(const ColourChooser&) = delete;

  // Told after the user changed the current colour.
  std::function<void()> OnChanged;

  // Custom mode, the first grid cell, and the colours given.
  void Reset(std::uint32_t current, const std::array<std::uint32_t, USER_COLOUR_COUNT>& users);
  // Takes the chooser's controls of a screen just built and hosts its edit boxes and panel;
  // null lets go of the screen (before it is destroyed).
  void Attach(TSkin* screen);
  // False keeps the colour from being edited: its controls are disabled and the swatches
  // show no colour.
  void SetEditable(bool editable);
  // Puts the colours on the controls; with modeSwitch also the mode buttons and the grid,
  // with movePanel also the panel.
  void Refresh(bool modeSwitch, bool movePanel);

  // --- What the dialog hands on ---
  // A control of the screen was used; false when it is not one of the chooser's.
  bool HandleButton(TSkinButton& button);
  // The user changed the text of an edit box.
  void FieldEdited(std::string_view field);
  // The user picked a colour on the panel or its bar.
  void PanelPicked(const HsvColour& colour);

  std::uint32_t Current() const { return current_; }
  const std::array<std::uint32_t, USER_COLOUR_COUNT>& UserColours() const { return users_; }
  bool CustomMode() const { return custom_; }
  int GridCell() const { return gridCell_; }
  const HsvColour& PanelColour() const { return panel_; }

 private:
  void SetPart(int part, int value);
  void EditChanged(int part);
  void SwatchClicked(int index);
  void AppendToUser();
  void ChooseGridCell(int cell);
  void RestartTimer();
  void StopTimer();
  void Notify();
  void RefreshValues();
  void RefreshEnabled();
  void RefreshSwatches();
  std::uint32_t EditColour() const;

  DialogDesktop& desktop_;
  Host& host_;
  TSkin* screen_ = nullptr;
  std::set<std::string_view> fieldsShown_;
  std::uint32_t current_ = 0;
  std::array<std::uint32_t, USER_COLOUR_COUNT> users_{};
  bool custom_ = true;
  int gridCell_ = 0;
  bool editable_ = true;
  bool updating_ = false;
  // "AppendToUser" found no empty user colour.
  bool appendFull_ = false;
  HsvColour panel_;
  std::optional<TimerId> timer_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace r36
