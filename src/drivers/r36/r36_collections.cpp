/*
 * Checks whether a HID collection has the R36 command collection's shape: the protocol's usage
 * page and usage, 64-byte reports both ways, and report 9 declared for input and output.
 */
#include "drivers/r36/r36_collections.h"

#include <algorithm>

#include "drivers/r36/r36_protocol.h"

namespace r36 {

namespace {

// The 63 data bytes of a report 9 plus its id byte.
constexpr std::uint16_t R36_REPORT_LENGTH = 64;

bool Declares9(const std::vector<std::uint8_t>& ids) {
  return std::ranges::find(ids, R36_COMMAND_REPORT_ID) != ids.end();
}

}  // namespace

bool HasR36Collection(const HidCollectionCaps& caps) {
  return caps.UsagePage == R36_USAGE && caps.Usage == R36_USAGE && caps.InputReportByteLength == R36_REPORT_LENGTH &&
         caps.OutputReportByteLength == R36_REPORT_LENGTH && Declares9(caps.InputReportIds) &&
         Declares9(caps.OutputReportIds);
}

}  // namespace r36
