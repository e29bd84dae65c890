// Names of the R36's firmware files: "Q-Lumen-QLR36Plus-KV207QX-<date>-<release>.<xx>-<version>-<sum>.hex",
// version and image sum as four hexadecimal digits each.

#include "device/keyboard_r36.h"
#include "firmware/r36_firmware_file_name.h"

namespace r36 {

std::string TClassDeviceR36::FirmwareFilePattern() {
  // The question marks are escaped so that no pair of them reads as a trigraph.
  return "Q-Lumen-QLR36Plus-KV207QX-\?\?\?\?\?\?-*.\?\?-\?\?\?\?-\?\?\?\?";
}

std::string TClassDeviceR36::FirmwareIdentity() {
  return "Q-Lumen(KV207QX)-QLR36Plus";
}

bool TClassDeviceR36::ParseFirmwareFileName(const std::string& fileName, int& version, int& checksum) {
  return ParseR36FirmwareFileName(fileName, version, checksum);
}

}  // namespace r36
