// The default skin's pictures outside the screens' state pictures: the scroll-bar picture,
// the slider thumbs, the pictures that the program copies into controls, the pages placed
// on other screens and the program's icons.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "default_skin_files.h"

namespace r36 {
namespace {

using test::DefaultSkinsFolder;
using test::LoadDefaultScreen;
using test::ReadBmpFile;

// Compares the picture against the control's BaseRect size; pictures copied into a control must
// cover it exactly, with neither a margin nor a crop.
bool SameSize(const Picture& picture, const TSkinButton& control) {
  return picture.Width == control.BaseRect.Width() && picture.Height == control.BaseRect.Height();
}

bool SamePixels(const Picture& a, const Picture& b) {
  // The sizes are compared as well as the bytes, because a 2 x 3 and a 3 x 2 picture have Bgr
  // vectors of the same length.
  return a.Width == b.Width && a.Height == b.Height && a.Bgr == b.Bgr;
}

// The picture must be at least 54 pixels tall, room for three rows of 18-pixel cells: normal, hot
// and pressed.
TEST(DefaultSkinPictures, ScrollBarPictureHoldsThreeDistinctRowsOfCells) {
  const auto bar = ReadBmpFile(DefaultSkinsFolder() + "ScrollBar.bmp");
  ASSERT_TRUE(bar);
  EXPECT_EQ(bar->BitsPerPixel, 24);
  ASSERT_GE(bar->Pixels.Width, 144);
  ASSERT_GE(bar->Pixels.Height, 54);
  // The arrow cells of the normal, hot and pressed rows must look different.
  const Picture& p = bar->Pixels;
  // Collects the colours of the 18 x 18 cell at the left edge of a row; row 1, for example, covers
  // y 18 to 35.
  const auto cell = [&p](int row) {
    std::vector<std::uint32_t> pixels;
    for (int y = row * 18; y < row * 18 + 18; ++y)
      for (int x = 0; x < 18; ++x) pixels.push_back(p.ColorAt(x, y));
    return pixels;
  };
  // All three pairs are compared, because row 0 differing from row 1 and row 1 from row 2 would
  // still allow rows 0 and 2 to be equal.
  EXPECT_NE(cell(0), cell(1));
  EXPECT_NE(cell(1), cell(2));
  EXPECT_NE(cell(0), cell(2));
}

TEST(DefaultSkinPictures, SliderThumbsShowAndFitEverySliderTrack) {
  const auto files = ArrowPictureFiles(DefaultSkinsFolder());
  std::vector<Picture> arrows;
  // The loop relies on the arrow constants being consecutive from ARROW_UP to ARROW_RIGHT.
  for (int direction = ARROW_UP; direction <= ARROW_RIGHT; ++direction) {
    for (bool disabled : {false, true}) {
      const auto arrow = ReadBmpFile(files[ArrowIndex(direction, disabled)]);
      ASSERT_TRUE(arrow);
      const Picture& a = arrow->Pixels;
      EXPECT_EQ(arrow->BitsPerPixel, 24);
      // The thumb is drawn without its key colour; its middle must not be key-coloured.
      EXPECT_NE(ArrowKeyColor(a, direction), a.ColorAt(a.Width / 2, a.Height / 2))
          << files[ArrowIndex(direction, disabled)];
      // arrows is filled in loop order and later read through ArrowIndex, so the test relies on
      // ArrowIndex numbering the pictures in this same order.
      arrows.push_back(a);
    }
    // Runs once both pictures of this direction have been pushed, so both indices already exist.
    EXPECT_FALSE(SamePixels(arrows[ArrowIndex(direction, false)], arrows[ArrowIndex(direction, true)]))
        << "the disabled thumb looks like the enabled one";
  }
  // A thumb larger than its track is not shown at all. Horizontal tracks take the up or
  // down arrow, vertical ones the left or right arrow.
  const auto screen = LoadDefaultScreen("skin_synchronize.ini");
  ASSERT_TRUE(screen);
  for (const char* name : {"red", "green", "blue", "Light Speed TrackBar", "Light Bright TrackBar"}) {
    const TSkinButton* track = screen->Find(name);
    ASSERT_NE(track, nullptr) << name;
    // A track that is narrower than it is tall counts as vertical; a square track counts as
    // horizontal.
    const bool vertical = track->BaseRect.Width() < track->BaseRect.Height();
    // Both thumbs of the orientation are checked, since either one may be drawn on the track.
    for (int direction : vertical ? std::vector{ARROW_LEFT, ARROW_RIGHT} : std::vector{ARROW_UP, ARROW_DOWN}) {
      const Picture& thumb = arrows[ArrowIndex(direction, false)];
      EXPECT_LE(thumb.Width, track->BaseRect.Width()) << name;
      EXPECT_LE(thumb.Height, track->BaseRect.Height()) << name;
    }
  }
}

TEST(DefaultSkinPictures, UpdateToolPicturesCoverTheControlExactly) {
  const auto main = LoadDefaultScreen("skin_main.ini");
  ASSERT_TRUE(main);
  const TSkinButton* tool = main->Find("Update Tool");
  ASSERT_NE(tool, nullptr);
  std::vector<Picture> normals;
  // Six files in all, two variants times three states, for example
  // "Main_UpdateToolButton-1_over.bmp".
  for (const char* variant : {"", "-1"}) {
    for (const char* state : {"normal", "over", "down"}) {
      const std::string file = std::string("Main_UpdateToolButton") + variant + "_" + state + ".bmp";
      const auto picture = ReadBmpFile(DefaultSkinsFolder() + file);
      ASSERT_TRUE(picture);
      EXPECT_EQ(picture->BitsPerPixel, 24) << file;
      EXPECT_TRUE(SameSize(picture->Pixels, *tool)) << file;
      if (std::string(state) == "normal") normals.push_back(picture->Pixels);
    }
  }
  // normals[0] is the plain variant and normals[1] the "-1" one; if they were equal, switching
  // between them would show no change.
  EXPECT_FALSE(SamePixels(normals[0], normals[1])) << "available updates must show";
}

TEST(DefaultSkinPictures, ControlPicturesFitTheirControls) {
  // Each row names a screen, a control on it, and the picture the program copies into that
  // control.
  struct Case {
    const char* Screen;
    const char* Control;
    const char* File;  // relative to the skins folder, as the program names it
  };
  for (const Case& c : {Case{"skin_main.ini", "Device Image", "R36\\Device_Image.bmp"},
                        Case{"skin_macro_manager.ini", "Edit_Times", "Macro_RepeatEdit.bmp"},
                        Case{"skin_macro_manager.ini", "Edit_Fixed_Delay", "Macro_DelayEdit.bmp"}}) {
    const auto screen = LoadDefaultScreen(c.Screen);
    ASSERT_TRUE(screen);
    const TSkinButton* control = screen->Find(c.Control);
    ASSERT_NE(control, nullptr) << c.Control;
    // JoinSkinPath is used because the file names are written with a backslash subfolder, as in
    // "R36\\Device_Image.bmp".
    const auto picture = ReadBmpFile(JoinSkinPath(DefaultSkinsFolder(), c.File));
    ASSERT_TRUE(picture) << c.File;
    EXPECT_EQ(picture->BitsPerPixel, 24) << c.File;
    EXPECT_TRUE(SameSize(picture->Pixels, *control)) << c.File;
  }
}

// Each page is shown with its Normal picture's top-left at the place control's top-left. It must
// stay inside the host picture and leave StaysVisible uncovered.
TEST(DefaultSkinPictures, PagesFitWhereTheyAreShown) {
  struct Case {
    const char* Host;
    const char* Place;
    const char* Page;
    const char* StaysVisible;  // a control of the host that the page must leave uncovered
  };
  for (const Case& c :
       {Case{"skin_main.ini", "Page Pos", "R36\\skin_assignment.ini", "Page1"},
        Case{"skin_macro_manager.ini", "Page Insert Option", "skin_macro_insert.ini", "Caption Insert Option"},
        Case{"skin_macro_insert.ini", "Page Insert Option", "skin_macro_insert_delay.ini", "Caption Delay Fixed"}}) {
    const auto host = LoadDefaultScreen(c.Host);
    const auto page = LoadDefaultScreen(c.Page);
    ASSERT_TRUE(host && page);
    const TSkinButton* place = host->Find(c.Place);
    const TSkinButton* visible = host->Find(c.StaysVisible);
    ASSERT_TRUE(place && visible) << c.Host;
    // Only the place's corner is used; the page's own picture decides the width and height shown.
    const SkinRect shown{place->BaseRect.Left, place->BaseRect.Top, place->BaseRect.Left + page->Normal.Width,
                         place->BaseRect.Top + page->Normal.Height};
    EXPECT_LE(shown.Right, host->Normal.Width) << c.Page;
    EXPECT_LE(shown.Bottom, host->Normal.Height) << c.Page;
    const SkinRect& keep = visible->BaseRect;
    // Strict comparisons treat rectangles that merely touch as not overlapping; with shown.Right
    // 100 and keep.Left 100, 100 < 100 fails, so the control counts as uncovered.
    const bool covered =
        keep.Left < shown.Right && shown.Left < keep.Right && keep.Top < shown.Bottom && shown.Top < keep.Bottom;
    EXPECT_FALSE(covered) << c.Page << " covers " << c.StaysVisible;
  }
}

// Reads each icon's header, a reserved word of 0, a type of 1 for icons and an entry count, then
// the 16-byte directory entries that start at byte 6.
TEST(DefaultSkinPictures, IconsAreIconFiles) {
  for (const char* name : {"Icon.ico", "IconUnplug.ico"}) {
    const auto bytes = ReadWholeFile(test::ProgramFolder() / name, 1024 * 1024);
    ASSERT_TRUE(bytes) << bytes.ErrorText();
    const std::vector<std::uint8_t>& b = bytes.Value();
    ASSERT_GE(b.size(), 22u) << name;
    EXPECT_EQ(GetU16(b, 0), 0) << name;
    EXPECT_EQ(GetU16(b, 2), 1) << name << " is not an icon";
    const int count = GetU16(b, 4);
    ASSERT_GE(count, 1) << name;
    // Checks that the whole directory lies in the file before any entry is read.
    ASSERT_GE(b.size(), 6u + 16u * static_cast<unsigned>(count)) << name;
    for (int i = 0; i < count; ++i) {
      const std::size_t entry = 6 + 16 * static_cast<std::size_t>(i);
      const std::uint32_t size = GetU32(b, entry + 8);
      const std::uint32_t offset = GetU32(b, entry + 12);
      // The sum is widened to 64 bits so that a large offset plus size cannot wrap around and pass
      // the check.
      ASSERT_LE(static_cast<std::uint64_t>(offset) + size, b.size()) << name << " entry " << i;
      ASSERT_GE(size, 40u) << name;
      EXPECT_EQ(GetU32(b, offset), 40u) << name << " entry " << i << " has no bitmap header";
      // The bitmap header's height counts the colour rows and the mask rows, so it must be twice
      // the height byte of the directory entry.
      EXPECT_EQ(GetU32(b, offset + 8), 2u * b[entry + 1]) << name << " entry " << i << ": height counts the mask";
    }
  }
}

}  // namespace
}  // namespace r36
