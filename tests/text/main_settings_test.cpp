/*
 * Checks that SaveNoticeGiven keeps one text per notice name in config_main.ini beside the
 * language index, and that each save leaves the other value intact. A missing file or an unknown
 * name reads as empty.
 */
#include "text/main_settings.h"

#include <gtest/gtest.h>

#include "support/temp_folder.h"

namespace r36 {
namespace {

using test::TempFolder;

TEST(NoticesGiven, AreKeptBesideTheLanguageChoice) {
  TempFolder config;
  EXPECT_EQ(ReadNoticeGiven(config.Path(), "Extension"), "") << "no config_main.ini yet";
  config.WriteText("config_main.ini", "[Setting]\nLanguage=2\n");

  ASSERT_TRUE(SaveNoticeGiven(config.Path(), "Extension", "one@example.org").Ok());
  EXPECT_EQ(ReadNoticeGiven(config.Path(), "Extension"), "one@example.org");
  EXPECT_EQ(ReadNoticeGiven(config.Path(), "Other"), "");
  EXPECT_EQ(ReadLanguageIndex(config.Path()), 2);

  // Language and notice saves in turn: each keeps what the other wrote.
  ASSERT_TRUE(SaveLanguageIndex(config.Path(), 0).Ok());
  ASSERT_TRUE(SaveNoticeGiven(config.Path(), "Extension", "two@example.org").Ok());
  EXPECT_EQ(ReadNoticeGiven(config.Path(), "Extension"), "two@example.org");
  EXPECT_EQ(ReadLanguageIndex(config.Path()), 0);
}

}  // namespace
}  // namespace r36
