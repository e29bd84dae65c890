#pragma once
// The main window's private messages. The numbers and the request tags are the same in
// every build, because a second start of the program sends requests to the running one.

#include <cstdint>

namespace r36 {

inline constexpr std::uint32_t MSG_CLOSE_REQUEST = 0x046F;   // WM_USER + 111, from a second start
inline constexpr std::uint32_t MSG_PROFILE_SWITCH = 0x0470;  // WM_USER + 112, posted to itself
inline constexpr std::uint32_t MSG_SHOW_REQUEST = 0x0471;    // WM_USER + 113, from a second start
inline constexpr std::uint32_t MSG_HOST_ACTION = 0x0472;     // WM_USER + 114, a key asks for a host action
inline constexpr std::uint32_t MSG_WINDOW_MOVED = 0x04C8;    // WM_USER + 200, from the skin engine

// lParam of requests between instances and of the move notification.
inline constexpr std::uint32_t REQUEST_MARKER = 0x52333650;
// wParam codes of those requests.
inline constexpr std::uint16_t REQUEST_NORMAL = 0x5231;
inline constexpr std::uint16_t REQUEST_DELETE = 0x5244;
// The running instance's answers to MSG_CLOSE_REQUEST, in the code of a record of the same
// form sent back to the requester: it ends now, or it finishes a firmware update first.
inline constexpr std::uint16_t REPLY_ENDING = 0x5245;
inline constexpr std::uint16_t REPLY_AFTER_UPDATE = 0x5255;

}  // namespace r36
