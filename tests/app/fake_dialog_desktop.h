/*
 * Stands in for a dialog's desktop by keeping everything the dialog asks for in plain maps and
 * fields that a test can read and set. Fields and lists are keyed by name, and most calls create
 * an entry on first mention, so a write to an unknown name makes a default entry. Placing the
 * screen hides every field until the dialog shows or places it again, and ForgetScreen drops all
 * fields, pages and lists. RunModal clears the recorded end, runs the test's Script, which plays
 * the user and may call EndModal, and answers that result or DIALOG_CANCEL. The focus is one field
 * name, which PlaceField, FocusField and MoveKeyboardFocus change.
 */
#pragma once
// A skinned dialog's desktop as the tests drive it: the fields are strings, RunModal runs
// the test's script (what the user does) and answers what EndModal was given.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/dialogs/dialog_desktop.h"
#include "skin/dialog_result.h"

namespace r36::test {

class FakeDialogDesktop : public DialogDesktop {
 public:
  // The third member carries the test's Text renderer; the others are left null or empty.
  SkinEnvironment DialogEnvironment() override { return {nullptr, nullptr, Text, {}}; }
  std::string DialogFontFace() const override { return "Arial"; }
  // Counts the placement and clears PlacedAt so that a centred placement can be told apart from
  // PlaceDialogAt; every field goes hidden until the dialog shows it again on the new screen.
  void PlaceDialog(TSkin& skin) override {
    ++Placed;
    PlacedAt.reset();
    Screen = &skin;
    for (auto& [name, field] : Fields) field.Shown = false;
  }
  void PlaceDialogAt(TSkin& skin, const SkinRect& area) override {
    // PlaceDialog does the counting and hiding and resets PlacedAt, so the area has to be stored
    // after it.
    PlaceDialog(skin);
    PlacedAt = area;
  }
  SkinPoint DialogOrigin() const override { return {300, 200}; }
  SkinEnvironment PageEnvironment(std::string_view) override { return {nullptr, nullptr, Text, {}}; }
  void ShowPage(std::string_view page, TSkin* skin, const SkinRect& area) override {
    // A null skin takes the page away: its entry goes and the fields recorded over it are hidden,
    // while fields of other pages and of the screen itself stay as they are.
    if (skin == nullptr) {
      Pages.erase(std::string(page));
      for (auto& [name, field] : Fields)
        if (field.Page == page) field.Shown = false;
      return;
    }
    Pages[std::string(page)] = {skin, area};
  }

