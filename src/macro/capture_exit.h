#pragma once
// The way out of a key capture for the keyboard. The setup dialog's key field and a macro
// recording take every key, Tab included, so Ctrl+Tab and Ctrl+Shift+Tab are kept from
// them: they move the keyboard focus on (or back) instead. The modifiers pressed on the way
// to them were captured before it was known what they were for; a capture takes them back
// by remembering what it held when the first of a run of modifier presses went down.

#include <cstdint>

#include "macro/key_capture.h"

namespace r36 {

enum class CaptureExitStep {
  NONE,
  MARK,        // a modifier went down with none held: remember what the capture holds
  UNMARK,      // a key other than a modifier went down in that run: forget it, the run is used
  LEAVE,       // Ctrl+Tab: take back to the mark, if one is remembered, and move on
  LEAVE_BACK,  // Ctrl+Shift+Tab: the same, moving back
};

class CaptureExit {
 public:
  // Follows the modifiers held down through every taken key and answers what the key means
  // for a capture.
  CaptureExitStep Take(const CapturedKey& key);
  void Reset();

 private:
  std::uint8_t held_ = 0;  // one bit per modifier usage, 0xE0 (left Ctrl) to 0xE7 (right GUI)
  bool marked_ = false;
};

}  // namespace r36
