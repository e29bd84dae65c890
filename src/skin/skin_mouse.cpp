// Mouse input of a screen: window dragging, the controls' state machines, redrawing what
// changed, the cursor and balloon hint, the control events, and leave detection.

#include "skin/skin_event_depth.h"
#include "skin/skin_model.h"
#include "skin/skin_slider.h"
#include "skin/skin_value_controls.h"

namespace r36 {

namespace {

bool IsActive(const HitArea& area) { return area.Over || area.Down || area.Held || area.Clicked; }

}  // namespace

void TSkin::HandleMouse(int x, int y, bool leftDown, bool foreground) {
  if (dragging_ && ContinueDrag(leftDown, foreground)) return;
  if (!leftDown)
    suppressPress_ = false;
  else if (suppressPress_)
    leftDown = false;
  const MouseReport report{x, y, leftDown, foreground};
  const bool changed = captured_ != nullptr ? HandleCaptured(report) : HandleAllControls(report);
  Present(false);
  const std::shared_ptr<const bool> alive = alive_;
  RunEvents(report);
  if (!*alive) return;
  // Events redraw the controls they change.
  Present(false);
  if (changed) RestartLeaveTimer();
}

// Moves the window by the pointer's travel since the last report; returns false when the
// drag has ended, so that the report goes on to the controls.
bool TSkin::ContinueDrag(bool leftDown, bool foreground) {
  if (!leftDown || !foreground || owner_ == nullptr) {
    dragging_ = false;
    return false;
  }
  const SkinPoint cursor = owner_->CursorPos();
  if (cursor != dragStart_ && draggable_) {
    const SkinRect window = owner_->WindowRect();
    owner_->MoveWindow(window.Left + (cursor.X - dragStart_.X), window.Top + (cursor.Y - dragStart_.Y));
    owner_->NotifyWindowMoved();
  }
  dragStart_ = cursor;
  return true;
}

bool TSkin::HandleCaptured(const MouseReport& report) {
  TSkinButton& button = *captured_;
  const bool changed = HandleControl(button, report);
  if (changed) {
    button.Changed = false;
    UpdateCursor();
    Redraw(button);
  }
  if (!button.MainArea.Held) captured_ = nullptr;
  return changed;
}

bool TSkin::HandleAllControls(const MouseReport& report) {
  bool changed = false;
  // Controls the pointer left are redrawn first, so that the hovered one is drawn last
  // and its balloon is decided on a settled screen.
  for (const auto& button : buttons_) {
    if (HandleControl(*button, report)) {
      changed = true;
      if (!button->MainArea.Over) {
        button->Changed = false;
        Redraw(*button);
        if (owner_ != nullptr && owner_->IsBalloonShowing()) owner_->CancelBalloon();
      }
    }
    if (captured_ == nullptr && button->MainArea.Held) captured_ = button.get();
  }
  for (const auto& button : buttons_) {
    if (!button->Changed) continue;
    button->Changed = false;
    Redraw(*button);
    DecideBalloon(*button);
  }
  UpdateCursor();
  if (draggable_ && owner_ != nullptr && report.Foreground && report.LeftDown && captured_ == nullptr) {
    dragStart_ = owner_->CursorPos();
    dragging_ = true;
  }
  return changed;
}

void TSkin::UpdateCursor() {
  if (owner_ == nullptr) return;
  bool hand = false;
  if (captured_ != nullptr) {
    const HitArea& main = captured_->MainArea;
    hand = captured_->Visible && captured_->EffectivelyEnabled() && (main.Over || main.Down);
  } else {
    for (const auto& button : buttons_)
      hand = hand || (button->Visible && button->EffectivelyEnabled() && IsActive(button->MainArea));
  }
  owner_->SetHandCursor(hand);
}

// The balloon points at the middle of the control's top edge, or of its bottom edge when
// the control is so near the top of the screen that a balloon above would not fit.
void TSkin::DecideBalloon(const TSkinButton& button) {
  if (owner_ == nullptr) return;
  const HitArea& main = button.MainArea;
  const bool hovered = main.Over && !main.Down && !main.Held && !main.Clicked;
  if (!hovered || !(button.HintEnabled || button.Truncated)) {
    if (owner_->IsBalloonShowing()) owner_->CancelBalloon();
    return;
  }
  const bool useCaption = button.HintIsCaption || (!button.HintEnabled && button.Truncated);
  const std::u16string& text = useCaption ? button.Caption : button.HintText;
  if (text.empty() || owner_->IsBalloonShowing()) return;
  const SkinPoint origin = owner_->ImageOrigin();
  SkinBalloon balloon;
  balloon.Title = text;
  balloon.X = origin.X + main.Left + (main.Right - main.Left) / 2;
  balloon.Y = origin.Y + main.Top;
  if (owner_->WindowRect().Top + balloon.Y < owner_->ScreenHeight() / 8) {
    balloon.Y = origin.Y + main.Bottom;
    balloon.PointsDown = true;
  }
  owner_->ShowBalloon(balloon);
}

void TSkin::RunEvents(const MouseReport& report) {
  // Controls are never added or removed, so indices stay valid across handler calls.
  for (std::size_t index = 0; index < buttons_.size(); ++index) {
    TSkinButton& button = *buttons_[index];
    if (!button.MainArea.Clicked) continue;
    button.MainArea.Clicked = false;
    if (!button.EffectivelyEnabled() || !EventDue(button, report)) continue;
    if (!DeliverEvent(button, &report)) return;
  }
}

bool TSkin::DeliverEvent(TSkinButton& button, const MouseReport* report) {
  const std::shared_ptr<const bool> alive = alive_;
  Redraw(button);
  if (!handler_) return true;
  if (report != nullptr && (!report->LeftDown || !report->Foreground)) suppressPress_ = !report->LeftDown;
  if (button.Once) {
    button.OnceArmed = false;
    Redraw(button);
    Present(false);
  }
  CallHandler(button);
  if (!*alive) return false;
  if (button.Once) {
    button.OnceArmed = true;
    Redraw(button);
    Present(false);
  }
  return true;
}

bool TSkin::EventDue(TSkinButton& button, const MouseReport& report) {
  switch (button.Kind) {
    case skButton:
    case skColor:
    case skPicture:
      return true;
    case skCheck:
      if (button.RadioGroup >= 0 && button.Checked) return false;
      CheckButton(button, button.RadioGroup >= 0 || !button.Checked);
      Present(false);
      return true;
    case skSpin: {
      SpinFields& spin = button.Spin;
      const bool text = spin.TextPart.Clicked;
      const bool up = spin.UpPart.Clicked;
      const bool down = spin.DownPart.Clicked;
      spin.TextPart.Clicked = spin.UpPart.Clicked = spin.DownPart.Clicked = false;
      spin.TextPartClicked = text;
      if (text) return true;
      if (!up && !down) return false;
      if (!StepSpin(spin, up ? 1 : -1)) return false;
      StoreSpinValue(button, spin.Value, std::u16string(button.Caption));
      return true;
    }
    case skSlider: {
      SliderFields& slider = button.Slider;
      const bool moved = slider.ThumbMoved;
      const bool track = slider.Track.Clicked;
      slider.ThumbMoved = false;
      slider.Track.Clicked = false;
      const bool changed = (moved || track) && SetSliderFromPoint(button, report.X, report.Y);
      if (!report.LeftDown || !report.Foreground) {
        // The drag is over: the thumb goes from under the pointer back to the position,
        // also when the last move left the position as it was.
        PlaceSliderThumb(button);
        if (!changed) Redraw(button);
      }
      return changed;
    }
    case skProgress:
      return false;
  }
  return false;
}

void TSkin::CallHandler(TSkinButton& button) {
  // A copy, so that a handler may replace the screen's handler while it runs.
  const SkinEventHandler handler = handler_;
  const SkinEventScope scope;
  handler(*this, button);
}

void TSkin::FireButtonEvent(std::string_view name) {
  TSkinButton* button = FindButton(name);
  if (button != nullptr && handler_) CallHandler(*button);
}

void TSkin::RestartLeaveTimer() {
  if (host_ == nullptr) return;
  StopLeaveTimer();
  leaveTimer_ = host_->startTimer(LEAVE_TIMER_MS, [this] { OnLeaveTimer(); });
}

void TSkin::StopLeaveTimer() {
  if (!leaveTimer_) return;
  host_->stopTimer(*leaveTimer_);
  leaveTimer_.reset();
}

// While the button is held the pointer may be anywhere (a drag); once it is up, a pointer
// outside the image or a window in the background ends every hover and press look.
void TSkin::OnLeaveTimer() {
  if (owner_ == nullptr) {
    StopLeaveTimer();
    return;
  }
  if (owner_->IsLeftButtonDown()) return;
  if (owner_->IsPointerOnImage() && owner_->IsForeground()) return;
  const std::shared_ptr<const bool> alive = alive_;
  HandleMouse(0, 0, false, false);
  if (*alive) StopLeaveTimer();
}

}  // namespace r36
