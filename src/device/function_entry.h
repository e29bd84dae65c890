#pragma once
// A function as the keyboard receives it: the 252-byte function block followed by its
// 16-bit companion word (`BlockExtra`). Block layout:
//   0     kind byte: bits 0..3 `FunctionKind`, bit 7 a macro repeats until the key is pressed again
//   1     `FunctionId`: language text id of the function's name, 0 = not resolved
//   2     repeat count
//   3     event count, 0..125
//   4..   event words 1..124, little-endian; word 125 is the companion word

#include <array>
#include <cstdint>
#include <span>
#include <type_traits>

#include "base/le_image.h"

namespace r36 {

inline constexpr std::size_t FUNCTION_BLOCK_SIZE = 252;
inline constexpr std::size_t FUNCTION_ENTRY_SIZE = 254;
inline constexpr int MAX_EVENTS = 125;

enum FunctionKind : std::uint8_t {
  KIND_MOUSE = 0,
  KIND_MOUSE_FIRE = 2,
  KIND_COMBINATION = 3,
  KIND_KEY_FIRE = 4,
  KIND_MULTIMEDIA = 5,
  KIND_EDITING = 6,
  KIND_SYSTEM = 7,
  KIND_MACRO = 8,
  KIND_DEVICE_FUNCTION = 9,
};

inline constexpr std::uint8_t KIND_LOOP_UNTIL_PRESS = 0x80;

// Typed access to the 254 bytes of a function, wherever they are stored.
template <class Byte>
class BasicFunctionView {
  static constexpr bool MUTABLE = !std::is_const_v<Byte>;

 public:
  explicit BasicFunctionView(std::span<Byte, FUNCTION_ENTRY_SIZE> bytes) : bytes_(bytes) {}

  std::span<Byte, FUNCTION_ENTRY_SIZE> Bytes() const { return bytes_; }
  std::uint8_t KindByte() const { return bytes_[0]; }
  FunctionKind Kind() const { return static_cast<FunctionKind>(bytes_[0] & 0x0F); }
  bool LoopUntilPress() const { return (bytes_[0] & KIND_LOOP_UNTIL_PRESS) != 0; }
  std::uint8_t FunctionId() const { return bytes_[1]; }
  std::uint8_t RepeatCount() const { return bytes_[2]; }
  std::uint8_t EventCount() const { return bytes_[3]; }
  // Event word 0..124; word 124 is the companion word.
  std::uint16_t Event(int index) const { return GetU16(bytes_, EventOffset(index)); }
  std::uint16_t Extra() const { return GetU16(bytes_, FUNCTION_BLOCK_SIZE); }

  void SetKindByte(std::uint8_t value) const requires MUTABLE { bytes_[0] = value; }
  void SetFunctionId(std::uint8_t value) const requires MUTABLE { bytes_[1] = value; }
  void SetRepeatCount(std::uint8_t value) const requires MUTABLE { bytes_[2] = value; }
  void SetEventCount(std::uint8_t value) const requires MUTABLE { bytes_[3] = value; }
  void SetEvent(int index, std::uint16_t event) const requires MUTABLE { PutU16(bytes_, EventOffset(index), event); }
  void SetExtra(std::uint16_t value) const requires MUTABLE { PutU16(bytes_, FUNCTION_BLOCK_SIZE, value); }

 private:
  static std::size_t EventOffset(int index) { return 4 + 2 * static_cast<std::size_t>(index); }
  std::span<Byte, FUNCTION_ENTRY_SIZE> bytes_;
};

using FunctionView = BasicFunctionView<std::uint8_t>;
using ConstFunctionView = BasicFunctionView<const std::uint8_t>;

// A function held by value: catalogue entries, blocks read back from the keyboard.
struct FunctionEntry {
  std::array<std::uint8_t, FUNCTION_ENTRY_SIZE> Bytes{};

  FunctionView View() { return FunctionView(Bytes); }
  ConstFunctionView View() const { return ConstFunctionView(Bytes); }
  bool operator==(const FunctionEntry&) const = default;
};

// Two functions play the same events: equal event counts and equal words up to that count.
bool SameEvents(ConstFunctionView a, ConstFunctionView b);

}  // namespace r36
