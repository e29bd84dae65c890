#pragma once
// What the R36's command collection looks like whatever ids it reports: top-level usage
// page and usage 0xFF19, input and output reports of 64 bytes (with the id byte), and
// report 9 declared in both directions.

#include "device/hid_report_descriptor.h"

namespace r36 {

bool HasR36Collection(const HidCollectionCaps& caps);

}  // namespace r36
