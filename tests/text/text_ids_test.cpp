// The generated text ids name the English text they stand for: a constant that points at
// another row (a wrong naming rule, or a header left over from an older table) fails here.
#include <gtest/gtest.h>

#include "text/languages.h"
#include "text/text_ids.h"

namespace r36 {
namespace {

struct NamedText {
  int Id;
  std::u16string_view English;
};

class TextIdsTest : public testing::TestWithParam<NamedText> {};

TEST_P(TextIdsTest, TheIdGivesTheTextItIsNamedAfter) {
  const auto tables = LoadBuiltInLanguageTables();
  EXPECT_EQ(TableText(&tables[LANGUAGE_ENGLISH], GetParam().Id), GetParam().English);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextIdsTest,
    testing::Values(NamedText{TEXT_ENGLISH, u"ENGLISH"}, NamedText{TEXT_2, u""},   // no word: the id alone
                    NamedText{TEXT_ARIAL_4, u"Arial"},                             // second "Arial"
                    NamedText{TEXT_VOLUME, u"Volume +"},                           // punctuation dropped
                    NamedText{TEXT_VOLUME_29, u"Volume -"},                        // same words as the one before
                    NamedText{TEXT_E_MAIL, u"E-Mail"},                             // a hyphen separates words
                    NamedText{TEXT_OK, u"OK"}, NamedText{TEXT_LEFT_148, u"Left"},  // TEXT_LEFT is a layout flag
                    NamedText{TEXT_EXCHANGE_KEYS_P1_P4_F1, u"Exchange keys(P1 ~ P4 & F1 ~ F4)"},  // five words
                    NamedText{TEXT_DEVICE_INITIAL, u"Device initial…"},                           // non-ASCII dropped
                    NamedText{TEXT_IF_THE_MOUSE_IS_LEFT,
                              u"※ If the mouse is left floating, calibration will not be possible."},
                    NamedText{TEXT_DEVICE_KEY_COMBINATION_FUNCTION, u"Device key combination function"}));

}  // namespace
}  // namespace r36
