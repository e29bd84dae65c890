// The keymap the compositor hands out, against a headless sway without input devices: a
// seat without a keyboard has none; once a virtual keyboard has given the seat a keymap,
// that keymap is what a client gets.
#include "platform/wayland/compositor_keymap.h"

#include <gtest/gtest.h>

#include "platform/wayland/wayland_text_typer.h"

namespace r36 {
namespace {

TEST(CompositorKeymap, TheSeatKeyboardsKeymap) {
  Result<std::string> none = CompositorKeymap();
  EXPECT_FALSE(none.Ok());

  WaylandTextTyper typer;
  ASSERT_TRUE(typer.Available()) << typer.UnavailableReason();
  ASSERT_TRUE(typer.TypeText(u"€").Ok());
  Result<std::string> keymap = CompositorKeymap();
  ASSERT_TRUE(keymap.Ok()) << keymap.ErrorText();
  EXPECT_NE(keymap.Value().find("EuroSign"), std::string::npos) << keymap.Value();
}

}  // namespace
}  // namespace r36
