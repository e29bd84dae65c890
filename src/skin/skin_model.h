#pragma once
// One skinned screen: the skin file it was read from, its pictures and its controls, the
// work picture composed from them, and the behaviour of the controls under the mouse and
// the owner's calls. Pictures are loaded by the caller. The control operations live in
// skin_draw.cpp, skin_mouse.cpp, skin_operations.cpp and skin_kinds.cpp.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/host.h"
#include "base/result.h"
#include "skin/picture.h"
#include "skin/skin_area_state.h"
#include "skin/skin_button.h"
#include "skin/skin_ini.h"
#include "skin/skin_owner.h"
#include "skin/skin_slider.h"
#include "skin/state_picture.h"
#include "skin/text_renderer.h"
#include "skin/tiled_picture.h"

namespace r36 {

inline constexpr int ARROW_PICTURE_COUNT = 8;

// The control rectangle of a line, moved by the screen's offsets and cut to the picture:
// right and bottom at most width - 1 and height - 1, left and top within the picture, and
// never narrower than empty.
SkinRect ControlRect(const ButtonPosFields& line, int offsetX, int offsetY, const TiledPicture& normal);

// A control as its line creates it: rectangles, slants, Once, and the default text colour
// (the inverse of the Normal pixel at the rectangle's centre) in all four fonts. `normal`
// must not be empty.
TSkinButton MakeSkinButton(const ButtonPosFields& line, int offsetX, int offsetY, const TiledPicture& normal);

// The arrow pictures serve as slider thumbs; they live in the skins folder itself under
// fixed names, index = direction * 2 + (1 for the disabled look).
std::array<std::string, ARROW_PICTURE_COUNT> ArrowPictureFiles(std::string_view folder);
inline constexpr int ArrowIndex(int direction, bool disabled) { return direction * 2 + (disabled ? 1 : 0); }

// The colour an arrow picture treats as transparent: a middle pixel of the border on the
// side away from its point (up: left column, down: right column, left: top row, right:
// bottom row). 0 for an empty picture.
std::uint32_t ArrowKeyColor(const Picture& arrow, int direction);

class TSkin;

// The owner's callback for control events; it receives the screen and the control.
using SkinEventHandler = std::function<void(TSkin&, TSkinButton&)>;

// The pictures of a screen as loaded from its skin file; any but Normal may be empty. The
// state pictures are compacted against Normal when the screen is created.
struct SkinPictures {
  TiledPicture Normal;
  StatePicture Over;
  StatePicture Down;
  StatePicture Disable;
  StatePicture Hide;
  Picture ColorMask;
  std::array<Picture, ARROW_PICTURE_COUNT> Arrows;
};

// What a screen works with besides its own data; each part may be absent: without a host
// there is no leave detection, without an owner no window (presenting, dragging, cursor,
// balloon), without a renderer no caption text.
struct SkinEnvironment {
  Host* TimerHost = nullptr;
  SkinOwner* Owner = nullptr;
  TextRenderer* Text = nullptr;
  SkinEventHandler Handler;
};

// The arguments of SetButtonStyle. A font colour of SKIN_NO_COLOR keeps that colour; the
// text rectangle is taken only with a positive width and height.
struct ButtonStyle {
  std::u16string Caption;
  int Alignment = ALIGN_CENTER;
  std::array<StateFont, SKIN_STATE_COUNT> Fonts{{{SKIN_DEFAULT_FONT_SIZE, 0, SKIN_NO_COLOR},
                                                 {SKIN_DEFAULT_FONT_SIZE, 0, SKIN_NO_COLOR},
                                                 {SKIN_DEFAULT_FONT_SIZE, 0, SKIN_NO_COLOR},
                                                 {SKIN_DEFAULT_FONT_SIZE, 0, SKIN_NO_COLOR}}};
  bool Disabled = false;
  bool MultiLine = false;
  bool AutoSize = false;
  SkinRect TextRect;
  // A label: shows text only (see TSkinButton::Label).
  bool Label = false;
};

// The short forms of the fonts of SetButtonStyle.
std::array<StateFont, SKIN_STATE_COUNT> SameFonts(int size, std::uint32_t color, std::uint8_t style);
std::array<StateFont, SKIN_STATE_COUNT> FontsInColors(int size, std::uint8_t style,
                                                      const std::array<std::uint32_t, SKIN_STATE_COUNT>& colors);
// Normal, Over and Down given; Disabled looks like Normal.
std::array<StateFont, SKIN_STATE_COUNT> FontsNormalOverDown(const StateFont& normal, const StateFont& over,
                                                            const StateFont& down);
std::array<StateFont, SKIN_STATE_COUNT> FontsInThreeColors(int size, std::uint8_t style, std::uint32_t normal,
                                                           std::uint32_t over, std::uint32_t down);

class TSkin {
 public:
  inline static constexpr std::uint32_t LEAVE_TIMER_MS = 100;

