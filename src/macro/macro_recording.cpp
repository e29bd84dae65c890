/*
 * Feeds captured keys and mouse buttons into a MacroEventList at a moving position. An optional
 * pause goes in before each event, and a set of keys held down lets unmatched releases be dropped.
 * Mark snapshots the list, position, held keys and started flag; TakeBack restores them, and any
 * button forgets the snapshot.
 */
#include "macro/macro_recording.h"

namespace r36 {

bool MacroRecording::AddKey(const CapturedKey& key) {
  // Bit 0x4000 is cleared so that a key's press and its release share one entry in `held_`.
  const auto code = static_cast<std::uint16_t>(key.Event & ~0x4000);
  // A release of a key not recorded down is skipped and answers true. For a recorded key, this
  // erase is what takes it out of `held_`.
  if (!key.OneShot && !key.Down && held_.erase(code) == 0) return true;
  if (!key.OneShot && key.Down) held_.insert(code);
  AddPause(key.DelayMs);
  if (!AddEvent(key.Name, key.Event, key.Down ? EventKind::KEY_PRESS : EventKind::KEY_RELEASE)) return false;
  if (key.OneShot) {
    // The position moves on only when the release pause actually went in. On a full list the pause
    // is skipped, and the AddEvent after it fails.
    if (options_.DelayOn && list_.InsertPause(ONE_SHOT_RELEASE_PAUSE_MS, position_) >= 0) Advance();
    if (!AddEvent(key.Name, static_cast<std::uint16_t>(key.Event | 0x4000), EventKind::KEY_RELEASE)) return false;
  }
  return !list_.Full();
}

bool MacroRecording::AddButton(const CapturedButton& button) {
  mark_.reset();
  AddPause(button.DelayMs);
  const int index = list_.InsertMouse(button.Event, position_);
  if (index < 0) return false;
  Advance();
  list_.SelectOnly(index);
  return !list_.Full();
}

void MacroRecording::Mark() { mark_ = Saved{list_, position_, held_, started_}; }

void MacroRecording::DropMark() { mark_.reset(); }

void MacroRecording::TakeBack() {
  if (!mark_) return;
  list_ = std::move(mark_->List);
  position_ = mark_->Position;
  held_ = std::move(mark_->Held);
  started_ = mark_->Started;
  mark_.reset();
}

// A pause moves the position on but not the current item.
void MacroRecording::AddPause(std::uint32_t delayMs) {
  const bool first = !started_;
  started_ = true;
  // The first event of a recording never gets a pause. A zero delay, or pauses turned off, add
  // nothing either.
  if (first || !options_.DelayOn || delayMs == 0) return;
  int ms = static_cast<int>(delayMs);
  // A fixed delay below 1 ms is raised to 1.
  if (options_.FixedDelay) ms = options_.FixedDelayMs < 1 ? 1 : options_.FixedDelayMs;
  if (list_.InsertPause(ms, position_) >= 0) Advance();
}

bool MacroRecording::AddEvent(std::u16string text, std::uint16_t event, EventKind kind) {
  const int index = list_.InsertEvent(std::move(text), event, kind, position_);
  if (index < 0) return false;
  Advance();
  list_.SelectOnly(index);
  return true;
}

// Events go in before the item at the position; the position follows that item.
void MacroRecording::Advance() {
  // Position -1 means appending, so there is no item to follow.
  if (position_ >= 0) ++position_;
}

}  // namespace r36
