#pragma once
// The window a skinned screen lives in, as the screen needs it: where the pointer is, the
// window's place and whether it is in front, moving it, showing the composed picture, the
// cursor and the balloon hint. The application implements it for its windows; tests use a
// fake that records what the screen asked for.

#include <cstdint>
#include <string>

#include "skin/picture.h"
#include "skin/skin_button.h"

namespace r36 {

struct SkinPoint {
  int X = 0;
  int Y = 0;
  bool operator==(const SkinPoint&) const = default;
};

// A balloon hint anchored on the owner window (client coordinates), pointing right and
// either up (the balloon sits above the anchor) or down.
struct SkinBalloon {
  int X = 0;
  int Y = 0;
  bool PointsDown = false;
  std::u16string Title;
  bool operator==(const SkinBalloon&) const = default;
};

class SkinOwner {
 public:
  virtual ~SkinOwner() = default;

  // The pointer in screen coordinates.
  virtual SkinPoint CursorPos() const = 0;
  // The owner window's outer rectangle in screen coordinates.
  virtual SkinRect WindowRect() const = 0;
  // Moves the window's top-left corner to (left, top) in screen coordinates, keeping its size.
  virtual void MoveWindow(int left, int top) = 0;
  // Tells the window's owner that the user dragged it to a new place.
  virtual void NotifyWindowMoved() = 0;

  virtual bool IsForeground() const = 0;
  virtual bool IsLeftButtonDown() const = 0;
  // The pointer is over the screen's image, and the owner is the window under the pointer.
  virtual bool IsPointerOnImage() const = 0;
  // The image's top-left corner in the owner's client coordinates.
  virtual SkinPoint ImageOrigin() const = 0;
  virtual int ScreenHeight() const = 0;

  // Shows a copy of the composed picture; nothing else reaches the screen.
  virtual void PresentImage(const Picture& work) = 0;
  virtual void SetHandCursor(bool hand) = 0;

  virtual bool IsBalloonShowing() const = 0;
  virtual void ShowBalloon(const SkinBalloon& balloon) = 0;
  virtual void CancelBalloon() = 0;
};

}  // namespace r36
