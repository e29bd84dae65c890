#include <gtest/gtest.h>

#include "assign/assign_function.h"
#include "assign/function_catalogue.h"
#include "device/default_assignments.h"
#include "macro/key_labels.h"
#include "macro/macro_encodings.h"
#include "macro/macro_store.h"
#include "skin/key_names.h"
#include "text/languages.h"

namespace r36 {
namespace {

class KeyLabels : public testing::Test {
 protected:
  KeyLabels() {
    languages_.SetUp();
    languages_.Select(LANGUAGE_ENGLISH, {});
    SetActiveLanguages(&languages_);
  }
  ~KeyLabels() override { SetActiveLanguages(nullptr); }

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

  Languages languages_;
  KeyNames keys_;
};

TEST_F(KeyLabels, CombinationJoinsModifiersAndKey) {
  const std::uint16_t a = 0x0004;
  EXPECT_EQ(AssignmentText(SetupMode::COMBINATION, Combination(false, {true, false, true, false}, a), keys_),
            u"Ctrl+Alt+A");
  EXPECT_EQ(AssignmentText(SetupMode::COMBINATION, Combination(true, {true, true, false, false}, a), keys_), u"A")
      << "None: key only";
  EXPECT_EQ(AssignmentText(SetupMode::COMBINATION, Combination(false, {false, false, false, true}, 0), keys_), u"Win");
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
  KeyAssignmentRecord unknown = keyFire;  // another tool's function: no name id
  FunctionEntry unnamed = unknown.FunctionCopy();
  unnamed.View().SetFunctionId(0);
  unknown.SetFunction(unnamed);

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
      {"text unset", text, u"", u"", u"Assign a string"},
      {"unknown", unknown, u"", u"", std::u16string(UNKNOWN_FUNCTION_LABEL)},
  };
  for (const auto& c : cases) EXPECT_EQ(ButtonLabel(c.Record, c.LaunchPath, c.SendText, keys_), c.Label) << c.Name;
}

}  // namespace
}  // namespace r36
