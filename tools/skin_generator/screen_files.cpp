/*
 * Turns one laid-out screen into skin files. WriteScreen renders each state picture, stores it in
 * the caller's RenderedScreen for later previews, and writes it beside the INI file. It then
 * writes the mask of a window and the pictures that individual controls need, and writes the INI
 * text last. IniText names the same files through StatePictureName and MaskPictureName and lists
 * the controls through ButtonLine, so the INI and the written pictures agree on names. Any failed
 * write returns false at once.
 */
#include "screen_files.h"

#include <QFileInfo>
#include <QPainter>

#include "art.h"
#include "image_files.h"
#include "screen_renderer.h"

namespace skingen {

namespace {

// "name,flags,x,y,w,h" and, when the control has one, the text rectangle.
QString ButtonLine(const Control& control) {
  const QRect& r = control.Rect;
  // The two-argument arg fills %1 and %2 together, so an absent ONCE flag leaves no empty field:
  // "Play,10,20,80,24" or "Play,ONCE,10,20,80,24". The later calls fill %3 to %6 in order.
  QString line = QStringLiteral("%1,%2%3,%4,%5,%6")
                     .arg(control.Name, control.Once ? QStringLiteral("ONCE,") : QString())
                     .arg(r.x())
                     .arg(r.y())
                     .arg(r.width())
                     .arg(r.height());
  // A text rectangle, when the control has one, adds four more numbers in the same x, y, w, h
  // order.
  if (const auto text = TextRectFor(control))
    line += QStringLiteral(",%1,%2,%3,%4").arg(text->x()).arg(text->y()).arg(text->width()).arg(text->height());
  return line;
}

// The update button's pictures are exactly as large as the control, to be copied in with
// their top-left corner at the control's.
bool WriteUpdateToolPictures(const Screen& screen, const Control& control, const QString& skinsFolder, QString& error) {
  // Writes six files: three states, each rendered as a whole screen with the update shown first as
  // unavailable and then as available, the latter marked "-1" in the name. Each is cut to the
  // control's rectangle and written into the skins folder itself, not beside the INI.
  for (bool available : {false, true}) {
    const FaceOptions options{available};
    for (FaceState state : {FaceState::Normal, FaceState::Over, FaceState::Down}) {
      const QImage whole = RenderState(screen, state, options);
      const QString name = QStringLiteral("Main_UpdateToolButton%1_%2.bmp")
                               .arg(available ? QStringLiteral("-1") : QString(), StateSuffix(state));
      if (!WriteFileBytes(skinsFolder + "/" + name, EncodeBmp24(whole.copy(control.Rect)), error)) return false;
    }
  }
  return true;
}

// A control's own picture: its piece of the Normal picture, with the device drawn on it for
// a picture control.
QImage ControlPicture(const Control& control, const QImage& normal) {
  QImage piece = normal.copy(control.Rect);
  // The art may paint pure white, so the key white is cleared again after drawing it.
  if (control.Kind == ControlKind::PICTURE) {
    QPainter painter(&piece);
    DrawKeyboardArt(painter, piece.rect());
    painter.end();
    ClearKeyWhite(piece);
  }
  return piece;
}

}  // namespace

QString StatePictureName(const Screen& screen, FaceState state) {
  return QStringLiteral("%1_%2.bmp").arg(screen.PictureBase, StateSuffix(state));
}

QString MaskPictureName(const Screen& screen) { return screen.PictureBase + QStringLiteral("_mask.bmp"); }

QString IniText(const Screen& screen) {
  QString text;
  text += QStringLiteral("; Drawn by r36_skin_generator from %1; edit the layout, not this file.\n")
              .arg(QFileInfo(screen.LayoutFile).fileName());
  text += QStringLiteral("[SCREEN]\n");
  text += QStringLiteral("Normal=%1\n").arg(StatePictureName(screen, FaceState::Normal));
  text += QStringLiteral("Over=%1\n").arg(StatePictureName(screen, FaceState::Over));
  text += QStringLiteral("Down=%1\n").arg(StatePictureName(screen, FaceState::Down));
  text += QStringLiteral("Disable=%1\n").arg(StatePictureName(screen, FaceState::Disable));
  text += QStringLiteral("Hide=%1\n").arg(StatePictureName(screen, FaceState::Hide));
  if (screen.IsWindow) text += QStringLiteral("Mask=%1\n").arg(MaskPictureName(screen));
  text += QStringLiteral("\n[BUTTONPOS]\n");
  // Buttons are numbered from 1 in layout order with three zero-padded digits, as Button001 and
  // Button002; a thousandth control would get four digits.
  int number = 0;
  for (const Control& control : screen.Controls)
    text += QStringLiteral("Button%1=%2\n").arg(++number, 3, 10, QLatin1Char('0')).arg(ButtonLine(control));
  return text;
}

bool WriteScreen(const Screen& screen, const QString& skinsFolder, RenderedScreen& rendered, QString& error) {
  const QString iniPath = skinsFolder + "/" + screen.IniName;
  // IniName may include a subfolder. State pictures and the mask go into the INI file's own
  // folder, while control pictures and update-button pictures are named relative to the skins
  // folder.
  const QString pictureFolder = QFileInfo(iniPath).path();
  // Each state fills its slot in rendered before it is written, so the Normal picture used below
  // already exists.
  for (FaceState state : ALL_FACE_STATES) {
    QImage& image = rendered.States[static_cast<std::size_t>(state)];
    image = RenderState(screen, state);
    if (!WriteFileBytes(pictureFolder + "/" + StatePictureName(screen, state), EncodeBmp24(image), error)) return false;
  }
  if (screen.IsWindow &&
      !WriteFileBytes(pictureFolder + "/" + MaskPictureName(screen), EncodeBmp24(RenderMask(screen)), error))
    return false;
  const QImage& normal = rendered.States[static_cast<std::size_t>(FaceState::Normal)];
  for (const Control& control : screen.Controls) {
    if (control.Kind == ControlKind::UPDATE_TOOL && !WriteUpdateToolPictures(screen, control, skinsFolder, error))
      return false;
    if (!control.PictureFile.isEmpty() &&
        !WriteFileBytes(skinsFolder + "/" + control.PictureFile, EncodeBmp24(ControlPicture(control, normal)), error))
      return false;
  }
  // The INI is written last, after every picture it names, encoded as UTF-8.
  return WriteFileBytes(iniPath, IniText(screen).toUtf8(), error);
}

}  // namespace skingen
