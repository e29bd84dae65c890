// Screens read ahead on a thread of their own are the screens the files give, each handed
// out once, errors included; without a running preload the files are read.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "default_skin_files.h"
#include "skin/skin_screen_preload.h"

namespace r36 {
namespace {

const std::filesystem::path MAIN = std::filesystem::path(test::DefaultSkinsFolder()) / "skin_main.ini";
const std::filesystem::path PAGE = std::filesystem::path(test::DefaultSkinsFolder()) / "R36/skin_assignment.ini";
const std::filesystem::path MISSING = std::filesystem::path(test::DefaultSkinsFolder()) / "no_such_screen.ini";

void ExpectSameScreen(const Result<SkinScreenFiles>& preloaded, const std::filesystem::path& iniPath) {
  const auto read = ReadSkinScreen(iniPath);
  ASSERT_TRUE(read) << read.ErrorText();
  ASSERT_TRUE(preloaded) << preloaded.ErrorText();
  EXPECT_EQ(preloaded.Value().File.Location.IniPath, read.Value().File.Location.IniPath);
  EXPECT_EQ(preloaded.Value().File.Ini.Buttons.size(), read.Value().File.Ini.Buttons.size());
  const Picture normal = preloaded.Value().Pictures.Normal.Whole();
  EXPECT_EQ(normal.Width, read.Value().Pictures.Normal.Width());
  EXPECT_EQ(normal.Bgr, read.Value().Pictures.Normal.Whole().Bgr);
  EXPECT_EQ(preloaded.Value().Pictures.ColorMask.Bgr, read.Value().Pictures.ColorMask.Bgr);
}

TEST(SkinScreenPreload, GivesEachScreenAsTheFilesDoOnceWhateverItsSpelling) {
  const SkinScreenPreload preload({MAIN, PAGE, MISSING});
  // The page first, out of the thread's order, and by another spelling of its path.
  const auto page = SkinScreenPreload::Take(PAGE.parent_path() / "." / PAGE.filename());
  ASSERT_TRUE(page.has_value());
  ExpectSameScreen(*page, PAGE);
  const auto main = SkinScreenPreload::Take(MAIN);
  ASSERT_TRUE(main.has_value());
  ExpectSameScreen(*main, MAIN);

  const auto missing = SkinScreenPreload::Take(MISSING);
  ASSERT_TRUE(missing.has_value());
  ASSERT_FALSE(*missing);
  EXPECT_EQ(missing->ErrorText(), ReadSkinScreen(MISSING).ErrorText());

  // Taken once: later builds read the files.
  EXPECT_FALSE(SkinScreenPreload::Take(MAIN).has_value());
  EXPECT_FALSE(SkinScreenPreload::Take(std::filesystem::path(test::DefaultSkinsFolder()) / "skin_message.ini"));
  ExpectSameScreen(LoadSkinScreen(MAIN), MAIN);
}

TEST(SkinScreenPreload, AnEndedPreloadGivesNothingAndItsScreensComeFromTheFiles) {
  { const SkinScreenPreload preload({MAIN}); }
  EXPECT_FALSE(SkinScreenPreload::Take(MAIN).has_value());
  ExpectSameScreen(LoadSkinScreen(MAIN), MAIN);
}

}  // namespace
}  // namespace r36