  // Every usable line of the file becomes a control, in file order. Fails when the Normal
  // picture is empty (the screen cannot exist without it).
  static Result<std::unique_ptr<TSkin>> Create(SkinFile file, SkinPictures pictures, SkinEnvironment environment = {});
  ~TSkin();
  TSkin(const TSkin&) = delete;
  TSkin& operator=(const TSkin&) = delete;

  const SkinFile& File() const { return file_; }
  // The controls in file order, which is also the drawing and the search order. Each
  // control keeps its address for the life of the screen.
  const std::vector<std::unique_ptr<TSkinButton>>& Buttons() const { return buttons_; }

  // The first control whose name equals `name` exactly (case counts), or null.
  TSkinButton* FindButton(std::string_view name) const;
  // The names of `required` that no control bears, in the given order, so that a screen
  // can be refused with a message naming what its skin lacks.
  std::vector<std::string> MissingButtons(std::span<const std::string_view> required) const;

  // --- The screen ---

  const SkinPictures& Pictures() const { return pictures_; }
  // The composed picture: Normal at first, then redrawn control by control.
  const Picture& WorkPicture() const { return work_; }
  bool Dirty() const { return dirty_; }
  const TextFont& Font() const { return font_; }
  void SetEventHandler(SkinEventHandler handler) { handler_ = std::move(handler); }

  bool Draggable() const { return draggable_; }
  void SetDraggable(bool draggable) { draggable_ = draggable; }
  bool Dragging() const { return dragging_; }
  void StopDragging() { dragging_ = false; }
  // The control that holds the mouse, or null.
  TSkinButton* CapturedButton() const { return captured_; }
  bool LeaveTimerRunning() const { return leaveTimer_.has_value(); }

  // Changes the caption face (when not empty) and character set; with redraw, a change
  // redraws every control with its caption laid out again.
  void SetSkinFont(std::string_view face, int charset, bool redraw);
  // Redraws the named control, or all when the name is empty; relayout first lays out the
  // captions of controls that size themselves to them. Ends with a forced Present.
  void RedrawButtons(std::string_view name, bool relayout);
  // Hands the work picture to the owner when forced or changed since the last time.
  void Present(bool force);
  // The single entry of mouse input, in picture coordinates.
  void HandleMouse(int x, int y, bool leftDown, bool foreground);

  // --- Operations on controls by name (an unknown name does nothing) or on a control that
  // a screen found once when it was built ---

  bool SetButtonText(std::string_view name, std::u16string_view caption);
  bool SetButtonText(TSkinButton& button, std::u16string_view caption);
  void SetButtonStyle(std::string_view name, const ButtonStyle& style);
  void SetButtonStyle(TSkinButton& button, const ButtonStyle& style);
  void SetButtonHint(std::string_view name, std::u16string_view hint, bool showHint, bool captionIfEmpty);
  void SetButtonHint(TSkinButton& button, std::u16string_view hint, bool showHint, bool captionIfEmpty);
  // The name screen readers say for the control instead of its caption (TSkinButton::SpokenName).
  void SetSpokenName(std::string_view name, std::u16string_view spoken);
  void SetSpokenName(TSkinButton& button, std::u16string_view spoken);
  void SetButtonEnabled(std::string_view name, bool enabled);
  void SetButtonEnabled(TSkinButton& button, bool enabled);
  void SetButtonEnabled(std::span<const std::string_view> names, bool enabled);
  void SetButtonVisible(std::string_view name, bool visible);
  void SetButtonVisible(TSkinButton& button, bool visible);
  void SetButtonVisible(std::span<const std::string_view> names, bool visible);
  // Moves a plain control by (dx, dy): its old place shows the Hide look, the new one the
  // control.
  void MoveButton(std::string_view name, int dx, int dy);
  void SetDrawWhenHidden(std::string_view name, bool drawWhenHidden);
  void SetButtonChecked(std::string_view name, bool checked);
  void SetButtonChecked(TSkinButton& button, bool checked);
  void SetButtonChecked(std::span<const std::string_view> names, bool checked);
  bool IsButtonEnabled(std::string_view name) const;
  bool IsButtonChecked(std::string_view name) const;
  bool IsButtonActive(std::string_view name) const;
  bool IsAnyButtonActive() const;
  void SetTextColor(std::string_view name, std::uint32_t color, bool redraw);
  void SetTextColor(TSkinButton& button, std::uint32_t color, bool redraw);

