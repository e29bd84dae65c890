#include "platform/x11/x11_text_typer.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/typed_text_cases.h"

// Xlib after the test framework, whose names its macros would hit.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#undef Status

namespace r36 {
namespace {

using KeyboardMapping = std::vector<KeySym>;

// A window of another client that has the keyboard focus and decodes its key events the
// way programs do, through an input context.
class FocusedWindow {
 public:
  FocusedWindow() {
    std::setlocale(LC_CTYPE, "C.UTF-8");
    XSetLocaleModifiers("@im=none");
    display_ = XOpenDisplay(nullptr);
    if (display_ == nullptr) return;
    window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 200, 100, 0, 0, 0);
    XSelectInput(display_, window_, KeyPressMask | StructureNotifyMask);
    XMapWindow(display_, window_);
    XEvent event;
    XWindowEvent(display_, window_, StructureNotifyMask, &event);
    XSetInputFocus(display_, window_, RevertToParent, CurrentTime);
    method_ = XOpenIM(display_, nullptr, nullptr, nullptr);
    if (method_ != nullptr) {
      context_ = XCreateIC(method_, XNInputStyle, XIMPreeditNothing | XIMStatusNothing, XNClientWindow, window_,
                           XNFocusWindow, window_, nullptr);
    }
    XSync(display_, False);
  }
  ~FocusedWindow() {
    if (context_ != nullptr) XDestroyIC(context_);
    if (method_ != nullptr) XCloseIM(method_);
    if (display_ != nullptr) XCloseDisplay(display_);
  }
  FocusedWindow(const FocusedWindow&) = delete;
  FocusedWindow& operator=(const FocusedWindow&) = delete;

  bool Ready() const { return context_ != nullptr; }
  Display* Connection() const { return display_; }

  // The text of every key press that has reached the window, as UTF-8.
  std::string TakeTypedText() {
    std::string text;
    XSync(display_, False);
    while (XPending(display_) > 0) {
      XEvent event;
      XNextEvent(display_, &event);
      if (XFilterEvent(&event, None)) continue;
      if (event.type == MappingNotify) XRefreshKeyboardMapping(&event.xmapping);
      if (event.type != KeyPress) continue;
      char buffer[64];
      KeySym sym = NoSymbol;
      int status = 0;
      const int length = Xutf8LookupString(context_, &event.xkey, buffer, sizeof buffer, &sym, &status);
      if (status == XLookupChars || status == XLookupBoth) text.append(buffer, static_cast<std::size_t>(length));
    }
    return text;
  }

  KeyboardMapping Mapping() const {
    int first = 0;
    int last = 0;
    XDisplayKeycodes(display_, &first, &last);
    int perCode = 0;
    KeySym* syms = XGetKeyboardMapping(display_, static_cast<KeyCode>(first), last - first + 1, &perCode);
    KeyboardMapping mapping(syms, syms + (last - first + 1) * perCode);
    XFree(syms);
    return mapping;
  }

  bool CapsLocked() const {
    XkbStateRec state{};
    XkbGetState(display_, XkbUseCoreKbd, &state);
    return (state.locked_mods & LockMask) != 0;
  }

 private:
  Display* display_ = nullptr;
  Window window_ = None;
  XIM method_ = nullptr;
  XIC context_ = nullptr;
};

class X11TextTyperTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(target_.Ready()) << "needs an X server ($DISPLAY) with a UTF-8 locale";
    ASSERT_TRUE(typer_.Available());
    initialMapping_ = target_.Mapping();
  }

  // Types the text and answers what the focused window received.
  std::string Type(std::u16string_view text) {
    const Status status = typer_.TypeText(text);
    EXPECT_TRUE(status.Ok()) << status.ErrorText();
    return target_.TakeTypedText();
  }

  FocusedWindow target_;
  X11TextTyper typer_;
  KeyboardMapping initialMapping_;
};

TEST_F(X11TextTyperTest, TheFocusedWindowReceivesExactlyTheText) {
  for (const TypedTextCase& c : TypedTextCases()) {
    SCOPED_TRACE(testing::Message() << "text " << testing::PrintToString(c.Received));
    EXPECT_EQ(Type(c.Text), c.Received);
  }
  EXPECT_TRUE(typer_.MappingPending());
  typer_.RestoreKeyboardMapping();
  EXPECT_FALSE(typer_.MappingPending());
  EXPECT_EQ(target_.Mapping(), initialMapping_);
}

TEST_F(X11TextTyperTest, CapsLockDoesNotChangeTheTextAndStaysLocked) {
  XkbLockModifiers(target_.Connection(), XkbUseCoreKbd, LockMask, LockMask);
  XSync(target_.Connection(), False);
  ASSERT_TRUE(target_.CapsLocked());

  EXPECT_EQ(Type(u"aB1!\u0101"), "aB1!\u0101");
  EXPECT_TRUE(target_.CapsLocked());

  XkbLockModifiers(target_.Connection(), XkbUseCoreKbd, LockMask, 0);
  typer_.RestoreKeyboardMapping();
  EXPECT_EQ(target_.Mapping(), initialMapping_);
}

// With a second layout active, the keys of the first one type other characters; the text
// still comes out as it is.
TEST_F(X11TextTyperTest, FollowsTheActiveLayoutGroup) {
  ASSERT_EQ(std::system("setxkbmap -layout us,ru"), 0);
  XkbLockGroup(target_.Connection(), XkbUseCoreKbd, 1);
  XSync(target_.Connection(), False);
  target_.TakeTypedText();
  const KeyboardMapping twoLayouts = target_.Mapping();

  EXPECT_EQ(Type(u"фыва Hello"), "фыва Hello");
  typer_.RestoreKeyboardMapping();
  EXPECT_EQ(target_.Mapping(), twoLayouts);

  XkbLockGroup(target_.Connection(), XkbUseCoreKbd, 0);
  ASSERT_EQ(std::system("setxkbmap -layout us"), 0);
}

TEST(X11TextTyper, WithoutADisplayNothingIsTyped) {
  X11TextTyper typer(nullptr);
  EXPECT_FALSE(typer.Available());
  EXPECT_FALSE(typer.TypeText(u"abc").Ok());
}

}  // namespace
}  // namespace r36
