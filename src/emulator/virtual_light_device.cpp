/*
 * Decodes light test frames from output reports into Frames and OnFrame, answers the zones feature
 * report with Zones, and records each heartbeat feature report's value in Ticks.
 */
#include "emulator/virtual_light_device.h"

#include <algorithm>
#include <cstdio>

#include "base/le_image.h"

namespace r36 {

std::string DescribeLightFrame(const LightFrame& frame) {
  if (!frame.HasSettings) return "stop";
  const auto& s = frame.Settings;
  char line[160];
  std::snprintf(line, sizeof line,
                "frame confirmed=%d preview=%d effect=%u rgb=%u bright=%u speed=%u zones=0x%08X color=0x%08X",
                frame.Confirmed, frame.Preview, s[0], s[1], s[2], s[3], GetU32(s, 4), GetU32(s, 8));
  return line;
}

bool VirtualLightDevice::HandleOutput(std::span<const std::uint8_t> report) {
  if (report.size() != LIGHT_TEST_FRAME_REPORT_SIZE || report[0] != LIGHT_TEST_FRAME_REPORT_ID) return false;
  LightFrame frame;
  frame.HasSettings = report[1] != 0;
  frame.Confirmed = report[2];
  frame.Preview = report[3];
  // Settings are copied even for a stop frame.
  std::copy_n(report.begin() + 1 + LIGHT_TEST_FRAME_HEADER, LIGHT_TEST_SETTINGS_SIZE, frame.Settings.begin());
  // Recorded before OnFrame runs, so the callback already finds the frame in Frames.
  Frames.push_back(frame);
  if (OnFrame) OnFrame(frame);
  return true;
}

bool VirtualLightDevice::GetFeature(std::span<std::uint8_t> report) {
  if (report.size() != LIGHT_TEST_FEATURE_REPORT_SIZE || report[0] != LIGHT_TEST_ZONES_REPORT_ID) return false;
  // Zones goes in little-endian from byte 1.
  PutU32(report, 1, Zones);
  return true;
}

bool VirtualLightDevice::SetFeature(std::span<const std::uint8_t> report) {
  if (report.size() != LIGHT_TEST_FEATURE_REPORT_SIZE || report[0] != LIGHT_TEST_TICK_REPORT_ID) return false;
  Ticks.push_back(GetU32(report, 1));
  return true;
}

}  // namespace r36
