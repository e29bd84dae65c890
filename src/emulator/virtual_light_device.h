#pragma once
// The light test device's side (drivers/light_test/light_test_protocol.h): it names its
// zones and records every frame and heartbeat it receives.

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "drivers/light_test/light_test_protocol.h"

namespace r36 {

struct LightFrame {
  bool HasSettings = false;  // false: "stop"
  int Confirmed = 0;
  int Preview = 0;
  std::array<std::uint8_t, LIGHT_TEST_SETTINGS_SIZE> Settings{};
};

// One line for a frame: "stop", or "frame confirmed=1 preview=0 effect=2 rgb=0 bright=3
// speed=3 zones=0x00000002 color=0x00FF0000".
std::string DescribeLightFrame(const LightFrame& frame);

class VirtualLightDevice {
 public:
  explicit VirtualLightDevice(std::uint32_t zones) : Zones(zones) {}

  std::uint32_t Zones;
  std::vector<LightFrame> Frames;
  std::vector<std::uint32_t> Ticks;
  // Told of every frame as it arrives.
  std::function<void(const LightFrame&)> OnFrame;

  // A report of the protocol's length with the frame's id; false for anything else.
  bool HandleOutput(std::span<const std::uint8_t> report);
  bool GetFeature(std::span<std::uint8_t> report);
  bool SetFeature(std::span<const std::uint8_t> report);
};

}  // namespace r36
