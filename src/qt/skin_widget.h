#pragma once
// The window of a skinned screen: shows the work picture the screen presents, feeds the
// mouse to the screen, moves itself when the screen drags it, takes the shape of the
// skin's mask, and shows the hand cursor and balloon hints the screen asks for. The
// window is frameless: a skin draws its own frame.

#include <QImage>
#include <QRegion>
#include <QWidget>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

#include "skin/mask_region.h"
#include "skin/skin_owner.h"

namespace r36 {

class TSkin;

class SkinWidget : public QWidget, public SkinOwner {
 public:
  explicit SkinWidget(QWidget* parent = nullptr);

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

 private:
  void FeedMouse(const QMouseEvent& event);
  void SetShape(QRegion region);

  TSkin* skin_ = nullptr;
  std::function<void()> movedHandler_;
  bool balloonShowing_ = false;
};

}  // namespace r36
