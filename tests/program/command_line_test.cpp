/*
 * Checks that ParseCommandLine reads only whole, case-sensitive words and ignores the rest. The
 * cases show that "Destroy" sets destroy mode, "DestroyDelete" adds deleting the config only
 * together with "Destroy", "Hide" clears showing at start, "Demo" and "Beta" set their modes, and
 * repeated words change nothing.
 */
#include <gtest/gtest.h>

#include <vector>

#include "program/command_line.h"

namespace r36 {
namespace {

struct WordsCase {
  const char* Name;
  std::vector<std::string_view> Words;
  CommandLineOptions Expected;
};

// The arguments follow the field order of CommandLineOptions; that order is what gives each bool
// of the cases below its meaning.
CommandLineOptions Options(bool destroy, bool deleteConfig, bool show, bool demo, bool beta) {
  return CommandLineOptions{destroy, deleteConfig, show, demo, beta};
}

class CommandLineTest : public testing::TestWithParam<WordsCase> {};

// Compares field by field, so a failure names the flag that differs.
TEST_P(CommandLineTest, ReadsWholeCaseSensitiveWords) {
  const auto options = ParseCommandLine(GetParam().Words);
  const auto& expected = GetParam().Expected;
  EXPECT_EQ(options.DestroyMode, expected.DestroyMode);
  EXPECT_EQ(options.DeleteConfigOnExit, expected.DeleteConfigOnExit);
  EXPECT_EQ(options.ShowAtStart, expected.ShowAtStart);
  EXPECT_EQ(options.AppDemoMode, expected.AppDemoMode);
  EXPECT_EQ(options.BetaMode, expected.BetaMode);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineTest,
    testing::Values(
        WordsCase{"None", {}, Options(false, false, true, false, false)},
        WordsCase{"Destroy", {"Destroy"}, Options(true, false, true, false, false)},
        WordsCase{"DestroyDeleteAlone", {"DestroyDelete"}, Options(false, false, true, false, false)},
        WordsCase{"DestroyDeleteFirst", {"DestroyDelete", "Destroy"}, Options(true, true, true, false, false)},
        WordsCase{"LowerCase", {"destroy", "hide", "DEMO"}, Options(false, false, true, false, false)},
        WordsCase{"PartialWords", {"Destroyer", "Hid", "-Hide", "Hide=1"}, Options(false, false, true, false, false)},
        WordsCase{
            "AllRepeated", {"Beta", "Demo", "Hide", "Hide", "x", "Beta"}, Options(false, false, false, true, true)}),
    [](const auto& param) { return param.param.Name; });

}  // namespace
}  // namespace r36
