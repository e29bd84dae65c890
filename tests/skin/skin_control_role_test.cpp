/*
 * Tests how skin controls are presented to accessibility. RoleOf maps a button's Kind and Label
 * flag to a SkinRole. AccessibleName and FieldName pick a name from the spoken name, the caption,
 * a nearby label, or the control's name split into words. LabelOf finds the label just before a
 * field on its row, with the nearest label winning. Audible tells whether a control is read at
 * all. ValueOf reports a progress bar's or slider's range and value, keeping a progress value
 * inside its range.
 */
#include "skin/skin_control_role.h"

#include <gtest/gtest.h>

#include <functional>

#include "skin/skin_screen_rig.h"

namespace r36 {
namespace {

// Make edits a button named "BUTTON_Start_Record". Without a caption that name reads "Start
// Record", so the prefix is dropped and underscores become spaces.
struct RoleCase {
  const char* Title;
  std::function<void(TSkinButton&)> Make;
  SkinRole Role;
  std::u16string Name;
};

class SkinControlRoleTest : public testing::TestWithParam<RoleCase> {};

TEST_P(SkinControlRoleTest, TellsRoleAndName) {
  TSkinButton button;
  button.Name = "BUTTON_Start_Record";
  GetParam().Make(button);
  EXPECT_EQ(RoleOf(button), GetParam().Role);
  EXPECT_EQ(AccessibleName(button), GetParam().Name);
}

// SpokenName wins over both the caption and the name. A caption is trimmed and its line breaks are
// joined with spaces, and a blank caption counts as none. A spin box is never named by its
// caption, while a progress bar is. RadioGroup 0 makes a check a radio button, so 0 is a real
// group. Label makes any kind a LABEL.
INSTANTIATE_TEST_SUITE_P(
    Controls, SkinControlRoleTest,
    testing::Values(
        RoleCase{"CaptionedButton", [](TSkinButton& b) { b.Caption = u"SAVE"; }, SkinRole::PUSH_BUTTON, u"SAVE"},
        RoleCase{"WithoutCaptionTheNameAsWords", [](TSkinButton&) {}, SkinRole::PUSH_BUTTON, u"Start Record"},
        RoleCase{"BlankCaptionCountsAsNone", [](TSkinButton& b) { b.Caption = u" \n "; }, SkinRole::PUSH_BUTTON,
                 u"Start Record"},
        RoleCase{"SpokenNameOverACaptionThatIsACount",
                 [](TSkinButton& b) {
                   b.Caption = u"1";
                   b.SpokenName = u"Version update";
                 },
                 SkinRole::PUSH_BUTTON, u"Version update"},
        RoleCase{"SpokenNameOverTheControlName", [](TSkinButton& b) { b.SpokenName = u"BROWSE"; },
                 SkinRole::PUSH_BUTTON, u"BROWSE"},
        RoleCase{"LinesJoined",
                 [](TSkinButton& b) {
                   b.Caption = u"LIGHTING\nSYNCHRONIZATION ";
                   b.Kind = skColor;
                 },
                 SkinRole::PUSH_BUTTON, u"LIGHTING SYNCHRONIZATION"},
        RoleCase{"CheckBox", [](TSkinButton& b) { b.Kind = skCheck; }, SkinRole::CHECK_BOX, u"Start Record"},
        RoleCase{"RadioButton",
                 [](TSkinButton& b) {
                   b.Kind = skCheck;
                   b.RadioGroup = 0;
                 },
                 SkinRole::RADIO_BUTTON, u"Start Record"},
        RoleCase{"Spin", [](TSkinButton& b) { b.Kind = skSpin; }, SkinRole::SPIN_BOX, u"Start Record"},
        RoleCase{"SpinShowingItsNumberIsNotNamedByIt",
                 [](TSkinButton& b) {
                   b.Kind = skSpin;
                   b.Spin.ShowNumber = true;
                   b.Caption = u"255";
                 },
                 SkinRole::SPIN_BOX, u"Start Record"},
        RoleCase{"Slider", [](TSkinButton& b) { b.Kind = skSlider; }, SkinRole::SLIDER, u"Start Record"},
        RoleCase{"Progress",
                 [](TSkinButton& b) {
                   b.Kind = skProgress;
                   b.Caption = u"50%";
                 },
                 SkinRole::PROGRESS_BAR, u"50%"},
        RoleCase{"Picture", [](TSkinButton& b) { b.Kind = skPicture; }, SkinRole::PICTURE, u"Start Record"},
        RoleCase{"LabelWhateverItsKind",
                 [](TSkinButton& b) {
                   b.Kind = skCheck;
                   b.Label = true;
                 },
                 SkinRole::LABEL, u"Start Record"}),
    [](const testing::TestParamInfo<RoleCase>& param) { return param.param.Title; });

// A control without a caption takes the caption of the label named after it, else (a check
// box or radio button) of the label just after it, else (a field's) of the label just before
// it on its row; a caption of its own, an empty label, a control that is
// no label or a label too far away leave the name as it was.
TEST(SkinControlNameOnScreenTest, ACaptionlessControlIsNamedByItsLabel) {
  test::ScreenRig rig(
      "G Mode On,0,0,10,10\nG Mode On Caption,12,0,40,10\nSAVE,0,20,40,10\nSAVE Caption,50,20,40,10\n"
      "Speed,0,40,10,10\nSpeed Caption,12,40,40,10\nTimes,0,60,10,10\nTimes Caption,12,60,40,10\n"
      "Key Label,100,0,40,10\nbtn,150,0,40,10\nFar Label,100,20,20,10\nfar,150,20,40,10\n"
      "Times Label,100,40,40,10\nrate,150,40,40,10\nRATE Caption,100,60,40,10\n"
      "BUTTON_LoopTimes,100,80,10,10\nRepeat Label,114,80,40,10\nBUTTON_ExportMacro,0,80,10,10\nExport "
      "Label,14,80,40,10");
  // Being a check in group 1, BUTTON_LoopTimes takes "Repeat Label", the label just after it.
  rig.Button("BUTTON_LoopTimes").Kind = skCheck;
  rig.Button("BUTTON_LoopTimes").RadioGroup = 1;
  for (const char* label : {"G Mode On Caption", "SAVE Caption", "Speed Caption", "Key Label", "Far Label",
                            "Times Label", "RATE Caption", "Repeat Label", "Export Label"})
    rig.Button(label).Label = true;
  // "Times Caption" has a caption but is no label, so Times keeps its own name.
  rig.Button("Times Caption").Label = false;
  rig.Button("G Mode On Caption").Caption = u"ON\n";
  rig.Button("SAVE").Caption = u"SAVE";
  // SAVE has a caption of its own, so the label named after it is ignored.
  rig.Button("SAVE Caption").Caption = u"Other";
  rig.Button("Times Caption").Caption = u"Not a label";
  rig.Button("Key Label").Caption = u"Key";
  rig.Button("Far Label").Caption = u"Far";
  rig.Button("Times Label").Caption = u"Before";
  rig.Button("RATE Caption").Caption = u"Named";
  rig.Button("Repeat Label").Caption = u"Repeat";
  rig.Button("Export Label").Caption = u"Follows a push button";
  // "G Mode On" takes "ON" trimmed from its named label. Speed keeps its name because its label
  // has no caption, and "far" keeps its name because its label is too far away. "rate" takes
  // "Named" from "RATE Caption" rather than "Before" from the label on its row, so a label named
  // after the control wins and the name matches in any letter case. A push button does not take
  // the label after it.
  const std::pair<const char*, std::u16string> cases[] = {{"G Mode On", u"ON"},
                                                          {"SAVE", u"SAVE"},
                                                          {"Speed", u"Speed"},
                                                          {"Times", u"Times"},
                                                          {"btn", u"Key"},
                                                          {"far", u"far"},
                                                          {"rate", u"Named"},
                                                          {"BUTTON_LoopTimes", u"Repeat"},
                                                          {"BUTTON_ExportMacro", u"Export Macro"}};
  for (const auto& [control, name] : cases) EXPECT_EQ(FieldName(*rig.Skin, rig.Button(control)), name) << control;
  EXPECT_EQ(AccessibleName(*rig.Skin, rig.Button("btn")), u"btn") << "only a field takes the label before it";
  EXPECT_EQ(AccessibleName(*rig.Skin, rig.Button("BUTTON_LoopTimes")), u"Repeat");
}

// A key's field at (60, 48)-(272, 86) and one label before it, as the keyboard's page has them.
struct LabelCase {
  const char* Title;
  std::function<void(TSkinButton& label, TSkinButton& field)> Make;
  bool Named;
};

class SkinLabelTest : public testing::TestWithParam<LabelCase> {};

TEST_P(SkinLabelTest, AControlIsReadWithTheLabelJustBeforeIt) {
  std::vector<std::unique_ptr<TSkinButton>> screen;
  auto& label = *screen.emplace_back(std::make_unique<TSkinButton>());
  auto& field = *screen.emplace_back(std::make_unique<TSkinButton>());
  label.Label = true;
  label.Caption = u"P2";
  label.BaseRect = {16, 48, 56, 86};
  field.BaseRect = {60, 48, 272, 86};
  GetParam().Make(label, field);
  EXPECT_EQ(LabelOf(screen, field), GetParam().Named ? &label : nullptr);
}

// The label ends at 56 and the field starts at 60. A label ending at 40 is too far away, and one
// spanning 10 to 48 only touches the field's top edge, so it is not on the same row. A hidden
// label, a label with a blank caption, or a control that is no label names nothing. A field that
// is itself a label, or a check, takes no label before it.
INSTANTIATE_TEST_SUITE_P(
    Places, SkinLabelTest,
    testing::Values(LabelCase{"JustBefore", [](TSkinButton&, TSkinButton&) {}, true},
                    LabelCase{"ALittleHigher",
                              [](TSkinButton& l, TSkinButton&) {
                                l.BaseRect = {16, 40, 56, 70};
                              },
                              true},
                    LabelCase{"OnTheRowAbove",
                              [](TSkinButton& l, TSkinButton&) {
                                l.BaseRect = {16, 10, 56, 48};
                              },
                              false},
                    LabelCase{"FarBefore",
                              [](TSkinButton& l, TSkinButton&) {
                                l.BaseRect = {0, 48, 40, 86};
                              },
                              false},
                    LabelCase{"After",
                              [](TSkinButton& l, TSkinButton&) {
                                l.BaseRect = {276, 48, 316, 86};
                              },
                              false},
                    LabelCase{"Hidden", [](TSkinButton& l, TSkinButton&) { l.Visible = false; }, false},
                    LabelCase{"WithoutCaption", [](TSkinButton& l, TSkinButton&) { l.Caption = u" "; }, false},
                    LabelCase{"NotALabel", [](TSkinButton& l, TSkinButton&) { l.Label = false; }, false},
                    LabelCase{"LabelsHaveNone", [](TSkinButton&, TSkinButton& f) { f.Label = true; }, false},
                    // "ON" before the radio button "G Mode Off" is the caption of "G Mode On".
                    LabelCase{"TogglesHaveTheirWordsAfter", [](TSkinButton&, TSkinButton& f) { f.Kind = skCheck; },
                              false}),
    [](const testing::TestParamInfo<LabelCase>& param) { return param.param.Title; });

// The labels end at 52, 56 and 54. The one ending at 56, nearest the field's left edge at 60, wins
// whatever its order in the list.
TEST(SkinLabelChoiceTest, TheNearestLabelWins) {
  std::vector<std::unique_ptr<TSkinButton>> screen;
  for (const int right : {52, 56, 54}) {
    auto& label = *screen.emplace_back(std::make_unique<TSkinButton>());
    label.Label = true;
    label.Caption = u"P2";
    label.BaseRect = {16, 48, right, 86};
  }
  TSkinButton field;
  field.BaseRect = {60, 48, 272, 86};
  EXPECT_EQ(LabelOf(screen, field), screen[1].get());
}

// Only a label whose caption is blank is silent; a control without a caption is still read by its
// name.
TEST(SkinControlAudibleTest, OnlyALabelWithoutWordsIsSilent) {
  TSkinButton button;
  button.Name = "Update FW State Caption";
  EXPECT_TRUE(Audible(button)) << "a control without caption is read by its name";
  button.Label = true;
  button.Caption = u" \n";
  EXPECT_FALSE(Audible(button));
  button.Caption = u"FW: 0.20";
  EXPECT_TRUE(Audible(button));
}

// A plain button has no value. A progress value of −1 reads as 0, and 150 reads as 100, clamped to
// Min and Max. A slider's Min, Max and Position pass through unchanged.
TEST(SkinControlValueTest, ProgressValueStaysInItsRangeOthersHaveNone) {
  TSkinButton button;
  SkinValue value;
  EXPECT_FALSE(ValueOf(button, value));
  button.Kind = skProgress;
  button.Progress = {0, 100, -1};  // not started
  ASSERT_TRUE(ValueOf(button, value));
  EXPECT_EQ(value.Value, 0);
  button.Progress.Value = 150;
  ValueOf(button, value);
  EXPECT_EQ(value.Value, 100);
  button.Kind = skSlider;
  button.Slider.Min = 1;
  button.Slider.Max = 9;
  button.Slider.Position = 4;
  ValueOf(button, value);
  EXPECT_EQ(value.Min, 1);
  EXPECT_EQ(value.Max, 9);
  EXPECT_EQ(value.Value, 4);
}

}  // namespace
}  // namespace r36
