/*
 * Builds the human-facing previews from pictures already rendered for each screen. Composer copies
 * a screen's Normal picture, pastes in other looks where controls ask for them, writes sample
 * captions, and pastes in the captioned pages that controls name. It caches each composed screen,
 * so a page used by several screens is drawn only once. WritePreviews saves that picture and a
 * two-by-two sheet of four looks for each screen, and WriteSharedPreview lays out pictures read
 * back from the skins folder. The rendered pictures must already exist, one per screen and in the
 * same order, before WritePreviews runs.
 */
#include "preview.h"

#include <QFontMetrics>
#include <QPainter>

#include "art.h"
#include "image_files.h"
#include "painter_kit.h"
#include "theme.h"

namespace skingen {

namespace {

// The skin engine's default caption colour: the face under the control's centre, inverted.
QColor DefaultInk(const QImage& normal, const QRect& rect) {
  // Samples the single pixel at the middle of the control's rectangle; a face of (0x20, 0x20,
  // 0x20) there gives the ink (0xDF, 0xDF, 0xDF).
  const QRgb face = normal.pixel(rect.left() + rect.width() / 2, rect.top() + rect.height() / 2);
  return QColor(255 - qRed(face), 255 - qGreen(face), 255 - qBlue(face));
}

void DrawSample(QPainter& p, const Control& control, const QImage& normal) {
  const SampleCaption& sample = control.Sample;
  // A control with no sample text gets no caption, no clip and no font change.
  if (sample.Text.isEmpty()) return;
  // The caption goes in the control's text rectangle when it has one, otherwise in the whole
  // control; left- or right-aligned text keeps 4 pixels away from that side.
  QRect rect = TextRectFor(control).value_or(control.Rect);
  if (sample.Align & Qt::AlignLeft) rect.adjust(4, 0, 0, 0);
  if (sample.Align & Qt::AlignRight) rect.adjust(0, 0, -4, 0);
  // Points at 96 dots per inch, as on a screen at 100 %.
  const QFont font = SkinFont((sample.Points * 96 + 36) / 72, true);
  // The font size above rounds to the nearest pixel because 36 is half of 72: 8 points gives (768
  // + 36) / 72 = 11. A literal backslash followed by n in the sample text becomes a real line
  // break here.
  QString text = sample.Text;
  text.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
  // Text with a line break, or text marked to wrap, is word-wrapped inside the rectangle; any
  // other text stays on one line and is cut with an ellipsis at the rectangle's width.
  const bool multiLine = text.contains('\n') || sample.Wrap;
  if (!multiLine) text = QFontMetrics(font).elidedText(text, Qt::ElideRight, rect.width());
  p.save();
  // The clip keeps wrapped or overlong text from spilling onto neighbouring controls; save and
  // restore undo the clip, font and pen before the next control.
  p.setClipRect(rect);
  p.setFont(font);
  // The default ink is sampled under the centre of the whole control, not of the text rectangle.
  p.setPen(sample.Ink.isValid() ? sample.Ink : DefaultInk(normal, control.Rect));
  p.drawText(rect, static_cast<int>(sample.Align | Qt::AlignVCenter) | (multiLine ? Qt::TextWordWrap : 0), text);
  p.restore();
}

// Flattens the INI name into one file name: "dlg/main.ini" becomes "dlg_main".
QString PreviewName(const Screen& screen) {
  QString name = screen.IniName;
  name.replace('/', '_');
  if (name.endsWith(QStringLiteral(".ini"))) name.chop(4);
  return name;
}

// Composes the captioned screens, each page drawn into the placeholder that names it.
class Composer {
 public:
  Composer(const std::vector<Screen>& screens, const std::vector<RenderedScreen>& rendered)
      : screens_(screens), rendered_(rendered), done_(screens.size()) {}

  // Returns the cached picture when this screen has already been composed; otherwise it draws the
  // picture and stores it, so later calls and other screens that embed it as a page reuse it.
  // Returned references stay valid because done_ is sized once in the constructor and never grows.
  const QImage& Captioned(std::size_t index, int depth = 0) {
    if (!done_[index].isNull()) return done_[index];
    const Screen& screen = screens_[index];
    const QImage& normal = rendered_[index].States[static_cast<std::size_t>(FaceState::Normal)];
    QImage image = normal.copy();
    QPainter p(&image);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    // First pass, per control: the picture art, then a patch cut from another rendered look at the
    // control's rectangle, then the caption, so the caption lies on top of the patched look.
    for (const Control& control : screen.Controls) {
      // A picture control shows its picture file, as the program would.
      if (control.Kind == ControlKind::PICTURE && !control.PictureFile.isEmpty()) DrawKeyboardArt(p, control.Rect);
      if (control.PreviewLook)
        p.drawImage(control.Rect.topLeft(),
                    rendered_[index].States[static_cast<std::size_t>(*control.PreviewLook)].copy(control.Rect));
      DrawSample(p, control, normal);
    }
    // Second pass, after all captions: each control that names another screen as its page gets
    // that screen's captioned picture pasted at its top-left corner. The depth limit stops after 4
    // nestings, so a page naming itself, or a ring of pages, ends instead of recursing forever.
    for (const Control& control : screen.Controls) {
      const std::size_t page = Find(control.PreviewPage);
      if (page < screens_.size() && depth < 4) p.drawImage(control.Rect.topLeft(), Captioned(page, depth + 1));
    }
    p.end();
    done_[index] = image;
    return done_[index];
  }

