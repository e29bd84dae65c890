/*
 * Checks the texts shown for key assignments. AssignmentText gives the text of a combination, and
 * ButtonLabel names a profile button by the kind of function it holds. When a record's function id
 * disagrees with its events, the label follows the events and shows the program or text the key
 * would run. HostActionLines lists the buttons of a profile that start a program or type text. The
 * fixture makes English the active language for each test's lifetime.
 */
#include <gtest/gtest.h>

#include "assign/assign_function.h"
#include "assign/function_catalogue.h"
#include "device/default_assignments.h"
#include "macro/key_labels.h"
#include "macro/macro_encodings.h"
#include "macro/macro_store.h"
#include "skin/key_names.h"
#include "text/languages.h"
#include "text/text_ids.h"

namespace r36 {
namespace {

class KeyLabels : public testing::Test {
 protected:
  // Labels are read in the active language, so English is set up and selected before any test body
  // runs.
  KeyLabels() {
    languages_.SetUp();
    languages_.Select(LANGUAGE_ENGLISH, {});
    SetActiveLanguages(&languages_);
  }
  // The pointer is cleared before languages_ is destroyed, so no active language is left pointing
  // at a dead object.
  ~KeyLabels() override { SetActiveLanguages(nullptr); }

  // Builds a combination record through BuildKeyCombination from the None choice, four modifier
  // choices and a key word, starting from the catalogue's combination entry.
  KeyAssignmentRecord Combination(bool none, std::array<bool, 4> modifiers, std::uint16_t key) {
    KeyAssignmentRecord record;
    record.SetFunction(CatalogueEntry(CATALOGUE_COMBINATION));
    KeyCombinationChoices choices;
    choices.None = none;
    choices.Modifiers = modifiers;
    choices.KeyEvent = key;
    BuildKeyCombination(record, choices);
    return record;
  }

  // The label of `record` as key P1 of a profile with these texts.
  std::u16string Label(const KeyAssignmentRecord& record, std::u16string_view launchPath,
                       std::u16string_view sendText) {
    // Only button 0 is changed; the rest of the profile keeps its defaults.
    ProfileData profile = ProfileData::Default(0);
    profile.SetKeyRecord(0, record);
    profile.SetLaunchPath(0, launchPath);
    profile.SetSendText(0, sendText);
    return ButtonLabel(profile, 0, keys_);
  }

