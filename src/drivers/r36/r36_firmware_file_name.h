#pragma once
// Names of the R36's firmware files:
// "Q-Lumen-QLR36Plus-KV207QX-<date>-<release>.<xx>-<version>-<sum>.hex", version and image
// sum as (up to) four hexadecimal digits each.

#include <string>

namespace r36 {

// Answers whether fileName (a name, not a path) has this form; sets version and checksum
// (-1 each when absent, the sum also when its part cannot be read).
bool ParseR36FirmwareFileName(const std::string& fileName, int& version, int& checksum);

}  // namespace r36
