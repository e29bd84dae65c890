#pragma once
// Recording into a macro's event list: each captured key or mouse-button change goes in at
// the recording position (appended, or before a chosen item with the position moving on),
// after the pause since the previous one of its kind when pauses are recorded, or a fixed
// pause instead; the first event goes in without one. The list holds at most 125 events; the recording ends there. A
// key released that went down before the recording started (the Enter that pressed START, say) is left out, as a mouse
// button is.

#include <cstdint>
#include <optional>
#include <set>

#include "macro/key_capture.h"
#include "macro/macro_event_list.h"

namespace r36 {

struct RecordingOptions {
  bool DelayOn = false;     // pauses are recorded
  bool FixedDelay = false;  // ... all of the same length
  int FixedDelayMs = 20;
};

// A language key reports no release of its own; its recorded press is followed by this
// pause and a release.
inline constexpr int ONE_SHOT_RELEASE_PAUSE_MS = 10;

class MacroRecording {
 public:
  // `position` -1 appends; otherwise events go before that item.
  MacroRecording(MacroEventList& list, int position, RecordingOptions options)
      : list_(list), position_(position), options_(options) {}

  // Each answers false when the list is full, so the recording must stop.
  bool AddKey(const CapturedKey& key);
  bool AddButton(const CapturedButton& button);

  int Position() const { return position_; }

  // Remembers the list and the position as they are now, to come back to with TakeBack;
  // a mouse button recorded after it forgets the mark, so that no click is taken back.
  void Mark();
  void DropMark();
  void TakeBack();

 private:
  struct Saved {
    MacroEventList List;
    int Position;
    std::set<std::uint16_t> Held;
    bool Started;
  };

  void AddPause(std::uint32_t delayMs);
  bool AddEvent(std::u16string text, std::uint16_t event, EventKind kind);
  void Advance();

  MacroEventList& list_;
  int position_;
  RecordingOptions options_;
  std::set<std::uint16_t> held_;  // the keys recorded down and not yet up
  bool started_ = false;          // something was recorded: pauses go before what follows
  std::optional<Saved> mark_;
};

}  // namespace r36
