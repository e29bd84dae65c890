#include "qt/qt_text_renderer.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

#include "qt/skin_colour.h"

namespace r36 {

namespace {

// Fonts are resolved against a 96 dpi image both for measuring and for drawing, so that
// point sizes give the same pixel sizes as on the desktop the skins were drawn for.
constexpr qreal UNWRAPPED_WIDTH = 1e6;
// Far more than the captions of all screens of a skin in all languages; beyond it the kept
// boxes are dropped and measured again as needed.
constexpr std::size_t MEASURED_LIMIT = 4096;

const QImage& MetricsDevice() {
  static const QImage device(1, 1, QImage::Format_BGR888);
  return device;
}

QFont MakeFont(const TextFont& font) {
  QFont result(QString::fromStdString(font.Face));
  if (font.Face.empty()) result = QFont();
  result.setPointSize(std::max(font.Size, 1));
  result.setBold((font.Style & FONT_STYLE_BOLD) != 0);
  result.setItalic((font.Style & FONT_STYLE_ITALIC) != 0);
  result.setUnderline((font.Style & FONT_STYLE_UNDERLINE) != 0);
  result.setStrikeOut((font.Style & FONT_STYLE_STRIKE_OUT) != 0);
  return result;
}

QString ToQString(std::u16string_view text) {
  return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

// The text laid out in lines placed relative to the rectangle's top-left corner; '&' is
// plain text (no mnemonic prefix).
class CaptionLayout {
 public:
  CaptionLayout(const SkinRect& rect, std::u16string_view text, const QFont& font, unsigned flags) : font_(font) {
    const bool wrap = (flags & TEXT_WORD_BREAK) != 0 && (flags & TEXT_SINGLE_LINE) == 0;
    const qreal width = std::max(rect.Width(), 0);
    QString caption = ToQString(text);
    if (wrap) {
      // QTextLayout breaks lines only at the Unicode line separator, not at a line feed.
      caption.remove(QLatin1Char('\r')).replace(QLatin1Char('\n'), QChar::LineSeparator);
    } else {
      caption.replace(QLatin1Char('\n'), QLatin1Char(' ')).remove(QLatin1Char('\r'));
      if ((flags & TEXT_END_ELLIPSIS) != 0)
        caption = QFontMetricsF(font_, &MetricsDevice()).elidedText(caption, Qt::ElideRight, width);
    }
    layout_ = std::make_unique<QTextLayout>(caption, font_, &MetricsDevice());
    QTextOption option;
    option.setWrapMode(!wrap                              ? QTextOption::NoWrap
                       : (flags & TEXT_EDIT_CONTROL) != 0 ? QTextOption::WrapAtWordBoundaryOrAnywhere
                                                          : QTextOption::WordWrap);
    layout_->setTextOption(option);
    layout_->beginLayout();
    qreal y = 0;
    for (QTextLine line = layout_->createLine(); line.isValid(); line = layout_->createLine()) {
      // A line is laid out only once it has a width; unwrapped text gets room for all of it.
      line.setLineWidth(wrap ? width : UNWRAPPED_WIDTH);
      const qreal lineWidth = line.naturalTextWidth();
      qreal x = 0;
      if ((flags & TEXT_CENTER) != 0) x = (width - lineWidth) / 2;
      if ((flags & TEXT_RIGHT) != 0) x = width - lineWidth;
      line.setPosition(QPointF(std::round(x), y));
      y += line.height();
      widest_ = std::max(widest_, lineWidth);
    }
    layout_->endLayout();
    height_ = y;
  }

  int Width() const { return static_cast<int>(std::ceil(widest_)); }
  int Height() const { return static_cast<int>(std::ceil(height_)); }
  void Draw(QPainter& painter, QPointF origin) const { layout_->draw(&painter, origin); }

 private:
  QFont font_;
  std::unique_ptr<QTextLayout> layout_;
  qreal widest_ = 0;
  qreal height_ = 0;
};

QRect ToQRect(const SkinRect& rect) { return QRect(rect.Left, rect.Top, rect.Width(), rect.Height()); }

}  // namespace

void QtTextRenderer::DrawText(Picture& target, const SkinRect& rect, const SkinRect& clip, std::u16string_view text,
                              const TextFont& font, std::uint32_t color, unsigned flags) {
  if (target.Empty() || text.empty()) return;
  const QRect allowed = ToQRect(clip) & QRect(0, 0, target.Width, target.Height);
  if (allowed.isEmpty()) return;
  // The image shares the picture's pixels: B,G,R rows without padding.
  QImage image(target.Bgr.data(), target.Width, target.Height, target.Width * 3, QImage::Format_BGR888);
  const CaptionLayout layout(rect, text, FontOf(font), flags);
  qreal top = rect.Top;
  if ((flags & TEXT_VCENTER) != 0) top += (rect.Height() - layout.Height()) / 2;
  QPainter painter(&image);
  painter.setClipRect(allowed);
  painter.setPen(ToQColor(color));
  layout.Draw(painter, QPointF(rect.Left, top));
}

SkinRect QtTextRenderer::MeasureText(const SkinRect& rect, std::u16string_view text, const TextFont& font,
                                     unsigned flags) {
  flags &= ~(TEXT_CENTER | TEXT_RIGHT);
  MeasureKey key{std::u16string(text), FontKey{font.Face, font.Size, font.Style}, std::max(rect.Width(), 0), flags};
  auto found = measured_.find(key);
  if (found == measured_.end()) {
    if (measured_.size() >= MEASURED_LIMIT) measured_.clear();
    const CaptionLayout layout(rect, text, FontOf(font), flags);
    found = measured_.emplace(std::move(key), Box{layout.Width(), layout.Height()}).first;
  }
  return {rect.Left, rect.Top, rect.Left + found->second.Width, rect.Top + found->second.Height};
}

const QFont& QtTextRenderer::FontOf(const TextFont& font) {
  const FontKey key{font.Face, font.Size, font.Style};
  auto found = fonts_.find(key);
  if (found == fonts_.end()) found = fonts_.emplace(key, MakeFont(font)).first;
  return found->second;
}

}  // namespace r36
