#pragma once
// The two requests a second start of the program sends to the running instance, and their
// form on the instance socket: one fixed-size little-endian record of message number,
// code (the window message's wParam) and marker (its lParam). Every build that is to talk
// to another must use the same values.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "program/window_messages.h"

namespace r36 {

// The message numbers and request tags are those of the main window (app/window_messages.h).

// Message number at 0, code at 4, marker at 8.
inline constexpr std::size_t INSTANCE_REQUEST_SIZE = 12;

struct InstanceRequest {
  std::uint32_t Message = 0;
  std::uint32_t Code = 0;

  friend bool operator==(const InstanceRequest&, const InstanceRequest&) = default;
};

std::array<std::uint8_t, INSTANCE_REQUEST_SIZE> EncodeInstanceRequest(std::uint32_t message, std::uint32_t code);

// The request in `bytes`, or nothing when it is not one the running instance accepts: a
// wrong size or marker, another message, or a code the message does not take
// (MSG_CLOSE_REQUEST takes REQUEST_NORMAL and REQUEST_DELETE, MSG_SHOW_REQUEST only
// REQUEST_NORMAL).
std::optional<InstanceRequest> DecodeInstanceRequest(std::span<const std::uint8_t> bytes);

// The running instance's answer to MSG_CLOSE_REQUEST: a record of the same form with the
// reply in its code.
std::array<std::uint8_t, INSTANCE_REQUEST_SIZE> EncodeCloseReply(std::uint32_t reply);
// REPLY_ENDING or REPLY_AFTER_UPDATE, or nothing when `bytes` is not such an answer.
std::optional<std::uint32_t> DecodeCloseReply(std::span<const std::uint8_t> bytes);

}  // namespace r36