  void MakeCheckButton(std::string_view name, int radioGroup, bool noOverLook);
  void MakeCheckButton(std::span<const std::string_view> names, int radioGroup, bool noOverLook);
  void MakeColorButton(std::string_view name, bool tintWhite);
  void SetSwatchColor(std::string_view name, std::uint32_t color, bool present);
  void SetHueBar(std::string_view name, bool hueBar);
  void MakeSpin(std::string_view name, int min, int max, int value, bool showNumber, std::u16string_view caption);
  void SetSpinValue(std::string_view name, int value, std::u16string_view caption);
  void MakeSlider(std::string_view name, const SliderSetup& setup);
  void SetSliderPosition(std::string_view name, int position);
  void MakeProgress(std::string_view name, int min, int max, int value, int threshold, bool showPercent, bool reversed);
  void SetProgressRange(std::string_view name, int min, int max, int value);
  void SetProgressValue(std::string_view name, int value);
  void MakePicture(std::string_view name, std::string_view frameName);
  void SetPicture(std::string_view name, std::string_view folder, std::string_view file);
  void SetPicture(TSkinButton& button, std::string_view folder, std::string_view file);
  bool SetButtonPictures(std::string_view name, std::string_view folder, std::string_view normalFile,
                         std::string_view overFile, std::string_view downFile, std::string_view disableFile,
                         bool fullSize);
  bool SetButtonPictures(TSkinButton& button, std::string_view folder, std::string_view normalFile,
                         std::string_view overFile, std::string_view downFile, std::string_view disableFile,
                         bool fullSize);
  void LinkButtons(std::string_view name, std::string_view linkedName, bool linkedVisible, bool linkedHit,
                   bool linkIgnoresChecked);
  void FireButtonEvent(std::string_view name);

  // --- The keyboard (skin_keys.cpp) ---

  // The click of Space or Enter, taking the path of a mouse click: a button's event, a
  // check button toggled, a radio button chosen, a spin box's text part. False when the
  // control cannot be clicked now.
  bool ClickByKey(TSkinButton& button);
  // Moves a spin box's or slider's value by `steps` (clamped to its range); when the value
  // changed, the owner hears of it as of a click that changed it.
  bool StepByKey(TSkinButton& button, int steps);
  // Shows or removes the keyboard focus mark: a frame in the control's hover text colour.
  void SetFocusMark(TSkinButton& button, bool focused);

 private:
  TSkin() = default;

  // Drawing (skin_draw.cpp).
  void Redraw(TSkinButton& button, bool drawHidden = false);
  const StatePicture* PictureFor(const TSkinButton& button, const HitArea& area) const;
  void DrawFace(const TSkinButton& button);
  void DrawSpin(const TSkinButton& button);
  void DrawSlider(const TSkinButton& button);
  void DrawProgress(const TSkinButton& button);
  void DrawColor(const TSkinButton& button);
  void DrawLinkedPiece(const TSkinButton& button);
  void CopyFrom(const StatePicture* source, const SkinRect& rect);

  // Mouse (skin_mouse.cpp).
  bool ContinueDrag(bool leftDown, bool foreground);
  bool HandleCaptured(const MouseReport& report);
  bool HandleAllControls(const MouseReport& report);
  void UpdateCursor();
  void DecideBalloon(const TSkinButton& button);
  void RunEvents(const MouseReport& report);
  bool EventDue(TSkinButton& button, const MouseReport& report);
  // Redraws the control and calls the handler (a Once control disabled meanwhile); a
  // mouse report also decides whether the next press is ignored. False when the handler
  // destroyed the screen.
  bool DeliverEvent(TSkinButton& button, const MouseReport* report);
  void DrawFocusMark(const TSkinButton& button);
  void CallHandler(TSkinButton& button);
  void RestartLeaveTimer();
  void StopLeaveTimer();
  void OnLeaveTimer();

  // Shared state changes of the operations (skin_operations.cpp).
  void SetCaption(TSkinButton& button, std::u16string_view caption);
  bool ChangeText(TSkinButton& button, std::u16string_view caption);
  void CheckButton(TSkinButton& button, bool checked);
  void StoreSpinValue(TSkinButton& button, int value, std::u16string_view caption);
  void StoreProgressValue(TSkinButton& button, int value);

  SkinFile file_;
  std::vector<std::unique_ptr<TSkinButton>> buttons_;
  SkinPictures pictures_;
  StatePicture normalLook_;  // Normal as a state picture, for the code that picks a look
  std::array<std::uint32_t, ARROW_PICTURE_COUNT> arrowKeyColors_{};
  Picture work_;
  TextFont font_;
  Host* host_ = nullptr;
  SkinOwner* owner_ = nullptr;
  TextRenderer* text_ = nullptr;
  SkinEventHandler handler_;

  TSkinButton* captured_ = nullptr;
  bool dirty_ = false;
  bool draggable_ = true;
  bool dragging_ = false;
  SkinPoint dragStart_;
  // A press is ignored until the button has been seen released (after an event whose
  // handler may have run a loop of its own while the button went down elsewhere).
  bool suppressPress_ = false;
  std::optional<TimerId> leaveTimer_;
  // Cleared when the screen is destroyed, so that code that called an event handler can
  // tell whether the handler destroyed the screen.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace r36
