#pragma once
// Scroll bars drawn from the skin's scroll-bar picture: arrows, track and a thumb in three
// slices, each part in its normal, hot or pressed cell. A thumb dragged more than 120 px
// away jumps back to where the drag began.

#include <QImage>
#include <QProxyStyle>

#include <filesystem>
#include <memory>

namespace r36 {

class SkinScrollStyle : public QProxyStyle {
 public:
  // Null when the picture is not a ".bmp" file of at least 144 × 54 pixels that can be read;
  // the lists then keep the desktop's scroll bars.
  static std::unique_ptr<SkinScrollStyle> FromPicture(const std::filesystem::path& path);

  int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override;
  QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                       const QWidget* widget) const override;
  SubControl hitTestComplexControl(ComplexControl control, const QStyleOptionComplex* option, const QPoint& at,
                                   const QWidget* widget) const override;
  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                          const QWidget* widget) const override;

 private:
  explicit SkinScrollStyle(QImage picture);

  QImage picture_;
};

}  // namespace r36