 private:
  // A linear search by INI name; an empty or unknown name returns screens_.size(), which Captioned
  // treats as no page.
  std::size_t Find(const QString& iniName) const {
    for (std::size_t i = 0; i < screens_.size(); ++i)
      if (!iniName.isEmpty() && screens_[i].IniName == iniName) return i;
    return screens_.size();
  }

  const std::vector<Screen>& screens_;
  const std::vector<RenderedScreen>& rendered_;
  // One slot per screen, null until Captioned composes that screen.
  std::vector<QImage> done_;
};

// Lays the four looks out two by two with an 8-pixel dark gap, taking the size from the first
// stored look. A 400 x 300 screen gives an 808 x 608 sheet, with Normal and Over on top and Down
// and Disable below; Hide is not shown.
QImage StateSheet(const RenderedScreen& rendered) {
  const QSize size = rendered.States[0].size();
  QImage sheet = NewPicture(QSize(size.width() * 2 + 8, size.height() * 2 + 8), QColor(0x10, 0x10, 0x10));
  QPainter p(&sheet);
  const FaceState looks[] = {FaceState::Normal, FaceState::Over, FaceState::Down, FaceState::Disable};
  for (int i = 0; i < 4; ++i)
    p.drawImage(QPoint((i % 2) * (size.width() + 8), (i / 2) * (size.height() + 8)),
                rendered.States[static_cast<std::size_t>(looks[i])]);
  return sheet;
}

}  // namespace

// Writes "<name>.png" and "<name>_states.png" into folder for each screen, stopping at the first
// file that cannot be saved and naming its base path in error; rendered[i] must belong to
// screens[i].
bool WritePreviews(const std::vector<Screen>& screens, const std::vector<RenderedScreen>& rendered,
                   const QString& folder, QString& error) {
  Composer composer(screens, rendered);
  for (std::size_t i = 0; i < screens.size(); ++i) {
    const QString base = folder + "/" + PreviewName(screens[i]);
    if (!composer.Captioned(i).save(base + ".png") || !StateSheet(rendered[i]).save(base + "_states.png")) {
      error = QStringLiteral("%1: the preview cannot be written").arg(base);
      return false;
    }
  }
  return true;
}

bool WriteSharedPreview(const QString& skinsFolder, const QString& folder, QString& error) {
  const QStringList rows[] = {
      {"ScrollBar.bmp"},
      {"scroll_arrow_up.bmp", "scroll_arrow_up_dis.bmp", "scroll_arrow_down.bmp", "scroll_arrow_down_dis.bmp",
       "scroll_arrow_left.bmp", "scroll_arrow_left_dis.bmp", "scroll_arrow_right.bmp", "scroll_arrow_right_dis.bmp"},
      {"Main_UpdateToolButton_normal.bmp", "Main_UpdateToolButton_over.bmp", "Main_UpdateToolButton_down.bmp",
       "Main_UpdateToolButton-1_normal.bmp", "Main_UpdateToolButton-1_over.bmp", "Main_UpdateToolButton-1_down.bmp"},
      {"R36/Device_Image.bmp", "Macro_RepeatEdit.bmp", "Macro_DelayEdit.bmp"},
  };
  // Each row shows its pictures side by side, enlarged three times, with a 12-pixel gap around and
  // between them; files that cannot be read are skipped.
  constexpr int SCALE = 3;
  constexpr int GAP = 12;
  std::vector<std::vector<QImage>> images;
  QSize size(GAP, GAP);
  // The first pass only measures. A row is GAP plus each enlarged width plus GAP wide, and as tall
  // as its tallest picture: a 144 x 54 picture alone makes a row 12 + 432 + 12 = 456 wide and adds
  // 162 + 12 to the height.
  for (const QStringList& row : rows) {
    images.emplace_back();
    int width = GAP;
    int height = 0;
    for (const QString& name : row) {
      const QImage image(skinsFolder + "/" + name);
      if (image.isNull()) continue;
      // Scaled with the default fast transformation, so each pixel becomes a sharp 3 x 3 block.
      images.back().push_back(image.scaled(image.size() * SCALE));
      width += image.width() * SCALE + GAP;
      height = std::max(height, image.height() * SCALE);
    }
    size = QSize(std::max(size.width(), width), size.height() + height + GAP);
  }
  QImage sheet = NewPicture(size, QColor(0x10, 0x10, 0x10));
  QPainter p(&sheet);
  int y = GAP;
  // The second pass repeats the same steps with the enlarged pictures, so the positions match the
  // measured size.
  for (const auto& row : images) {
    int x = GAP;
    int height = 0;
    for (const QImage& image : row) {
      p.drawImage(x, y, image);
      x += image.width() + GAP;
      height = std::max(height, image.height());
    }
    y += height + GAP;
  }
  p.end();
  if (!sheet.save(folder + "/shared_pictures.png")) {
    error = QStringLiteral("%1/shared_pictures.png: cannot be written").arg(folder);
    return false;
  }
  return true;
}

}  // namespace skingen
