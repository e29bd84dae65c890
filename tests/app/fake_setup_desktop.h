/*
 * Stands in for the setup dialog's desktop, with fields keyed by SetupField, each holding its
 * control name and text. RunModal clears the recorded end, runs the test's Script as the user and
 * answers what EndModal got, or 2 when nothing ended it. Menus are recorded and answered with
 * MenuAnswer.
 */
#pragma once
// The setup dialog's desktop as the tests drive it: the fields are strings, RunModal runs
// the test's script (what the user does) and answers what EndModal was given.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/dialogs/setup_desktop.h"

namespace r36::test {

class FakeSetupDesktop : public SetupDesktop {
 public:
  SkinEnvironment DialogEnvironment() override { return {}; }
  std::string DialogFontFace() const override { return "Arial"; }
  void PlaceDialog(TSkin&) override { ++Placed; }
  SkinPoint DialogOrigin() const override { return {300, 200}; }
  void ForgetScreen() override { Fields.clear(); }
  // Showing a field again replaces its entry, so its text goes back to empty.
  void ShowField(SetupField field, std::string_view control) override { Fields[field] = {std::string(control), u""}; }
  void SetFieldText(SetupField field, const std::u16string& text) override { Fields[field].Text = text; }
  std::u16string FieldText(SetupField field) const override {
    const auto found = Fields.find(field);
    return found == Fields.end() ? std::u16string() : found->second.Text;
  }
  // The key field reads focused only once it is shown and while KeyFieldFocus holds, so a test can
  // take the focus away from it.
  bool KeyFieldFocused() const override { return Fields.contains(SetupField::KEY) && KeyFieldFocus; }
  bool DialogActive() const override { return Active; }
  bool ApplicationActive() const override { return Active; }
  void SetKeyFilter(bool on) override { FilterOn = on; }
  int PopupMenu(const PopupRequest& request) override {
    Menus.push_back(request);
    return MenuAnswer;
  }
  int RunModal() override {
    Shown = true;
    ended_ = 0;
    if (Script) Script();
    // A result of 0 reads as not ended and gives 2.
    return ended_ != 0 ? ended_ : 2;
  }
  void EndModal(int result) override { ended_ = result; }

  struct Field {
    std::string Control;
    std::u16string Text;
  };
  std::map<SetupField, Field> Fields;
  std::function<void()> Script;
  std::vector<PopupRequest> Menus;
  int MenuAnswer = -1;
  int Placed = 0;
  bool Shown = false;
  bool Active = true;
  bool KeyFieldFocus = true;
  bool FilterOn = false;

 private:
  int ended_ = 0;
};

}  // namespace r36::test