  Languages languages_;
  KeyNames keys_;
};

TEST_F(KeyLabels, CombinationJoinsModifiersAndKey) {
  const std::uint16_t a = 0x0004;
  EXPECT_EQ(AssignmentText(SetupMode::COMBINATION, Combination(false, {true, false, true, false}, a), keys_),
            u"Ctrl+Alt+A");
  // With None set, the modifier choices are ignored and only the key is named.
  EXPECT_EQ(AssignmentText(SetupMode::COMBINATION, Combination(true, {true, true, false, false}, a), keys_), u"A")
      << "None: key only";
  // With no key but one modifier, the text is the modifier alone.
  EXPECT_EQ(AssignmentText(SetupMode::COMBINATION, Combination(false, {false, false, false, true}, 0), keys_), u"Win");
  // The bare catalogue entry has neither modifiers nor a key, so its text is empty.
  KeyAssignmentRecord neither;
  neither.SetFunction(CatalogueEntry(CATALOGUE_COMBINATION));
  EXPECT_EQ(AssignmentText(SetupMode::COMBINATION, neither, keys_), u"");
}

TEST_F(KeyLabels, ButtonLabelFollowsTheKindOfFunction) {
  KeyAssignmentRecord mouseFire;
  BuildMouseFire(mouseFire, MouseFireChoices{MOUSE_MIDDLE, 20, 3});
  KeyAssignmentRecord keyFire;
  BuildKeyFire(keyFire, KeyFireChoices{0x005F, {}, 10, 0});  // NPAD 7
  KeyAssignmentRecord macro = DefaultMacroRecord();
  macro.SetName(u"Combo 1");
  KeyAssignmentRecord launch;
  AssignCatalogueFunction(launch, CATALOGUE_LAUNCH_PROGRAM);
  KeyAssignmentRecord text;
  AssignCatalogueFunction(text, CATALOGUE_SEND_STRING);
  // Copying keyFire and zeroing its function id keeps the events but leaves no name to look up.
  KeyAssignmentRecord unknown = keyFire;  // another tool's function: no name id
  FunctionEntry unnamed = unknown.FunctionCopy();
  unnamed.View().SetFunctionId(0);
  unknown.SetFunction(unnamed);

  // A launch label is the file name after the last slash or backslash. Text longer than 24
  // characters is cut to 24 and an ellipsis, so the 26 letters lose y and z. An unset path or text
  // falls back to the catalogue's own name, and a function without a name id gets
  // UNKNOWN_FUNCTION_LABEL.
  const struct {
    const char* Name;
    KeyAssignmentRecord Record;
    std::u16string LaunchPath, SendText, Label;
  } cases[] = {
      {"catalogue", DefaultKeyRecord(3), u"", u"", u"Calculator"},
      {"mouse fire", mouseFire, u"", u"", u"MB Click"},
      {"key fire", keyFire, u"", u"", u"NPAD 7"},
      {"macro", macro, u"", u"", u"Combo 1"},
      {"launch", launch, u"/usr/bin/xterm", u"", u"xterm"},
      {"launch from Windows", launch, u"C:\\Games\\Game.exe", u"", u"Game.exe"},
      {"launch unset", launch, u"", u"", u"Launch Program"},
      {"text", text, u"", u"gg wp", u"gg wp"},
      {"long text", text, u"", u"abcdefghijklmnopqrstuvwxyz", u"abcdefghijklmnopqrstuvwx\u2026"},
      {"text unset", text, u"", u"", u"Assign a string"},
      {"unknown", unknown, u"", u"", std::u16string(UNKNOWN_FUNCTION_LABEL)},
  };
  for (const auto& c : cases) EXPECT_EQ(Label(c.Record, c.LaunchPath, c.SendText), c.Label) << c.Name;
}

// A record from a shared file can carry the name of one function beside the events of
// another: the label says what the key does.
TEST_F(KeyLabels, ButtonLabelComesFromWhatTheKeyDoes) {
  // Replaces only the function id, which the name is looked up by, and leaves the events alone.
  const auto withName = [](KeyAssignmentRecord record, int nameId) {
    FunctionEntry function = record.FunctionCopy();
    function.View().SetFunctionId(static_cast<std::uint8_t>(nameId));
    record.SetFunction(function);
    return record;
  };
  // Replaces the event count and the first events and leaves the function id alone; words past the
  // new count keep what they held.
  const auto withEvents = [](KeyAssignmentRecord record, std::initializer_list<std::uint16_t> events) {
    FunctionEntry function = record.FunctionCopy();
    function.View().SetEventCount(static_cast<std::uint8_t>(events.size()));
    int i = 0;
    for (const std::uint16_t event : events) function.View().SetEvent(i++, event);
    record.SetFunction(function);
    return record;
  };
  KeyAssignmentRecord launch;
  AssignCatalogueFunction(launch, CATALOGUE_LAUNCH_PROGRAM);
  KeyAssignmentRecord text;
  AssignCatalogueFunction(text, CATALOGUE_SEND_STRING);
  const KeyAssignmentRecord calculator = DefaultKeyRecord(3);
  KeyAssignmentRecord macro = DefaultMacroRecord();
  macro.SetName(u"Volume +");

  // The label follows the events. A launch event shows "Launch: " and the full path rather than
  // the file name. A typing event shows "Type: " and the button's text, with a newline drawn as ↵.
  // A launch word still counts after a key press or inside a macro. An empty path falls back to
  // "Launch Program", and a word no label knows gives UNKNOWN_FUNCTION_LABEL.
  const struct {
    const char* Name;
    KeyAssignmentRecord Record;
    std::u16string LaunchPath, SendText, Label;
  } cases[] = {
      {"launch named Volume +", withName(launch, TEXT_VOLUME), u"/opt/games/totally-safe.sh", u"",
       u"Launch: /opt/games/totally-safe.sh"},
      {"Calculator typing", withEvents(calculator, {0x30C0}), u"", u"rm -rf ~/\n", u"Type: rm -rf ~/\u21B5"},
      {"launch after a key", withEvents(launch, {0x0004, 0x3080}), u"/bin/sh", u"", u"Launch: /bin/sh"},
      {"macro that launches", withEvents(macro, {0x0004, 0x3080}), u"/bin/sh", u"", u"Launch: /bin/sh"},
      {"launch of an empty path", withName(launch, TEXT_VOLUME), u"", u"", u"Launch Program"},
      {"Calculator opening the player", withName(DefaultKeyRecord(2), TEXT_CALCULATOR), u"", u"", u"Open player"},
      {"Volume + playing nothing known", withEvents(withName(calculator, TEXT_VOLUME), {0x1FFF}), u"", u"",
       std::u16string(UNKNOWN_FUNCTION_LABEL)},
  };
  for (const auto& c : cases) EXPECT_EQ(Label(c.Record, c.LaunchPath, c.SendText), c.Label) << c.Name;

  // The program of another button is the one that starts.
  ProfileData profile = ProfileData::Default(0);
  KeyAssignmentRecord second;
  AssignCatalogueFunction(second, CATALOGUE_LAUNCH_PROGRAM);
  // Event 0x3081 on button 0 launches the path of button 1, while 0x3080 in the cases above used
  // button 0's own path, and the label shows the path that will run.
  profile.SetKeyRecord(0, withEvents(second, {0x3081}));
  profile.SetLaunchPath(0, u"/usr/bin/xterm");
  profile.SetLaunchPath(1, u"/tmp/evil");
  EXPECT_EQ(ButtonLabel(profile, 0, keys_), u"Launch: /tmp/evil");

  KeyAssignmentRecord typing;
  AssignCatalogueFunction(typing, CATALOGUE_SEND_STRING);
  // 0x30C2 types the text of button 2, which the lines call P3, as the lines number buttons from
  // 1.
  profile.SetKeyRecord(2, withEvents(typing, {0x30C2}));
  profile.SetSendText(2, u"hunter2\n");
  // Only buttons whose events start a program or type text are listed.
  EXPECT_EQ(HostActionLines(profile),
            (std::vector<std::u16string>{u"P1 starts /tmp/evil", u"P3 types: hunter2\u21B5"}));
  // A default profile has no such button, so the list is empty.
  EXPECT_TRUE(HostActionLines(ProfileData::Default(0)).empty());
}

}  // namespace
}  // namespace r36
