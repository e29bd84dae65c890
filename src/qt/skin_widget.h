#pragma once
// The window of a skinned screen: shows the work picture the screen presents, feeds the
// mouse to the screen, moves itself when the screen drags it, takes the shape of the
// skin's mask, and shows the hand cursor and balloon hints the screen asks for. The
// window is frameless: a skin draws its own frame. On Wayland, where a program neither
// places its windows nor gives them a shape, the window is translucent and paints only
// its shape, and a drag hands the move to the compositor.

#include <QAccessible>
#include <QImage>
#include <QRegion>
#include <QWidget>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "skin/mask_region.h"
#include "skin/skin_focus.h"
#include "skin/skin_owner.h"

namespace r36 {

class TSkin;

// What a screen reader knows of a control, to tell it of changes.
struct AccessibleSnapshot {
  bool Checked = false;
  bool Enabled = false;
  bool Visible = false;
  int Value = 0;
  std::u16string Name;
  bool operator==(const AccessibleSnapshot&) const = default;
};

// Whether Qt runs on a Wayland compositor, which places the windows itself.
bool OnWayland();

class SkinWidget : public QWidget, public SkinOwner {
 public:
  explicit SkinWidget(QWidget* parent = nullptr);
  ~SkinWidget() override;

  // The screen that receives this window's mouse input, shown at once; it is not owned
  // and must be detached (null) before it is destroyed.
  void AttachSkin(TSkin* skin);
  // Called from the event loop after the user dragged the window.
  void SetMovedHandler(std::function<void()> handler) { movedHandler_ = std::move(handler); }

  // Gives the window the shape of the mask file (every pixel not of keyColour, which is
  // 0x00BBGGRR); a mask that cannot be read leaves the window rectangular.
  void ApplyMaskFile(const std::filesystem::path& path, std::uint32_t keyColour);
  void ApplyShape(const std::vector<RegionRect>& rects);
  // Moves the window over `area` (screen coordinates), centred in it when `centre` is set
  // and kept on the screen the area is on, sizes it to the attached screen's picture, and
  // shapes it: the screen's mask file for keyColour, less every pixel that shows the
  // screen's transparent colour. Nothing happens without an attached screen.
  void PlaceWindow(QRect area, bool centre, std::uint32_t keyColour);
  // The attached screen's work picture as the window shows it (no copy: valid while the
  // screen lives); a null image without a screen.
  QImage Image() const;
  // The attached screen, or null.
  TSkin* Skin() const { return skin_; }

  // --- The keyboard and screen readers (skin_widget_keys.cpp, skin_accessible.cpp) ---
  // The screens this window shows: its own, and those of the skin windows inside it.
  std::vector<PlacedScreen> PlacedScreens() const;
  // The keyboard focus of the window this widget is in.
  SkinFocus& KeyboardFocus();
  // A key as the window's keyboard focus takes it; false when it means nothing there.
  bool HandleSkinKey(SkinKey key);
  // Runs an action on a control of this widget's screen once the event loop runs again (a
  // click may open a menu that runs a loop of its own), when the control is still there.
  void ActLater(const TSkinButton& button, std::function<void(TSkin&, TSkinButton&)> action);
  // The accessible object of a control of the attached screen, created on first use.
  QAccessibleInterface* ControlAccessible(std::size_t index);

  // SkinOwner.
  SkinPoint CursorPos() const override;
  SkinRect WindowRect() const override;
  void MoveWindow(int left, int top) override;
  void NotifyWindowMoved() override;
  bool IsForeground() const override;
  bool IsLeftButtonDown() const override;
  bool IsPointerOnImage() const override;
  SkinPoint ImageOrigin() const override { return {}; }
  int ScreenHeight() const override;
  void PresentImage(const Picture& work) override;
  void SetHandCursor(bool hand) override;
  bool IsBalloonShowing() const override;
  void ShowBalloon(const SkinBalloon& balloon) override;
  void CancelBalloon() override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FeedMouse(const QMouseEvent& event);
  void SetShape(QRegion region);
  // Marks the controls that window controls lie over while those are shown and enabled.
  void UpdateHostedControls() const;
  // The keyboard focus went to a place: Qt's focus follows, and screen readers hear of it.
  void FollowSkinFocus();
  // Screen readers hear which control has the focus mark, when it is shown on one.
  void AnnounceFocus();
  // A window control over a control got Qt's focus: the skin focus follows it there.
  void FollowQtFocus();
  void ForgetAccessibles();
  void AnnounceChanges();

  TSkin* skin_ = nullptr;
  std::function<void()> movedHandler_;
  bool balloonShowing_ = false;
  // The compositor moves the window for the press that is down (Wayland).
  bool systemMoveStarted_ = false;
  SkinFocus focus_;
  // The accessible objects of the controls and what screen readers last heard of each.
  struct AccessibleControl {
    QAccessible::Id Id = 0;
    AccessibleSnapshot Heard;
  };
  std::vector<AccessibleControl> accessibles_;
  const TSkin* accessiblesSkin_ = nullptr;
};

}  // namespace r36
