/*
 * Builds a TSkin from INI text assembled out of one BUTTONPOS entry per given line, together with
 * the passed state pictures and an environment of fakes that the rig owns. The skin reaches the
 * window only through FakeOwner, which copies each presented image and counts presents, moves and
 * balloons. Text goes through FakeTextRenderer, which records every draw request and measures with
 * fixed glyph sizes. Control events go to a handler that appends the control's name to Events and
 * then calls OnEvent, if set. The environment holds raw pointers to Host, Owner and Text, so the
 * skin depends on these members living as long as it does.
 */
#pragma once
// A skinned screen for the control tests: solid-coloured state pictures (so that a pixel of
// the work picture tells which look was copied there), a fake window, a fake text renderer
// that records what it is asked, and a virtual clock for the leave timer.

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/ini_file.h"
#include "platform/sim/sim_host.h"
#include "skin/picture_blit.h"
#include "skin/skin_model.h"

namespace r36::test {

// This matches the size of every state picture and of the default window rectangle in FakeOwner.
inline constexpr int SCREEN_WIDTH = 200;
inline constexpr int SCREEN_HEIGHT = 100;

// The colour of each state picture.
inline constexpr std::uint32_t NORMAL = 0x101010;
// Each state colour is distinct, so reading a single work pixel tells which state picture it came
// from.
inline constexpr std::uint32_t OVER = 0x202020;
inline constexpr std::uint32_t DOWN = 0x303030;
inline constexpr std::uint32_t DISABLE = 0x404040;
inline constexpr std::uint32_t HIDE = 0x505050;

// Three bytes per pixel. The sizes are widened to size_t before multiplying so the product is not
// done in int.
inline Picture SolidPicture(int width, int height, std::uint32_t color) {
  Picture picture;
  picture.Width = width;
  picture.Height = height;
  picture.Bgr.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
  FillRect(picture, {0, 0, width, height}, color);
  return picture;
}

// Four state fonts that differ in everything.
inline std::array<StateFont, SKIN_STATE_COUNT> FakeFonts() {
  // The four fonts are in state index order; no two share a size, style or colour, so any copy
  // between states shows up.
  return {StateFont{9, 0, 0x0000AA}, StateFont{10, FONT_STYLE_BOLD, 0x0000BB},
          StateFont{11, FONT_STYLE_ITALIC, 0x0000CC}, StateFont{12, FONT_STYLE_UNDERLINE, 0x0000DD}};
}

// Every state picture covers the full 200 x 100 screen, so a control's piece can be copied from
// any position.
inline SkinPictures StatePictures() {
  SkinPictures pictures;
  pictures.Normal = SolidPicture(SCREEN_WIDTH, SCREEN_HEIGHT, NORMAL);
  pictures.Over = SolidPicture(SCREEN_WIDTH, SCREEN_HEIGHT, OVER);
  pictures.Down = SolidPicture(SCREEN_WIDTH, SCREEN_HEIGHT, DOWN);
  pictures.Disable = SolidPicture(SCREEN_WIDTH, SCREEN_HEIGHT, DISABLE);
  pictures.Hide = SolidPicture(SCREEN_WIDTH, SCREEN_HEIGHT, HIDE);
  return pictures;
}

// Every character is 6 pixels wide and a line 10 pixels high; word breaking wraps at
// blanks and cuts words wider than the rectangle.
class FakeTextRenderer : public TextRenderer {
 public:
  static constexpr int GLYPH_WIDTH = 6;
  static constexpr int LINE_HEIGHT = 10;

  // One record for each DrawText request; the tests read Text, Font and the count of calls.
  struct Call {
    SkinRect Rect;
    SkinRect Clip;
    std::u16string Text;
    TextFont Font;
    std::uint32_t Color = 0;
    unsigned Flags = 0;
  };

  // The picture is left untouched, so work pixels under a caption keep the state colour.
  void DrawText(Picture&, const SkinRect& rect, const SkinRect& clip, std::u16string_view text, const TextFont& font,
                std::uint32_t color, unsigned flags) override {
    Calls.push_back({rect, clip, std::u16string(text), font, color, flags});
  }

  // Without word breaking, or with the single-line flag, the result is one line: "Hi" gives 12 x
  // 10 at the rectangle's corner. Otherwise the loop below wraps the text.
  SkinRect MeasureText(const SkinRect& rect, std::u16string_view text, const TextFont&, unsigned flags) override {
    const int length = static_cast<int>(text.size());
    if ((flags & TEXT_WORD_BREAK) == 0 || (flags & TEXT_SINGLE_LINE) != 0)
      return {rect.Left, rect.Top, rect.Left + length * GLYPH_WIDTH, rect.Top + LINE_HEIGHT};
    // Forced to at least one character per line so a rectangle narrower than a glyph still makes
    // progress.
    const int perLine = std::max(1, rect.Width() / GLYPH_WIDTH);
    int lines = 0;
    int widest = 0;
    std::size_t at = 0;
    while (at < text.size()) {
      std::size_t end = std::min(text.size(), at + static_cast<std::size_t>(perLine));
      if (end < text.size()) {
        const std::size_t blank = text.substr(at, end - at + 1).rfind(u' ');
        if (blank != std::u16string_view::npos && blank > 0) end = at + blank;
      }
      // The result is as wide as the widest line and 10 pixels per line high.
      widest = std::max(widest, static_cast<int>(end - at) * GLYPH_WIDTH);
      ++lines;
      at = end;
      while (at < text.size() && text[at] == u' ') ++at;
    }
    return {rect.Left, rect.Top, rect.Left + widest, rect.Top + lines * LINE_HEIGHT};
  }