  // Panel, FocusedField, the counters and the recorded menus are left as they were.
  void ForgetScreen() override {
    Fields.clear();
    Pages.clear();
    Lists.clear();
    Screen = nullptr;
  }
  void ShowField(const FieldDescription& field, std::string_view control) override {
    // operator[] creates the field on first show; the Text, Enabled, Warning and Area of an
    // existing field are kept.
    Field& shown = Fields[std::string(field.Name)];
    shown.Control = std::string(control);
    shown.Shown = true;
  }
  void ShowPageField(const FieldDescription& field, std::string_view page, std::string_view control) override {
    // ShowField runs first so the entry exists, then the field is marked as lying over the page.
    ShowField(field, control);
    Fields[std::string(field.Name)].Page = std::string(page);
  }
  // As with the other setters, an unknown name makes a new entry with default values.
  void SetFieldVisible(std::string_view field, bool visible) override { Fields[std::string(field)].Shown = visible; }
  void SetFieldText(std::string_view field, const std::u16string& text) override {
    Fields[std::string(field)].Text = text;
    // The hook runs after the text is stored, so it can read the new value back through FieldText.
    if (OnSetFieldText) OnSetFieldText(field);
  }
  std::u16string FieldText(std::string_view field) const override {
    // find keeps this const and adds nothing; an unknown field reads as empty text.
    const auto found = Fields.find(std::string(field));
    return found == Fields.end() ? std::u16string() : found->second.Text;
  }
  bool FieldFocused(std::string_view field) const override {
    const auto found = Fields.find(std::string(field));
    // The focus only counts for a shown field, so a hidden field that still carries the focused
    // name reads false.
    return found != Fields.end() && found->second.Shown && field == FocusedField;
  }
  void SetFieldEnabled(std::string_view field, bool enabled) override { Fields[std::string(field)].Enabled = enabled; }
  void SetFieldWarning(std::string_view field, bool warning) override { Fields[std::string(field)].Warning = warning; }
  void PlaceField(const FieldDescription& field, const SkinRect& area) override {
    Field& placed = Fields[std::string(field.Name)];
    // An empty area hides the field and leaves the focus where it was; a non-empty one shows it
    // and moves the focus onto it, so the last field placed visibly holds the focus.
    placed.Shown = !area.Empty();
    placed.Area = area;
    if (placed.Shown) FocusedField = std::string(field.Name);
  }
  void ShowList(const ListDescription& list, std::string_view control) override {
    List& shown = Lists[std::string(list.Name)];
    shown.Control = std::string(control);
    // The whole description is kept for the layout; rows and the current row are set apart by
    // SetListRows.
    shown.Layout = list;
  }
  void SetListRows(std::string_view list, const std::vector<ListRow>& rows, int current) override {
    List& shown = Lists[std::string(list)];
    shown.Rows = rows;
    shown.Current = current;
  }
  void SetListEnabled(std::string_view list, bool enabled) override { Lists[std::string(list)].Enabled = enabled; }
  // Rows 16 pixels high from y 100 in view.
  SkinRect ListRowRect(std::string_view, int row) const override {
    // For row 2 this gives {10, 132, 210, 148}; any negative row gives an empty rect.
    return row < 0 ? SkinRect{} : SkinRect{10, 100 + 16 * row, 210, 116 + 16 * row};
  }
  void FocusField(std::string_view field) override { FocusedField = std::string(field); }
  // A move away from a field leaves no field focused.
  void MoveKeyboardFocus(bool back) override {
    // Each move is recorded with its direction, so a test can check how many moves were made and
    // which way.
    FocusMoves.push_back(back ? -1 : 1);
    FocusedField.clear();
  }
  bool ControlKeyHeld() const override { return CtrlHeld; }
  void ShowColourPanel(std::string_view panelControl, std::string_view barControl) override {
    Panel.Controls = {std::string(panelControl), std::string(barControl)};
  }
  void SetColourPanel(const HsvColour& colour, bool visible, bool enabled) override {
    Panel.Colour = colour;
    Panel.Visible = visible;
    Panel.Enabled = enabled;
  }
  bool Shows(std::string_view field) const {
    const auto found = Fields.find(std::string(field));
    return found != Fields.end() && found->second.Shown;
  }
  // Both answer the same Active flag, so one switch makes the dialog and the application inactive
  // together.
  bool DialogActive() const override { return Active; }
  bool ApplicationActive() const override { return Active; }
  void SetInputFilter(bool on) override { FilterOn = on; }
  int PopupMenu(const PopupRequest& request) override {
    Menus.push_back(request);
    // Every request is recorded and answered with MenuAnswer, -1 unless the test sets it.
    return MenuAnswer;
  }
  int RunModal() override {
    Shown = true;
    // Clearing ended_ stops an EndModal of an earlier run from carrying over; a result of 0 cannot
    // be told from no end and falls back to DIALOG_CANCEL.
    ended_ = 0;
    if (Script) Script();
    return ended_ != 0 ? ended_ : DIALOG_CANCEL;
  }
  // Only records the result; the script goes on running, and RunModal returns when the script
  // does.
  void EndModal(int result) override { ended_ = result; }
  // What EndModal was given in the modal run so far; 0 when nothing ended it yet.
  int EndedWith() const { return ended_; }
  void SetDialogInput(DialogInput* input) override { Input = input; }
  void ShowSkinFault(const std::u16string& text) override { SkinFaults.push_back(text); }

  struct Field {
    std::string Control;
    std::string Page;  // the page it lies over, empty for the screen
    std::u16string Text;
    bool Shown = false;
    bool Enabled = true;
    bool Warning = false;
    SkinRect Area;
  };
  struct Page {
    TSkin* Screen = nullptr;
    SkinRect Area;
  };
  // The transparent comparator lets lookups use a string_view without building a string.
  std::map<std::string, Page, std::less<>> Pages;
  struct List {
    std::string Control;
    ListDescription Layout;
    std::vector<ListRow> Rows;
    // -1 when no row is current.
    int Current = -1;
    bool Enabled = true;
  };
  struct ColourPanel {
    std::pair<std::string, std::string> Controls;
    HsvColour Colour;
    bool Visible = false;
    bool Enabled = false;
  };
  ColourPanel Panel;
  bool CtrlHeld = false;
  std::map<std::string, Field> Fields;
  std::map<std::string, List> Lists;
  TSkin* Screen = nullptr;
  // The focus starts on this name, so FieldFocused answers true for it as soon as a field of that
  // name is shown, even before any PlaceField.
  std::string FocusedField = "TntCenterEditKeyboard";
  std::vector<int> FocusMoves;  // +1 forward, -1 back
  // Runs inside RunModal as the user's actions; when it is empty the run ends as cancelled.
  std::function<void()> Script;
  // Called after the dialog wrote a field, as a desktop that reports every change would.
  std::function<void(std::string_view field)> OnSetFieldText;
  std::vector<PopupRequest> Menus;
  int MenuAnswer = -1;
  // Counts PlaceDialog calls, those made through PlaceDialogAt included.
  int Placed = 0;
  TextRenderer* Text = nullptr;
  // Where PlaceDialogAt put the last screen; empty after a centred placement.
  std::optional<SkinRect> PlacedAt;
  // Set by RunModal and never cleared here, so it tells whether the dialog ran at all.
  bool Shown = false;
  bool Active = true;
  bool FilterOn = false;
  // The open dialog, as the window would report to it.
  DialogInput* Input = nullptr;
  std::vector<std::u16string> SkinFaults;

 private:
  // Private so that only RunModal and EndModal change it.
  int ended_ = 0;
};

}  // namespace r36::test
