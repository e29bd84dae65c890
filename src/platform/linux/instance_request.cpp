/*
 * Converts instance requests and close replies to and from the fixed 12-byte record. Each field is
 * written with PutU32 and read with GetU32 at its offset. Decoding checks the size and marker
 * before it trusts the fields, then checks the message and code pair.
 */
#include "platform/linux/instance_request.h"

#include "base/le_image.h"

namespace r36 {

namespace {

constexpr std::size_t MESSAGE_OFFSET = 0;
constexpr std::size_t CODE_OFFSET = 4;
constexpr std::size_t MARKER_OFFSET = 8;

bool MessageTakesCode(std::uint32_t message, std::uint32_t code) {
  if (message == MSG_CLOSE_REQUEST) return code == REQUEST_NORMAL || code == REQUEST_DELETE;
  if (message == MSG_SHOW_REQUEST) return code == REQUEST_NORMAL;
  return false;
}

}  // namespace

std::array<std::uint8_t, INSTANCE_REQUEST_SIZE> EncodeInstanceRequest(std::uint32_t message, std::uint32_t code) {
  std::array<std::uint8_t, INSTANCE_REQUEST_SIZE> bytes{};
  PutU32(bytes, MESSAGE_OFFSET, message);
  PutU32(bytes, CODE_OFFSET, code);
  PutU32(bytes, MARKER_OFFSET, REQUEST_MARKER);
  return bytes;
}

std::optional<InstanceRequest> DecodeInstanceRequest(std::span<const std::uint8_t> bytes) {
  if (bytes.size() != INSTANCE_REQUEST_SIZE) return std::nullopt;
  if (GetU32(bytes, MARKER_OFFSET) != REQUEST_MARKER) return std::nullopt;
  const InstanceRequest request{GetU32(bytes, MESSAGE_OFFSET), GetU32(bytes, CODE_OFFSET)};
  if (!MessageTakesCode(request.Message, request.Code)) return std::nullopt;
  return request;
}

std::array<std::uint8_t, INSTANCE_REQUEST_SIZE> EncodeCloseReply(std::uint32_t reply) {
  // A reply reuses the request layout with MSG_CLOSE_REQUEST as its message. As a result, only the
  // code value tells a reply from a close request.
  return EncodeInstanceRequest(MSG_CLOSE_REQUEST, reply);
}

std::optional<std::uint32_t> DecodeCloseReply(std::span<const std::uint8_t> bytes) {
  if (bytes.size() != INSTANCE_REQUEST_SIZE || GetU32(bytes, MARKER_OFFSET) != REQUEST_MARKER ||
      GetU32(bytes, MESSAGE_OFFSET) != MSG_CLOSE_REQUEST)
    return std::nullopt;
  const std::uint32_t reply = GetU32(bytes, CODE_OFFSET);
  if (reply != REPLY_ENDING && reply != REPLY_AFTER_UPDATE) return std::nullopt;
  return reply;
}

}  // namespace r36
