// Names of the R36's firmware files: "Q-Lumen-QLR36Plus-KV207QX-<date>-<release>.<xx>-<version>-<sum>.hex",
// version and image sum as four hexadecimal digits each.

#include "base/utf.h"
#include "drivers/r36/keyboard_r36.h"
#include "drivers/r36/r36_firmware_file_name.h"
#include "firmware/builtin_firmware.h"

namespace r36 {

std::string TClassDeviceR36::FirmwareFilePattern() {
  // The question marks are escaped so that no pair of them reads as a trigraph.
  return "Q-Lumen-QLR36Plus-KV207QX-\?\?\?\?\?\?-*.\?\?-\?\?\?\?-\?\?\?\?";
}

std::string TClassDeviceR36::FirmwareIdentity() { return "Q-Lumen(KV207QX)-QLR36Plus"; }

bool TClassDeviceR36::ParseFirmwareFileName(const std::string& fileName, int& version, int& checksum) {
  return ParseR36FirmwareFileName(fileName, version, checksum);
}

// Offers the image compiled into the program when its release name parses and states a
// version this device class supports; a build without an image offers nothing.
void TClassDeviceR36::LoadBuiltInFirmware() {
  TClassDevice::LoadBuiltInFirmware();
  const BuiltInFirmwareData builtIn = BuiltInR36Firmware();
  if (builtIn.Name.empty()) return;
  const std::string name(builtIn.Name);
  int version = -1;
  int sum = -1;
  if (ParseFirmwareFileName(name, version, sum) && version >= MinFirmwareVersion() && version <= MaxFirmwareVersion() &&
      builtIn.Image.size() == R36_BUILTIN_FIRMWARE_SIZE) {
    BuiltInFirmwareName = name;
    BuiltInFirmwareVersion = version;
    BuiltInFirmwareImage = builtIn.Image.data();
    BuiltInFirmwareSize = R36_BUILTIN_FIRMWARE_SIZE;
    return;
  }
  window_.ShowErrorMessage(u"R36, \"" + Utf8ToUtf16(name) + u"\" define Error!");
}

}  // namespace r36
