#pragma once
// One screen of the default skin as its layout file describes it: the picture size, the
// window frame, static art and the controls with their kinds. The generator draws every
// state picture from this and writes the INI file from the same data, so that control
// rectangles and pictures cannot disagree.

#include <QColor>
#include <QRect>
#include <QString>
#include <optional>
#include <vector>

namespace skingen {

// How a control looks; the INI file only knows the name and the rectangles, the kind
// decides the face drawn into the state pictures and the default text rectangle.
enum class ControlKind {
  BUTTON,        // push button, filled red when pressed (captions turn black there)
  FLAT,          // text link: no face, a faint highlight under the pointer
  DROPDOWN,      // opens a menu: face with an arrow at the right
  TAB,           // page tab of a radio group
  CHECK,         // square box, caption to its right
  RADIO,         // round box, caption to its right
  ICON,          // picture button with a drawn symbol and no caption
  LABEL,         // caption only: nothing drawn
  FIELD,         // hosts an edit box or shows a value: sunken box
  LIST,          // hosts a list box: sunken box
  SLIDER,        // groove, filled from the Down picture up to the thumb
  PROGRESS,      // groove, filled from Over and Down
  SPIN,          // sunken box with up and down parts at the right
  SWATCH,        // colour swatch: frame around the area the program fills
  CELL,          // standard colour grid cell: a fixed colour in a frame
  PLACEHOLDER,   // marks a place for a page or a column: nothing drawn
  PICTURE,       // shows a picture file at run time
  UPDATE_TOOL,   // the update button of the main screen with its own state pictures
  DEVICE_CHECK,  // check button showing a device kind
  ASSIGN,        // key assignment button of a device page
  EXTENSION,     // the arrow piece linked to an assignment button
};

// Static art drawn under the controls in every state picture.
enum class ArtKind { PANEL, WELL, LINE, V_LINE, ACCENT, TEXT, LOGO, KEYBOARD };

struct Art {
  ArtKind Kind = ArtKind::PANEL;
  QRect Rect;
  QString Text;
  int FontPixels = 12;
  bool Bold = false;
  Qt::Alignment Align = Qt::AlignLeft | Qt::AlignVCenter;
  QColor Colour;
  int Line = 0;  // line number in the layout file
};

// The looks a control takes; Hide shows what is under a hidden control.
enum class FaceState { Normal, Over, Down, Disable, Hide };

// Only the preview uses these: a caption such as the program would set, so that one can
// judge whether texts fit.
struct SampleCaption {
  QString Text;
  int Points = 10;
  QColor Ink;  // invalid: the default text colour of the skin engine
  Qt::Alignment Align = Qt::AlignHCenter;
  bool Wrap = false;  // the program lets this caption wrap at word boundaries
};

struct Control {
  ControlKind Kind = ControlKind::BUTTON;
  QString Name;
  QRect Rect;
  bool Once = false;
  bool Bare = false;                     // Icon: no face until the pointer is over it
  std::optional<QRect> TextRect;         // explicit text rectangle in picture coordinates
  QString Icon;                          // symbol of Icon and DeviceCheck controls
  QString FixedLabel;                    // text drawn into the face in every state
  QString Unit;                          // Field: unit text drawn at the right end
  QColor Colour;                         // Cell colour, Slider and Progress fill
  QString PictureFile;                   // a separate picture of this control's face (skins folder)
  QString PreviewPage;                   // Placeholder: the screen the preview shows in its place
  std::optional<FaceState> PreviewLook;  // the look the preview shows (default Normal)
  SampleCaption Sample;
  int Line = 0;
};

struct Screen {
  QString IniName;      // relative to the skins folder, may start with a subfolder
  QString PictureBase;  // state pictures are <base>_<state>.bmp beside the INI file
  QString LayoutFile;   // for messages and the INI file's header
  QSize Size;
  bool IsWindow = false;  // a top-level window: border, rounded corners and a mask
  int CornerRadius = 0;
  int HeaderHeight = 0;
  QColor Background;  // invalid: the skin's background colour
  std::vector<Art> Arts;
  std::vector<Control> Controls;
};

inline constexpr FaceState ALL_FACE_STATES[] = {FaceState::Normal, FaceState::Over, FaceState::Down, FaceState::Disable,
                                                FaceState::Hide};

inline const char* StateSuffix(FaceState state) {
  switch (state) {
    case FaceState::Normal:
      return "normal";
    case FaceState::Over:
      return "over";
    case FaceState::Down:
      return "down";
    case FaceState::Disable:
      return "disable";
    case FaceState::Hide:
      return "hide";
  }
  return "normal";
}

// The text rectangle the INI file gives for a control: the explicit one of the layout, or
// the one its kind implies (right of a check box, inside a field's frame ...), or none.
std::optional<QRect> TextRectFor(const Control& control);

}  // namespace skingen
