#include "qt/skin_widget.h"

#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <QScreen>
#include <QToolTip>
#include <QWindow>

#include <optional>

#include "qt/skin_accessible.h"
#include "skin/skin_model.h"
#include "skin/window_placement.h"

namespace r36 {

namespace {

QRegion RegionOf(const std::vector<RegionRect>& rects) {
  QRegion region;
  for (const RegionRect& rect : rects)
    region += QRect(rect.Left, rect.Top, rect.Right - rect.Left, rect.Bottom - rect.Top);
  return region;
}

SkinRect ToSkinRect(const QRect& rect) { return {rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1}; }

// Where the picture shows the colour key (0x00BBGGRR).
KeyedPixels KeyedPicture(const Picture& picture, std::uint32_t key) {
  KeyedPixels pixels{picture.Width, picture.Height, {}};
  pixels.Keyed.reserve(static_cast<std::size_t>(picture.Width) * static_cast<std::size_t>(picture.Height));
  for (int y = 0; y < picture.Height; ++y)
    for (int x = 0; x < picture.Width; ++x) pixels.Keyed.push_back(picture.ColorAt(x, y) == key ? 1 : 0);
  return pixels;
}

}  // namespace

bool OnWayland() { return QGuiApplication::platformName().startsWith(QStringLiteral("wayland")); }

SkinWidget::SkinWidget(QWidget* parent) : QWidget(parent) {
  setWindowFlag(Qt::FramelessWindowHint);
  setMouseTracking(true);
  // The mask limits only the clicks on Wayland; what lies outside it must stay unpainted.
  setAttribute(OnWayland() ? Qt::WA_TranslucentBackground : Qt::WA_OpaquePaintEvent);
  // The window takes the keyboard by Tab only, so that a click on the skin leaves the focus
  // of an edit field where it is; skin windows inside it share its focus.
  setFocusPolicy(parent == nullptr ? Qt::TabFocus : Qt::NoFocus);
  if (parent == nullptr && QCoreApplication::instance() != nullptr)
    QCoreApplication::instance()->installEventFilter(this);
  InstallSkinAccessibility();
}

SkinWidget::~SkinWidget() { ForgetAccessibles(); }

void SkinWidget::AttachSkin(TSkin* skin) {
  if (skin != skin_) ForgetAccessibles();
  skin_ = skin;
  if (skin_ != nullptr) skin_->Present(true);
}

void SkinWidget::ApplyMaskFile(const std::filesystem::path& path, std::uint32_t keyColour) {
  const auto rects = RegionFromMask(path, keyColour);
  if (!rects) {
    clearMask();
    return;
  }
  ApplyShape(*rects);
}

void SkinWidget::ApplyShape(const std::vector<RegionRect>& rects) { SetShape(RegionOf(rects)); }

void SkinWidget::SetShape(QRegion region) {
  // Qt treats an empty mask as no mask; a mask without pixels is kept as one pixel
  // off the picture so that the window really shows nothing.
  if (region.isEmpty()) region = QRegion(-1, -1, 1, 1);
  setMask(region);
}

void SkinWidget::PlaceWindow(QRect area, bool centre, std::uint32_t keyColour) {
  if (skin_ == nullptr) return;
  const Picture& work = skin_->WorkPicture();
  const QScreen* areaScreen = QGuiApplication::screenAt(area.center());
  if (areaScreen == nullptr) areaScreen = QGuiApplication::primaryScreen();
  const QRect screenRect = areaScreen != nullptr ? areaScreen->geometry() : QRect();
  const auto position = PlaceInArea(ToSkinRect(area), centre, work.Width, work.Height, ToSkinRect(screenRect));
  if (position) {
    window()->move(position->X, position->Y);
    if (!work.Empty()) setFixedSize(work.Width, work.Height);
  }

  const SkinFile& file = skin_->File();
  std::optional<QRegion> shape;
  if (!file.Pictures.Mask.empty()) {
    if (const auto rects = RegionFromMask(file.Pictures.Mask, keyColour)) shape = RegionOf(*rects);
  }
  // X11 without a compositor has no colour key, so the see-through colour is cut out of
  // the shape instead. Captions drawn later in that colour stay visible.
  if (const auto transparent = file.Ini.Screen.TransparentColor; transparent && !work.Empty()) {
    const QRegion opaque = RegionOf(RegionRects(KeyedPicture(work, *transparent)));
    shape = shape ? shape->intersected(opaque) : opaque;
  }
  if (shape)
    SetShape(*shape);
  else
    clearMask();
}

SkinPoint SkinWidget::CursorPos() const {
  const QPoint pos = QCursor::pos();
  return {pos.x(), pos.y()};
}

SkinRect SkinWidget::WindowRect() const {
  const QRect frame = window()->frameGeometry();
  return {frame.left(), frame.top(), frame.left() + frame.width(), frame.top() + frame.height()};
}

void SkinWidget::MoveWindow(int left, int top) {
  if (!OnWayland()) return window()->move(left, top);
  QWindow* handle = window()->windowHandle();
  if (!systemMoveStarted_ && handle != nullptr) systemMoveStarted_ = handle->startSystemMove();
}

void SkinWidget::NotifyWindowMoved() {
  // The owner hears of the move after the mouse report that caused it is done.
  QMetaObject::invokeMethod(
      this,
      [this] {
        if (movedHandler_) movedHandler_();
      },
      Qt::QueuedConnection);
}

bool SkinWidget::IsForeground() const { return isActiveWindow(); }

bool SkinWidget::IsLeftButtonDown() const { return (QGuiApplication::mouseButtons() & Qt::LeftButton) != 0; }

bool SkinWidget::IsPointerOnImage() const {
  const QPoint global = QCursor::pos();
  const QPoint local = mapFromGlobal(global);
  if (!QRect(QPoint(0, 0), Image().size()).contains(local) || !rect().contains(local)) return false;
  return mask().isEmpty() || mask().contains(local);
}

int SkinWidget::ScreenHeight() const {
  const QScreen* current = screen();
  return current != nullptr ? current->geometry().height() : 0;
}

void SkinWidget::PresentImage(const Picture& work) {
  // A dialog keeps screens it does not show; their redraws must not reach the window.
  if (skin_ == nullptr || &work != &skin_->WorkPicture()) return;
  // The picture is read when painted: a screen presents after every change, and a copy of
  // the whole picture at each of those cost more than building the screens.
  const QSize size = work.Empty() ? QSize(0, 0) : QSize(work.Width, work.Height);
  if (this->size() != size) setFixedSize(size);
  update();
  AnnounceChanges();
}

QImage SkinWidget::Image() const {
  if (skin_ == nullptr || skin_->WorkPicture().Empty()) return {};
  const Picture& work = skin_->WorkPicture();
  return QImage(work.Bgr.data(), work.Width, work.Height, work.Width * 3, QImage::Format_BGR888);
}

void SkinWidget::SetHandCursor(bool hand) {
  if (hand)
    setCursor(Qt::PointingHandCursor);
  else
    unsetCursor();
}

bool SkinWidget::IsBalloonShowing() const { return balloonShowing_ && QToolTip::isVisible(); }

void SkinWidget::ShowBalloon(const SkinBalloon& balloon) {
  QPoint anchor(balloon.X, balloon.Y);
  // A tool tip opens below its point; one that points up sits above the anchor.
  if (!balloon.PointsDown) anchor.ry() -= 2 * fontMetrics().height();
  QToolTip::showText(mapToGlobal(anchor), QString::fromStdU16String(balloon.Title), this);
  balloonShowing_ = true;
}

void SkinWidget::CancelBalloon() {
  balloonShowing_ = false;
  QToolTip::hideText();
}

void SkinWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QImage image = Image();
  if (image.isNull()) {
    painter.fillRect(rect(), palette().window());
    return;
  }
  if (testAttribute(Qt::WA_TranslucentBackground) && !mask().isEmpty()) painter.setClipRegion(mask());
  painter.drawImage(0, 0, image);
}

void SkinWidget::mousePressEvent(QMouseEvent* event) { FeedMouse(*event); }
void SkinWidget::mouseMoveEvent(QMouseEvent* event) { FeedMouse(*event); }
void SkinWidget::mouseReleaseEvent(QMouseEvent* event) { FeedMouse(*event); }

void SkinWidget::FeedMouse(const QMouseEvent& event) {
  if (skin_ == nullptr) return;
  if (event.type() == QEvent::MouseButtonPress) {
    systemMoveStarted_ = false;
    auto* top = dynamic_cast<SkinWidget*>(window());
    if (top != nullptr) top->focus_.HideMark(top->PlacedScreens());
  }
  const QPoint pos = event.position().toPoint();
  skin_->HandleMouse(pos.x(), pos.y(), (event.buttons() & Qt::LeftButton) != 0, IsForeground());
}

}  // namespace r36