  std::vector<Call> Calls;
};

// Each value the skin queries is a public field a test can set, and each call the skin makes is
// counted or stored.
class FakeOwner : public SkinOwner {
 public:
  SkinPoint CursorPos() const override { return Cursor; }
  SkinRect WindowRect() const override { return Window; }
  // The window moves but keeps its size.
  void MoveWindow(int left, int top) override {
    Window = {left, top, left + Window.Width(), top + Window.Height()};
    ++Moves;
  }
  void NotifyWindowMoved() override { ++MovedNotices; }
  bool IsForeground() const override { return Foreground; }
  bool IsLeftButtonDown() const override { return LeftDown; }
  bool IsPointerOnImage() const override { return PointerOnImage; }
  SkinPoint ImageOrigin() const override { return Origin; }
  int ScreenHeight() const override { return ScreenHeightValue; }
  // A copy of the work picture is kept in Shown, and Presents counts every present, so a test can
  // tell whether a call redrew anything.
  void PresentImage(const Picture& work) override {
    Shown = work;
    ++Presents;
  }
  void SetHandCursor(bool hand) override { HandCursor = hand; }
  bool IsBalloonShowing() const override { return Balloon.has_value(); }
  void ShowBalloon(const SkinBalloon& balloon) override { Balloon = balloon; }
  void CancelBalloon() override { Balloon.reset(); }

  SkinPoint Cursor{500, 500};
  // The default window is the screen's size.
  SkinRect Window{300, 400, 300 + SCREEN_WIDTH, 400 + SCREEN_HEIGHT};
  bool Foreground = true;
  bool LeftDown = false;
  bool PointerOnImage = true;
  SkinPoint Origin{0, 0};
  int ScreenHeightValue = 1000;
  Picture Shown;
  int Presents = 0;
  int Moves = 0;
  int MovedNotices = 0;
  bool HandCursor = false;
  std::optional<SkinBalloon> Balloon;
};

// A screen of 200 x 100 pixels with the given BUTTONPOS values, one per line.
class ScreenRig {
 public:
  // `sections` is more of the INI file, after BUTTONPOS.
  explicit ScreenRig(std::string_view buttonLines, SkinPictures pictures = StatePictures(),
                     std::string_view sections = {}) {
    // Each line becomes key b0, b1 and so on, so "R1,...\nR2,..." turns into b0=R1,... and
    // b1=R2,.... The state pictures come from the argument.
    std::string ini = "[SCREEN]\nNormal=n.bmp\n[BUTTONPOS]\n";
    int key = 0;
    std::size_t at = 0;
    while (at < buttonLines.size()) {
      // find returns npos on the last line, which min turns into the end of the text. Stepping one
      // past it ends the loop, so a trailing newline adds no empty entry.
      const std::size_t end = std::min(buttonLines.find('\n', at), buttonLines.size());
      ini += "b" + std::to_string(key++) + "=" + std::string(buttonLines.substr(at, end - at)) + "\n";
      at = end + 1;
    }
    // The extra sections follow BUTTONPOS, so they can add new INI sections.
    ini += sections;
    SkinFile file;
    auto parsed = ParseSkinIni(IniFile::FromText(ini));
    // ADD_FAILURE marks the test failed without stopping it.
    if (!parsed) ADD_FAILURE() << parsed.ErrorText();
    file.Ini = std::move(parsed).Value();
    SkinEnvironment environment;
    environment.TimerHost = &Host;
    environment.Owner = &Owner;
    environment.Text = &Text;
    // The name is recorded before OnEvent runs, so Events keeps firing order even when OnEvent
    // acts on the skin.
    environment.Handler = [this](TSkin& skin, TSkinButton& button) {
      Events.push_back(button.Name);
      if (OnEvent) OnEvent(skin, button);
    };
    auto created = TSkin::Create(std::move(file), std::move(pictures), std::move(environment));
    if (!created) ADD_FAILURE() << created.ErrorText();
    Skin = std::move(created).Value();
  }

  TSkinButton& Button(std::string_view name) {
    TSkinButton* button = Skin->FindButton(name);
    if (button == nullptr) ADD_FAILURE() << "no control " << name;
    return *button;
  }

  // Defaults to a foreground window; a test passes false to simulate the window being in the
  // background.
  void Mouse(int x, int y, bool down, bool foreground = true) { Skin->HandleMouse(x, y, down, foreground); }
  // Move there, press, release: a click when the point is inside an enabled control.
  void Click(int x, int y) {
    // The pointer first hovers with the button up so the control is active before the press.
    Mouse(x, y, false);
    Mouse(x, y, true);
    Mouse(x, y, false);
  }

  // This reads the skin's work picture, which can differ from Owner.Shown until the next present.
  std::uint32_t WorkAt(int x, int y) const { return Skin->WorkPicture().ColorAt(x, y); }

  // Declared before Skin so they are destroyed after it; the environment handed to the skin points
  // at them.
  SimHost Host;
  FakeOwner Owner;
  FakeTextRenderer Text;
  std::vector<std::string> Events;
  std::function<void(TSkin&, TSkinButton&)> OnEvent;
  std::unique_ptr<TSkin> Skin;
};

}  // namespace r36::test
